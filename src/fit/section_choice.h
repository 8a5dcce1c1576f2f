#pragma once

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/section_parts.h"
#include "values/design_fault.h"
#include "values/standard_value_file.h"

namespace kelvanor {

// Where a section's parts may lie, inclusive, in farads and ohms. The
// defaults keep capacitors out of the range where strays and electrolytics
// rule and resistors out of the range where the op-amp's drive and its
// input currents do.
struct PartWindows {
  double capacitorMinFarads = 100e-12;
  double capacitorMaxFarads = 1e-6;
  double resistorMinOhms = 1e3;
  double resistorMaxOhms = 100e3;
  bool operator==(const PartWindows&) const = default;
};

// The furthest the windows widen step by step when no parts fit them.
inline constexpr PartWindows kWidestPartWindows{5e-12, 10e-6, 100, 1e6};

// The message of the fault when no candidate fits the widest windows.
inline constexpr std::string_view kNoPartsFit = "No standard parts fit";

// The multiples of a section's f0 at which its response is compared with the
// ideal one.
inline constexpr std::array<double, 3> kSectionCheckRatios = {0.5, 1, 2};

// The parts chosen for one section and how well they land.
struct SectionChoice {
  SectionParts parts;
  // The resistors the chosen capacitors ideally need (the exact 1/(2 pi),
  // the target's f0 and Q); their feedback resistor mirrors them unrounded.
  SectionParts idealParts;
  // The largest |gain of parts - gain of target| in dB at
  // kSectionCheckRatios x the target's f0.
  double worstDeviationDb = 0;
  // 100 (f0 of the parts / target f0 - 1).
  double f0ErrorPercent = 0;
  // The windows of the search that found the parts: the requested ones, or
  // the widened ones when nothing fitted those.
  PartWindows windowsUsed;
  // One line per requested limit that the parts pass, saying which and
  // why, for example "capacitor floor 100 pF passed (4.7 pF): f0 = 18 MHz is
  // above what 1 kΩ × 100 pF reaches". Empty when the parts fit the
  // requested windows.
  std::vector<std::string> widenings;
};

// The value of a sorted, nonempty series nearest to `ideal`, the lower on a
// tie.
double NearestValue(const std::vector<double>& series, double ideal);

// The best standard parts for `target`, found by trying every candidate:
// - first-order sections: each capacitor of `capacitorSeries` in the window,
//   the resistor one of the two values of `resistorSeries` next to its
//   ideal value for that capacitor;
// - Sallen-Key high-pass: equal capacitors, each in the window, and the two
//   resistors (ratio 4 Q^2) each one of its two neighbours;
// - Sallen-Key low-pass: every capacitor pair of the window with
//   Cf / Cg >= 4 Q^2, and the two resistors that meet f0 and Q with it
//   (equal when the ratio is exactly 4 Q^2), each one of its two neighbours.
// Every part lies in its window. The best candidate has the
// smallest worstDeviationDb; ties go to the smaller |f0ErrorPercent|, then
// to the first met (capacitors ascending, lower neighbours first). The
// follower's feedback resistor mirrors the DC resistance its input sees:
// the resistor to ground (high-pass), the series resistors (low-pass), as
// a standard value. When no candidate fits, every limit moves a decade
// outward, never past kWidestPartWindows (nor narrower than requested),
// and the search runs again until one fits; past the widest windows the
// last search takes the series whole, so that every cutoff the series can
// serve gets parts, with the limits it passes named.
// Faults: a series that is empty, cut short, unsorted or holds a value that
// is not finite and positive ("Damaged standard-value file" at its name); a
// target whose f0 is not finite and positive, or a Sallen-Key target
// without a finite positive Q; windows that are not 0 < min <= max; and
// kNoPartsFit when even the whole series hold no candidate.
// Deterministic; a few microseconds for the high-pass kinds.
[[nodiscard]] std::variant<SectionChoice, DesignFault> ChooseSectionParts(
    const SectionTarget& target, const StandardValueFile& resistorSeries,
    const StandardValueFile& capacitorSeries, const PartWindows& windows);

}  // namespace kelvanor
