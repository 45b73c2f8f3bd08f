// Fuzzes the response-file reader: any bytes as a response file, read as qz3rspsetup reads it,
// with every keyword's value tested against its rules and the checks across keywords; once in
// the "C" locale and once in a multi-byte one, whose characters the line scan must respect.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rspsetup/ResponseFile.h"

namespace {

void readAsResponseFile(const std::uint8_t* data, std::size_t size) {
  // fmemopen reads a buffer of its own, exactly the input's bytes (an empty one: one byte
  // that is never read).
  char* copy = static_cast<char*>(std::malloc(size + 1));
  std::memcpy(copy, data, size);
  std::FILE* stream = size > 0 ? ::fmemopen(copy, size, "r") : std::fopen("/dev/null", "r");
  if (stream == nullptr) {
    std::free(copy);
    return;
  }
  {
    ResponseFile file(stream);
    // What the installer reads back: each keyword by position and by name, and the line it quotes.
    for (int i = 0; i < file.keywordCount; ++i) {
      keyword* k = file.getKeyword(i);
      if (k == nullptr) std::abort();
      const char* name = k->getName();
      const char* value = k->getValue();
      if (name && file.getKeywordIndex(name, 0) < 0) std::abort();
      if (value) (void)std::strlen(value);
      (void)std::strlen(file.getLine(k->getLineNumber()));
      (void)k->allowMultiple();
    }
    if (file.getKeyword(file.keywordCount) != nullptr || file.getKeyword(-1) != nullptr) std::abort();
  }
  std::fclose(stream);
  std::free(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* locale : {"C", "C.UTF-8"}) {
    std::setlocale(LC_CTYPE, locale);
    readAsResponseFile(data, size);
  }
  std::setlocale(LC_CTYPE, "C");
  return 0;
}
