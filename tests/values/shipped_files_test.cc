#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

std::vector<unsigned char> Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

double ValueAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[offset + i];
  return std::bit_cast<double>(bits);
}

// Significant digits of the shortest decimal form that reads back as
// `value`: a value typed in as 4.7e-12 shows as 47, one computed as 47 *
// 1e-13 would not.
int SignificantDigits(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value,
                                 std::chars_format::scientific)
                       .ptr;
  int digits = 0;
  for (const char* c = text; c != end && *c != 'e'; ++c) {
    if (*c >= '0' && *c <= '9') ++digits;
  }
  return digits;
}

struct ShippedFile {
  const char* name;
  std::size_t recordBytes;
  std::size_t valuesPerDecade;
  int decades;
  double first;
  double last;
  // The smallest and largest targets that any design searches for.
  float smallestTarget;
  float largestTarget;
};

// 624.61 ohms is the second order's R1 at 36 MHz, 2474.87 ohms the third
// order's R4 at any cutoff, 5 pF the capacitance floor. The capacitance grows
// as the cutoff falls; 279.84 uF is the third order's at 1 Hz.
constexpr ShippedFile kShippedFiles[] = {
    {"1RESARY.DAT", 8, 96, 7, 1, 1e7, 624.610962f, 2474.87378f},
    {"5RESARY.DAT", 8, 24, 7, 1, 1e7, 624.610962f, 2474.87378f},
    {"10RESARY.DAT", 8, 12, 7, 1, 1e7, 624.610962f, 2474.87378f},
    {"CAPTRARY.DAT", 12, 12, 12, 1e-12, 1, 5e-12f, 2.79841130e-04f},
};

TEST(ShippedFilesTest, HoldTheirSeriesInAscendingOrder) {
  for (const ShippedFile& shipped : kShippedFiles) {
    SCOPED_TRACE(shipped.name);
    const auto bytes = Contents(testing::ShippedDataDirectory() / shipped.name);
    const std::size_t count = shipped.valuesPerDecade * shipped.decades + 1;
    ASSERT_EQ(bytes.size(), count * shipped.recordBytes);
    std::vector<double> values;
    for (std::size_t offset = 0; offset < bytes.size();
         offset += shipped.recordBytes) {
      values.push_back(ValueAt(bytes, offset));
      for (std::size_t i = 8; i < shipped.recordBytes; ++i) {
        EXPECT_EQ(bytes[offset + i], 0) << offset + i;
      }
    }
    EXPECT_EQ(values.front(), shipped.first);
    EXPECT_EQ(values.back(), shipped.last);
    for (std::size_t i = 1; i < values.size(); ++i) {
      EXPECT_LT(values[i - 1], values[i]) << i;
    }
    const int digits = shipped.valuesPerDecade == 96 ? 3 : 2;
    for (double value : values) EXPECT_LE(SignificantDigits(value), digits);
    EXPECT_LE(values.front(), double{shipped.smallestTarget});
    EXPECT_GT(static_cast<float>(values.back()), shipped.largestTarget);
  }
}

}  // namespace
}  // namespace kelvanor
