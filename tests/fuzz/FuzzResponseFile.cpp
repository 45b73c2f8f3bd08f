// Fuzzes the response-file reader: any bytes as a response file, read as qz3rspsetup reads it,
// with every keyword's value tested against its rules and the checks across keywords.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rspsetup/ResponseFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // fmemopen wants a buffer it may treat as its own; an empty one is not allowed.
  char* copy = static_cast<char*>(std::malloc(size + 1));
  std::memcpy(copy, data, size);
  copy[size] = '\0';
  std::FILE* stream = ::fmemopen(copy, size + 1, "r");
  if (stream == nullptr) {
    std::free(copy);
    return 0;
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
  return 0;
}
