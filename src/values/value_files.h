#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <variant>

#include "values/design_fault.h"
#include "values/standard_value_file.h"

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

// The resistor file for a tolerance: 1, 5 or 10 % by exact comparison, the
// 1 % file for any other value.
std::string_view SelectResistorFile(float tolerancePercent);

// The name of the series that file holds as shipped: "E96", "E24" or "E12".
std::string_view ResistorSeriesName(float tolerancePercent);
// The tolerance of that series: 1, 5 or 10 %.
float ResistorSeriesTolerancePercent(float tolerancePercent);
inline constexpr std::string_view kCapacitorSeriesName = "E12";

// A standard-value file as loaded: its table, or why it could not be read.
using LoadedValueFile = std::variant<StandardValueFile, DesignFault>;

// The four files, each read once; immutable after loading, so one set can
// serve any number of designs. A file that failed to load keeps its fault,
// which a design that needs the file reports; the other files still serve.
class ValueFiles {
 public:
  // Reads the four files of `directory`. Never fails as a whole.
  static ValueFiles Load(const std::filesystem::path& directory);

  ValueFiles(LoadedValueFile onePercent, LoadedValueFile fivePercent,
             LoadedValueFile tenPercent, LoadedValueFile capacitors);

  // The resistor file SelectResistorFile names for the tolerance.
  const LoadedValueFile& Resistors(float tolerancePercent) const;
  const LoadedValueFile& Capacitors() const { return capacitors_; }

 private:
  std::array<LoadedValueFile, 3> resistors_;
  LoadedValueFile capacitors_;
};

}  // namespace kelvanor
