// Reading a response file into keywords (see ResponseFile.h).
#include "rspsetup/ResponseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "system/TypeHandle.h"
namespace {

using File = TypeFile;

// The cast to unsigned char comes first because toupper is undefined for negative values other
// than EOF. The result is signed again, so bytes from 0x80 up sort before ASCII in the
// comparisons.
int upperByte(char c) { return static_cast<signed char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

ResponseFile::ResponseFile(const char* path) : ResponseFile(path, false) {}

ResponseFile::ResponseFile(const char* path, bool trustedOnly) {
  if (!path) {
    status = statusNoFile;
    return;
  }
  fileName.assign(path, std::min<size_t>(std::strlen(path), 1023));
  // Without waiting: a named pipe planted in the file's place must be refused, not block the run.
  TypeDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC | (trustedOnly ? O_NOFOLLOW | O_NONBLOCK : 0)));
  if (!fd) {
    refusal = std::strerror(errno);
    status = statusNoFile;
    return;
  }
  if (trustedOnly) {
    struct stat st {};
    // The test looks at the open descriptor and not at the path, so it judges the very file that
    // is read later, even if the name is pointed elsewhere in between.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
      refusal = "not a regular file";
    else if (st.st_uid != 0)
      refusal = "not owned by root";
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
      refusal = "writable by others than root";
    if (!refusal.empty()) {
      status = statusNoFile;
      return;
    }
    readableByOthers = (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  }
  File stream(::fdopen(fd.get(), "r"));
  // When fdopen fails, the descriptor still belongs to `fd`. That is why the release comes only
  // after this test.
  if (!stream) {
    status = statusNoFile;
    return;
  }
  fd.release();  // the stream owns it now
  parse(stream.get());
}

// The caller keeps ownership: the stream is read but not closed here. With no file name,
// getDirectory() answers an empty string to the keywords' path rules.
ResponseFile::ResponseFile(std::FILE* stream) {
  if (!stream) {
    status = statusNoFile;
    return;
  }
  parse(stream);
}

void ResponseFile::parse(std::FILE* stream) {
  std::rewind(stream);
  int line = 0;
  int bad = 0;
  char piece[1024];
  while (std::fgets(piece, sizeof piece, stream)) {
    // Passing `this` lets the keyword ask for getDirectory() while it validates itself, so
    // `fileName` has to be set before parse() runs. A line longer than 1023 bytes arrives in
    // pieces, and each piece takes a number of its own.
    keyword k(piece, ++line, this);
    // Comments and blank lines are stored too, which keeps lines[n - 1] in step with line number
    // n.
    lines.emplace_back(piece, std::strcspn(piece, "\r\n"));
    if (k.getStatus() != keyword::statusUnknown && !k.getValue()) continue;  // blank, comment, no value
    if (k.getStatus() != keyword::statusValid) ++bad;
    if (!k.allowMultiple()) {
      // At most one earlier entry can match, since each such line removes its predecessor. An
      // invalid line followed by a valid one of the same name takes `bad` from 1 back to 0. The
      // loop must stop after erase(), which invalidates the iterator.
      for (auto it = keywords.begin(); it != keywords.end(); ++it) {
        if (strcmp_ci(it->getName(), k.getName()) == 0) {
          if (it->getStatus() != keyword::statusValid) --bad;
          keywords.erase(it);
          break;
        }
      }
    }
    keywords.push_back(k);
  }
  // A partly read file is discarded whole, so nobody acts on half of the answers.
  if (std::ferror(stream)) {
    keywords.clear();
    lines.clear();
    keywordCount = 0;
    status = statusReadError;
    return;
  }
  // The count must be set before checkAcross(), whose look-ups are bounded by it.
  keywordCount = static_cast<int>(keywords.size());
  if (bad > 0) status = statusBad;
  checkAcross();
}

const char* ResponseFile::getLine(int number) const {
  return number >= 1 && number <= static_cast<int>(lines.size()) ? lines[number - 1].c_str() : "";
}

void ResponseFile::checkAcross() {
  auto find = [this](const char* n) { return getKeyword(n, 0); };
  auto mark = [this](keyword* k) {
    k->invalidate();
    status = statusBad;
  };

  // Directory names: together below 256 bytes.
  keyword* objName = find("QZ3.DIR_OBJ_NAME");
  keyword* pathName = find("QZ3.DIR_PATH_NAME");
  if (objName && pathName) {
    size_t a = objName->getValue() ? std::strlen(objName->getValue()) : 0;
    size_t b = pathName->getValue() ? std::strlen(pathName->getValue()) : 0;
    // Lengths of 200 and 55 pass with 255; 200 and 56 make 256, and both keywords become invalid.
    if (a + b >= 256) {
      mark(objName);
      mark(pathName);
    }
  }

  // The numeric checks consider the keywords present and valid before any of them runs.
  struct Number {
    keyword* k = nullptr;
    long v = 0;
    explicit operator bool() const { return k != nullptr; }
  };
  // A missing or invalid keyword gives an empty Number, which switches off the comparisons that
  // involve it.
  auto number = [&](const char* n) {
    Number r;
    keyword* k = find(n);
    if (k && k->getStatus() == keyword::statusValid && k->getValue()) {
      r.k = k;
      r.v = std::strtol(k->getValue(), nullptr, 10);
    }
    return r;
  };
  Number rqb = number("QZ3.FCM_NUM_RQB"), anchors = number("QZ3.FCM_NUM_ANCHORS"),
         connect = number("QZ3.FCM_NUM_CONNECT"), maxAgents = number("QZ3.MAXAGENTS"),
         maxCAgents = number("QZ3.MAXCAGENTS"), maxDari = number("QZ3.MAXDARI"),
         coord = number("QZ3.MAX_COORDAGENTS"), init = number("QZ3.NUM_INITAGENTS"),
         pool = number("QZ3.NUM_POOLAGENTS");
  auto atLeast = [&](const Number& big, const Number& small) {
    if (big && small && big.v < small.v) {
      mark(big.k);
      mark(small.k);
    }
  };

  atLeast(rqb, anchors);
  atLeast(rqb, connect);

  if (maxAgents) {
    for (const Number* n : {&maxCAgents, &maxDari, &coord, &init, &pool}) atLeast(maxAgents, *n);
    // The sum is skipped for -1, which is no count. With 100 agents, 80 coordinators and 30
    // initial ones, 110 exceeds 100 and all three are marked.
    if (coord && init && coord.v != -1 && maxAgents.v < coord.v + init.v) {
      mark(maxAgents.k);
      mark(coord.k);
      mark(init.k);
    }
  }

  if (coord) {
    // For -1 the limit is derived: 200 agents less 50 initial ones leave 150, so a value of 160 is
    // marked together with the coordinator keyword. If either number is absent, no limit applies.
    long effective = coord.v;
    bool unlimited = false;
    if (coord.v == -1) {
      if (maxAgents && init)
        effective = maxAgents.v - init.v;
      else
        unlimited = true;
    }
    for (const Number* n : {&maxCAgents, &maxDari}) {
      if (*n && !unlimited && n->v > effective) {
        mark(n->k);
        mark(coord.k);
      }
    }
  }
}

keyword* ResponseFile::getKeyword(int index) {
  return index >= 0 && index < keywordCount ? &keywords[static_cast<size_t>(index)] : nullptr;
}

// Passing the last index found plus one as `start` walks through the repeated lines of a keyword
// that may occur several times.
int ResponseFile::getKeywordIndex(const char* name, int start) const {
  if (!name) return -1;
  for (int i = std::max(start, 0); i < keywordCount; ++i)
    if (strcmp_ci(keywords[static_cast<size_t>(i)].getName(), name) == 0) return i;
  return -1;
}

keyword* ResponseFile::getKeyword(const char* name, int start) { return getKeyword(getKeywordIndex(name, start)); }

std::string ResponseFile::getDirectory() const {
  size_t slash = fileName.rfind('/');
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

int ResponseFile::strcmp_ci(const char* a, const char* b) {
  a = a ? a : "";
  b = b ? b : "";
  for (;; ++a, ++b) {
    int x = upperByte(*a), y = upperByte(*b);
    if (x != y || x == 0) return x - y;
  }
}

int ResponseFile::strncmp_ci(const char* a, const char* b, unsigned n) {
  a = a ? a : "";
  b = b ? b : "";
  for (unsigned i = 0; i < n; ++i, ++a, ++b) {
    int x = upperByte(*a), y = upperByte(*b);
    if (x != y || x == 0) return x - y;
  }
  return 0;
}
