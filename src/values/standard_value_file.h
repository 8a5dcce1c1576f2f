#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvanor {

// A headerless file of fixed-length records, each starting with one
// little-endian IEEE 754 double. The whole file is read at open, so reading a
// record touches memory only. Every failure ends the program with the
// console's fatal report; the place it names is the file name, followed by
// " record n" for a failed read.
class StandardValueFile {
 public:
  // `recordBytes` is at least kValueBytes. The table ends with the last
  // whole record of the file.
  static StandardValueFile Open(const std::filesystem::path& path,
                                std::size_t recordBytes);

  // The double at the start of record `recordNumber` (from 1). Below 1:
  // "Bad record number"; beyond the last record: "Input past end of file".
  double Read(std::int64_t recordNumber) const;

  void Close();

  std::int64_t recordCount() const;

  // Ends the program with the fatal report `message` for record
  // `recordNumber` of this file.
  [[noreturn]] void ReportRecordError(const char* message,
                                      std::int64_t recordNumber) const;

 private:
  StandardValueFile(std::string name, std::vector<unsigned char> bytes,
                    std::size_t recordBytes);

  std::string name_;
  std::vector<unsigned char> bytes_;
  std::size_t recordBytes_;
};

}  // namespace kelvanor
