#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"

namespace kelvanor {

// The op-amp table's fixed name in the data directory.
inline constexpr std::string_view kOpAmpTableFile = "opamps.txt";

// The part of the table the classic designs are built with.
inline constexpr std::string_view kClassicOpAmp = "NE531N";

// One part of the table, in SI units: the maker's data-sheet typicals.
struct OpAmpPart {
  std::string name;
  std::string maker;
  // What the part is chosen for: "general", "audio", "fast", "rail"
  // (single-supply rail-to-rail) or "precision".
  std::string use;
  double gainBandwidthHz = 0;
  double slewRateVoltsPerSecond = 0;
  // At 1 kHz; none where the data sheet prints none.
  std::optional<double> voltageNoiseVoltsPerRootHz;
  std::optional<double> currentNoiseAmpsPerRootHz;
  // Common-mode, from the non-inverting input to ground.
  std::optional<double> inputCapacitanceFarads;
  // The span V+ minus V- over the recommended operating range.
  double supplyMinVolts = 0;
  double supplyMaxVolts = 0;
  bool railToRailInput = false;
  bool railToRailOutput = false;
  std::vector<std::string> packages;
  bool operator==(const OpAmpPart&) const = default;
};

// The table as loaded: immutable, shared by any number of designs.
class OpAmpTable {
 public:
  explicit OpAmpTable(std::vector<OpAmpPart> parts);

  // The part named `name`, compared without regard to ASCII case; nothing
  // when the table has none of that name.
  const OpAmpPart* Find(std::string_view name) const;
  const std::vector<OpAmpPart>& parts() const { return parts_; }

 private:
  std::vector<OpAmpPart> parts_;
};

// A table or why there is none.
using LoadedOpAmpTable = std::variant<OpAmpTable, AnalysisFault>;

// The table in `text` (the format data/opamps.txt documents: comment lines
// starting with '#', blank lines, one header line naming the columns, then
// one part a line). `fileName` names the file in the faults, which say
// where and what: "opamps.txt line 32: the slew rate \"fast\" is not a
// positive number". A fault when the header is not the expected one, a
// line has too few or too many fields, a figure is not a positive finite
// number (or "-" where a figure may be missing), a yes/no field is neither,
// the supply range is upside down, a name comes twice, or there is no part.
LoadedOpAmpTable ParseOpAmpTable(std::string_view text,
                                 std::string_view fileName);

// Reads and parses the file at `path`. A fault, naming the file, when it
// cannot be read or is larger than a megabyte, or as ParseOpAmpTable.
LoadedOpAmpTable LoadOpAmpTable(const std::filesystem::path& path);

}  // namespace kelvanor
