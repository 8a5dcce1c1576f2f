/*
 * Maps a tolerance to a resistor series and keeps the loaded resistor and capacitor tables. One
 * index lookup serves the file name, the series name, the series tolerance and the loaded table,
 * so the four answers agree for any tolerance. That holds only while the series table and the
 * array of loaded files keep the same order.
 */
#include "values/value_files.h"

#include <string>
#include <utility>

namespace kelvanor {
namespace {

struct ToleranceSeries {
  float tolerancePercent;
  std::string_view fileName;
  std::string_view seriesName;
};

// The first entry also serves every tolerance that matches none.
constexpr std::array<ToleranceSeries, 3> kToleranceSeries = {{
    {1, kOnePercentResistorFile, "E96"},
    {5, kFivePercentResistorFile, "E24"},
    {10, kTenPercentResistorFile, "E12"},
}};

// The comparison can be exact because 1, 5 and 10 have exact float forms. A tolerance of 2, or a
// NaN, matches nothing and gives index 0, the E96 entry.
std::size_t ToleranceIndex(float tolerancePercent) {
  for (std::size_t k = 0; k < kToleranceSeries.size(); ++k) {
    if (tolerancePercent == kToleranceSeries[k].tolerancePercent) return k;
  }
  return 0;
}

LoadedValueFile LoadFile(const std::filesystem::path& directory,
                         std::string_view name, std::size_t recordBytes) {
  return StandardValueFile::Load(directory / std::string(name), recordBytes);
}

}  // namespace

std::string_view SelectResistorFile(float tolerancePercent) {
  return kToleranceSeries[ToleranceIndex(tolerancePercent)].fileName;
}

std::string_view ResistorSeriesName(float tolerancePercent) {
  return kToleranceSeries[ToleranceIndex(tolerancePercent)].seriesName;
}

float ResistorSeriesTolerancePercent(float tolerancePercent) {
  return kToleranceSeries[ToleranceIndex(tolerancePercent)].tolerancePercent;
}

// Each load returns its own table or fault, so one unreadable file does not stop the others from
// being read.
ValueFiles ValueFiles::Load(const std::filesystem::path& directory) {
  return ValueFiles(
      LoadFile(directory, kOnePercentResistorFile, kResistorRecordBytes),
      LoadFile(directory, kFivePercentResistorFile, kResistorRecordBytes),
      LoadFile(directory, kTenPercentResistorFile, kResistorRecordBytes),
      LoadFile(directory, kCapacitorFile, kCapacitorRecordBytes));
}

// The order 1, 5, 10 % must follow kToleranceSeries, whose index picks the element.
ValueFiles::ValueFiles(LoadedValueFile onePercent, LoadedValueFile fivePercent,
                       LoadedValueFile tenPercent, LoadedValueFile capacitors)
    : resistors_{std::move(onePercent), std::move(fivePercent),
                 std::move(tenPercent)},
      capacitors_(std::move(capacitors)) {}

// The reference points into this object and must not outlive it; it may hold a fault instead of a
// table.
const LoadedValueFile& ValueFiles::Resistors(float tolerancePercent) const {
  return resistors_[ToleranceIndex(tolerancePercent)];
}

}  // namespace kelvanor
