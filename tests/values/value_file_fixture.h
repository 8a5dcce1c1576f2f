#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "values/value_files.h"

namespace kelvanor::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end of the test.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvanor-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path,
                       const std::vector<unsigned char>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(file) << path;
}

// Records of `recordBytes` bytes: the value as a little-endian double, then
// `filler` in every further byte.
inline std::vector<unsigned char> RecordBytes(const std::vector<double>& values,
                                              std::size_t recordBytes,
                                              unsigned char filler = 0) {
  std::vector<unsigned char> bytes;
  for (double value : values) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8) bytes.push_back(bits & 0xFF);
    bytes.insert(bytes.end(), recordBytes - 8, filler);
  }
  return bytes;
}

inline void WriteValueFile(const std::filesystem::path& path,
                           const std::vector<double>& values,
                           std::size_t recordBytes, unsigned char filler = 0) {
  WriteBytes(path, RecordBytes(values, recordBytes, filler));
}

// The data directory of the build tree, holding the files the program ships.
inline std::filesystem::path ShippedDataDirectory() {
  const char* buildDirectory = std::getenv("KELVANOR_BUILD_DIR");
  return std::filesystem::path(buildDirectory ? buildDirectory : ".") /
         "share" / "kelvanor";
}

// The shipped files, loaded once for every test of the program.
inline const ValueFiles& ShippedValueFiles() {
  static const ValueFiles files = ValueFiles::Load(ShippedDataDirectory());
  return files;
}

}  // namespace kelvanor::testing
