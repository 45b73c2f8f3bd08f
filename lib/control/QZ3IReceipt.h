// The receipt of a run that changed the system: one JSON document in a directory of root's
// alone, naming what the run made with what is needed to take it back. Made afresh under a
// fresh name and renamed into place, never written through a link; read back only when it is a
// regular file of root's that nobody else may read or write.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class QZ3IReceipt {
 public:
  static constexpr const char* directory = "/var/lib/qz3/receipts";
  // Larger than any receipt a run writes: a bigger file is refused unread.
  static constexpr long largest = 4L << 20;

  // nlohmann's empty document is made and a receipt's few levels are freed without allocating.
  QZ3IReceipt() = default;   // NOLINT(bugprone-exception-escape)
  ~QZ3IReceipt() = default;  // NOLINT(bugprone-exception-escape)
  QZ3IReceipt(const QZ3IReceipt&) = delete;
  QZ3IReceipt& operator=(const QZ3IReceipt&) = delete;

  nlohmann::ordered_json document;
  std::string path;  // where it was read from or written to

  // The directory, made when missing (its parents mode 0755): 1 when it is a directory of
  // root's, not a link, with mode 0700 (made so when root's but wider), else 0 with `why`.
  static int MakeDirectory(const std::string& dir, std::string& why);
  // Writes the document as a new receipt in `dir`, named by the UTC time `stamp`
  // ("20270103T234512Z") and a sequence number that no receipt there has: 1 when written.
  int Create(const std::string& dir, const std::string& stamp, std::string& why);
  // Writes the document again over `path` (a fresh file renamed over it): 1 when written.
  int Rewrite(std::string& why);
  // Reads `file`: 1 when its directory and the file pass the checks and it holds a JSON object.
  int Read(const std::string& file, std::string& why);
  // The receipts in `dir` by their names, oldest first (an unreadable directory has none).
  static std::vector<std::string> List(const std::string& dir);
  // 1 when `name` is a receipt's name: the time stamp, "-", two digits, ".json".
  static int IsReceiptName(const std::string& name);

 private:
  // Writes the document to a fresh file in the directory `dirFd` and renames it to `name`;
  // with `exclusive` the name must be new (no receipt is ever replaced by another run's).
  int put(int dirFd, const std::string& name, bool exclusive, std::string& why);
};
