#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "values/design_fault.h"
#include "values/value_files.h"

namespace kelvanor {

// The order of a filter: the number typed at the main menu.
enum class FilterOrder { kFirst = 1, kSecond = 2, kThird = 3 };

inline constexpr std::array<FilterOrder, 3> kFilterOrders = {
    FilterOrder::kFirst, FilterOrder::kSecond, FilterOrder::kThird};

// What a design is asked for. The cutoff is greater than 0; the tolerance
// picks the resistor series (1, 5 or 10 %; any other value the 1 % series).
struct DesignRequest {
  FilterOrder order = FilterOrder::kFirst;
  float cutoffHz = 0;
  float tolerancePercent = 0;
  bool operator==(const DesignRequest&) const = default;
};

// The largest cutoff frequency the designs accept, in hertz, and as the
// program's texts name it.
inline constexpr float kHighestCutoffHz = 36'000'000.0f;
inline constexpr const char* kHighestCutoffText = "36 MHz";

// Whether a cutoff can be designed for: above 0, at most kHighestCutoffHz,
// and not below what the capacitor series can serve (LowestCutoffHz).
enum class CutoffCheck { kAccepted, kNegative, kZero, kTooHigh, kTooLow };

// The parts of one filter, in ohms and farads, single precision. One value of
// capacitance serves every capacitor of the circuit. Parts that the order does
// not have are 0.
struct FilterDesign {
  DesignRequest request;
  float idealR1 = 0, idealR2 = 0, idealR3 = 0, idealR4 = 0, idealR5 = 0;
  float idealC = 0;
  float chosenR1 = 0, chosenR2 = 0, chosenR3 = 0, chosenR4 = 0, chosenR5 = 0;
  float chosenC = 0;
  // The files the chosen values were taken from.
  std::string_view resistorFile = {};
  std::string_view capacitorFile = {};
  bool operator==(const FilterDesign&) const = default;
};

// R1, R2, ... of the circuit and its capacitors C1, C2, ...: 2 and 1 in the
// first order, 3 and 2 in the second, 5 and 3 in the third.
int ResistorCount(FilterOrder order);
int CapacitorCount(FilterOrder order);

std::array<float, 5> IdealResistors(const FilterDesign& design);
std::array<float, 5> ChosenResistors(const FilterDesign& design);

// The ideal parts of each order for the request's cutoff, computed from the
// order's fixed formulas; the chosen parts stay 0.
FilterDesign DesignFirstOrder(const DesignRequest& request);
FilterDesign DesignSecondOrder(const DesignRequest& request);
FilterDesign DesignThirdOrder(const DesignRequest& request);
FilterDesign DesignIdealParts(const DesignRequest& request);

// The whole design: the ideal parts, then each rounded to the nearest value
// of its series, the resistors R1 onward in the resistor file of the
// tolerance, then the capacitance in the capacitor file. The first fault met
// in that order is returned: a file that could not be loaded, or a search
// without an answer (see RoundToStandard). Takes about a microsecond.
[[nodiscard]] std::variant<FilterDesign, DesignFault> DesignFilter(
    const DesignRequest& request, const ValueFiles& files);

// The lowest cutoff that the loaded capacitor series can serve for `order`:
// below it the ideal capacitance has no value of the series above it. Empty
// when the capacitor file did not load or is damaged (see
// LargestValueOfSoundSeries), or serves no cutoff at all: a design then
// reports its fault.
std::optional<float> LowestCutoffHz(FilterOrder order, const ValueFiles& files);

// The first rule that `cutoffHz` breaks for `order`, in the order of the enum.
CutoffCheck CheckCutoff(FilterOrder order, float cutoffHz,
                        const ValueFiles& files);

// The same rules with the lowest cutoff already known (LowestCutoffHz of the
// order and the files), for a client that checks many cutoffs: finding the
// lowest cutoff costs more than a design.
CutoffCheck CheckCutoff(float cutoffHz, std::optional<float> lowestCutoffHz);

}  // namespace kelvanor
