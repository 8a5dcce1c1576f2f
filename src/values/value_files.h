#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace kelvanor {

// The four standard-value files, by their fixed names in the data directory.
inline constexpr std::string_view kOnePercentResistorFile = "1RESARY.DAT";
inline constexpr std::string_view kFivePercentResistorFile = "5RESARY.DAT";
inline constexpr std::string_view kTenPercentResistorFile = "10RESARY.DAT";
inline constexpr std::string_view kCapacitorFile = "CAPTRARY.DAT";

// Each record starts with the value as a little-endian IEEE 754 double; a
// capacitor record carries four more bytes that nothing reads.
inline constexpr std::size_t kValueBytes = 8;
inline constexpr std::size_t kResistorRecordBytes = 8;
inline constexpr std::size_t kCapacitorRecordBytes = 12;

// The fixed directory that holds the four files. The program sets it once at
// start; until then it is the current directory.
void SetDataDirectory(std::filesystem::path directory);
const std::filesystem::path& DataDirectory();

}  // namespace kelvanor
