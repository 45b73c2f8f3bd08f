// A response file read line by line into keywords: later lines win, bad keywords are counted,
// and a few checks look at several keywords together.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "rspsetup/keyword.h"

class ResponseFile {
 public:
  static constexpr int statusValid = 0;   // every keyword valid
  static constexpr int statusBad = 1;     // a keyword unrecognised or invalid, or a check failed
  static constexpr int statusNoFile = 2;  // the file cannot be opened (or is not trusted)
  static constexpr int statusReadError = 3;
  static constexpr int statusNoMemory = 4;

  explicit ResponseFile(const char* path);
  // The same, but the file is read only when it is a regular file (not a link) owned by root
  // and writable by nobody else: it carries passwords and decides what root does. Otherwise
  // status 2, with the reason in `refusal`.
  ResponseFile(const char* path, bool trustedOnly);
  explicit ResponseFile(std::FILE* stream);
  ResponseFile(const ResponseFile&) = delete;
  ResponseFile& operator=(const ResponseFile&) = delete;

  keyword* getKeyword(int index);
  int getKeywordIndex(const char* name, int start) const;
  keyword* getKeyword(const char* name, int start);
  // The directory of the file name given, up to and with its last '/'; empty when none.
  std::string getDirectory() const;
  const std::string& getRefusal() const { return refusal; }
  // A trusted file that users other than root can read: it is read, but its passwords are
  // exposed (it should be mode 0600).
  bool isReadableByOthers() const { return readableByOthers; }
  // The text of line `number` (1-based) as read, without its line end; "" outside the file.
  const char* getLine(int number) const;

  static int strcmp_ci(const char* a, const char* b);
  static int strncmp_ci(const char* a, const char* b, unsigned n);

  int keywordCount = 0;
  int status = statusValid;

 private:
  void parse(std::FILE* stream);
  void checkAcross();

  std::vector<keyword> keywords;
  std::vector<std::string> lines;  // every line read, for the messages that quote one
  std::string fileName;
  std::string refusal;
  bool readableByOthers = false;
};
