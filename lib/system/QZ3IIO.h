// The installer's file service: one open file with line and token reading, and the
// file-system tests and changes (existence, size, removal, renaming, modes, copying).
#pragma once

#include <cstdio>
#include <memory>

#include "core/TypeVString.h"
#include "define/QZ3IMessage.h"
#include "system/TypeHandle.h"

class QZ3IIO : public QZ3IMessage {
 public:
  static constexpr int lineBytes = 1023;   // longest line Read returns, line end included
  static constexpr int copyBlock = 32768;  // block size of CopyTo

  QZ3IIO() = default;
  QZ3IIO(const QZ3IIO&) = delete;
  QZ3IIO& operator=(const QZ3IIO&) = delete;
  QZ3IIO(QZ3IIO&&) = default;
  QZ3IIO& operator=(QZ3IIO&&) = default;
  ~QZ3IIO() = default;

  // Opens `path` with a stream mode ("r", "w", "a", "r+", ...); a file already open is
  // closed first. Writing modes never follow a symbolic link at `path`. 1 or 0.
  int Open(const char* path, const char* mode);
  // Opens `path` for writing, emptied, only when it is new or a plain file of this user with
  // no other name: never a link, a directory, a FIFO, a device or another's file (a name in
  // /tmp may have been planted). A file already open is closed first. 1 or 0.
  int OpenOwn(const char* path);
  int IsOpen() const { return file ? 1 : 0; }
  void Close();
  int IsEOF() const;
  char* Read();
  char* Read(int n);
  char* GetToken(char delimiter);
  // Writes `text` unchanged and flushes; 1, or 0 when no file is open or the write failed.
  int Write(const char* text);
  int Grep(const char* pattern);
  int CopyTo(const char* path);
  void Display(const char* key);

  static int IsExist(const char* path);
  static int IsDirectoryExist(const char* path);
  static long Size(const char* path);
  static void Touch(const char* path);
  static void Remove(const char* path);
  static void Rename(const char* from, const char* to);
  static void ChangeMode(const char* path, int mode);

 private:
  // Opens a stream; writing modes refuse a symbolic link and a FIFO without a reader.
  static TypeFile openStream(const char* path, const char* mode);

  TypeFile file;
  TypeVString line;
};
