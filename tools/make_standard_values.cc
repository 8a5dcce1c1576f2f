// Writes the four standard-value files from the E-series of IEC 60063.
// Usage: make_standard_values OUTPUT_DIRECTORY

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "values/value_files.h"

namespace kelvanor {
namespace {

// One decade of each series as whole numbers of two or three significant
// digits.
constexpr std::array<int, 12> kE12 = {10, 12, 15, 18, 22, 27,
                                      33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> kE24 = {10, 11, 12, 13, 15, 16, 18, 20,
                                      22, 24, 27, 30, 33, 36, 39, 43,
                                      47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 96> kE96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137,
    140, 143, 147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191,
    196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255, 261, 267,
    274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374,
    383, 392, 402, 412, 422, 432, 442, 453, 464, 475, 487, 499, 511, 523,
    536, 549, 562, 576, 590, 604, 619, 634, 649, 665, 681, 698, 715, 732,
    750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

struct SeriesFile {
  std::string_view name;
  std::span<const int> decade;
  // The decimal exponent of the first and of the last value: the series
  // runs from 10^first to 10^last.
  int firstExponent;
  // Exclusive for full decades: only the single value 10^last is taken from this one.
  int lastExponent;
  std::size_t recordBytes;
};

// Seven decades and the closing value give 673, 169 and 85 resistor records; twelve decades of
// kE12 give 145 capacitor records.
const std::array<SeriesFile, 4> kSeriesFiles = {{
    {kOnePercentResistorFile, kE96, 0, 7, kResistorRecordBytes},
    {kFivePercentResistorFile, kE24, 0, 7, kResistorRecordBytes},
    {kTenPercentResistorFile, kE12, 0, 7, kResistorRecordBytes},
    {kCapacitorFile, kE12, -12, 0, kCapacitorRecordBytes},
}};

int DigitsOf(int mantissa) { return mantissa < 100 ? 2 : 3; }

// The double nearest to mantissa x 10^exponent, by exact decimal conversion.
double DecimalValue(int mantissa, int exponent) {
  // For 47 and -13 the text is "47e-13". Parsing it rounds once, where multiplying by a computed
  // power of ten could round more than once.
  const std::string text =
      std::to_string(mantissa) + "e" + std::to_string(exponent);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Values come out in ascending order, and no power of ten appears twice because each decade stops
// short of the next one.
std::vector<double> SeriesValues(const SeriesFile& series) {
  std::vector<double> values;
  // The first mantissa speaks for the whole decade, since a series never mixes two and three
  // digits.
  const int digits = DigitsOf(series.decade.front());
  for (int decade = series.firstExponent; decade < series.lastExponent;
       ++decade) {
    for (int mantissa : series.decade) {
      // The mantissa is a whole number, so the exponent drops by its digits after the first: 47 in
      // decade -12 becomes 47e-13, or 4.7e-12, and 475 in decade 3 becomes 475e1, or 4750.
      values.push_back(DecimalValue(mantissa, decade - (digits - 1)));
    }
  }
  values.push_back(DecimalValue(1, series.lastExponent));
  return values;
}

// recordBytes must be at least kValueBytes, or the unsigned subtraction for the padding wraps to a
// huge size.
void AppendRecord(std::vector<char>& bytes, double value,
                  std::size_t recordBytes) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  // Shifting takes the low byte first whatever the byte order of the host, so 1.0 ends in the
  // bytes F0 3F.
  for (std::size_t i = 0; i < kValueBytes; ++i, bits >>= 8) {
    bytes.push_back(static_cast<char>(bits & 0xFF));
  }
  bytes.resize(bytes.size() + (recordBytes - kValueBytes), 0);
}

bool WriteSeries(const std::filesystem::path& directory,
                 const SeriesFile& series) {
  std::vector<char> bytes;
  for (double value : SeriesValues(series)) {
    AppendRecord(bytes, value, series.recordBytes);
  }
  // The stream does not create a missing directory. A failed open makes the write do nothing and
  // shows in the returned state.
  std::ofstream file(directory / series.name, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace
}  // namespace kelvanor

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_standard_values OUTPUT_DIRECTORY\n";
    return 2;
  }
  const std::filesystem::path directory = argv[1];
  for (const auto& series : kelvanor::kSeriesFiles) {
    // The first failure ends the run, and files written before it stay in place.
    if (!kelvanor::WriteSeries(directory, series)) {
      std::cerr << "make_standard_values: cannot write "
                << (directory / series.name).string() << '\n';
      return 1;
    }
  }
  return 0;
}
