#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "values/design_fault.h"

namespace kelvanor {

// The largest value file that is read: the real series are a few kilobytes,
// so anything near this size is not a series.
inline constexpr std::uintmax_t kLargestValueFileBytes = 1 << 20;

// A headerless file of fixed-length records, each starting with one
// little-endian IEEE 754 double, held in memory. Loaded once, it can be
// shared by any number of designs; reading it never touches the disk.
class StandardValueFile {
 public:
  // Reads the whole file at `path`. `recordBytes` is at least 8; the table
  // ends with the last whole record. A file that cannot be read gives the
  // fault the console reports for it, placed at the file name:
  // "Path not found" (no such directory), "File not found",
  // "Path/File access error" (not a regular file), "Permission denied",
  // "Out of memory" (larger than kLargestValueFileBytes) or
  // "Device I/O error".
  static std::variant<StandardValueFile, DesignFault> Load(
      const std::filesystem::path& path, std::size_t recordBytes);

  // The table held in `bytes`, named `name` in its faults.
  StandardValueFile(std::string name, const std::vector<unsigned char>& bytes,
                    std::size_t recordBytes);

  const std::string& name() const { return name_; }
  std::int64_t recordCount() const {
    return static_cast<std::int64_t>(values_.size());
  }

  // The double at the start of record `recordNumber` (from 1), or the fault
  // "Bad record number" (below 1) or "Input past end of file" (beyond the
  // last record).
  [[nodiscard]] std::variant<double, DesignFault> Read(
      std::int64_t recordNumber) const;

  // The values of records 1 onward, in file order.
  const std::vector<double>& values() const { return values_; }

  // True when the file ends inside a record, which is then not read.
  bool cutShort() const { return cutShort_; }

  // True when the table is a series every search can rely on: not empty,
  // not cut short, each value finite, positive and not below the one
  // before it. Known once, when the table is made.
  bool soundSeries() const { return soundSeries_; }

  // The fault `message` placed at record `recordNumber` of this file.
  [[nodiscard]] DesignFault RecordFault(const char* message,
                                        std::int64_t recordNumber) const;

 private:
  std::string name_;
  std::vector<double> values_;
  bool cutShort_ = false;
  bool soundSeries_ = false;
};

}  // namespace kelvanor
