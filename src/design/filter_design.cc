/*
 * Computes a filter's ideal parts, replaces them with values of the standard series, and finds
 * which cutoffs can be served. DesignFilter goes from the order's formulas to the resistor file
 * and then the capacitor file, and stops at the first fault. LowestCutoffHz inverts the same
 * formulas by searching, and CheckCutoff tests a frequency against that bound and the fixed
 * limits.
 */
#include "design/filter_design.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "values/rounding.h"

namespace kelvanor {
namespace {

struct OrderParts {
  int resistorCount;
  int capacitorCount;
  FilterDesign (*design)(const DesignRequest&);
};

// Indexed by the order minus one, so the rows must stay in the sequence of FilterOrder.
constexpr std::array<OrderParts, 3> kOrderParts = {{
    {2, 1, DesignFirstOrder},
    {3, 2, DesignSecondOrder},
    {5, 3, DesignThirdOrder},
}};

const OrderParts& PartsOf(FilterOrder order) {
  return kOrderParts[static_cast<int>(order) - 1];
}

// The pointers lead into `design` itself, which must stay in place while they are used.
std::array<float*, 5> ChosenResistorFields(FilterDesign& design) {
  return {&design.chosenR1, &design.chosenR2, &design.chosenR3,
          &design.chosenR4, &design.chosenR5};
}

// Rounds `ideal` into `chosen`; false, with the fault left in `fault`, when
// the search has no answer.
bool Round(const StandardValueFile& file, float ideal, float& chosen,
           std::optional<DesignFault>& fault) {
  auto rounded = RoundToStandard(file, ideal);
  if (auto* error = std::get_if<DesignFault>(&rounded)) {
    fault = std::move(*error);
    return false;
  }
  chosen = std::get<float>(rounded);
  return true;
}

// The ideal capacitance falls as the cutoff rises; both are positive floats,
// whose bit patterns order as their values do.
float LowestCutoffBelow(FilterOrder order, float largestCapacitanceFarads) {
  const auto serves = [&](std::uint32_t bits) {
    const DesignRequest request{order, std::bit_cast<float>(bits), 0};
    return DesignIdealParts(request).idealC < largestCapacitanceFarads;
  };
  // The search narrows the gap between a cutoff that is refused and one that is served. At 0 the
  // formulas divide by zero and give an infinite capacitance, so +0 counts as refused without a
  // test.
  std::uint32_t refused = 0;  // the bits of +0
  std::uint32_t served =
      std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max());
  // The designs hold the capacitance at 5 pF or more, so a series whose largest value is no higher
  // serves no cutoff, not even the largest float.
  if (!serves(served)) return std::numeric_limits<float>::infinity();
  // About 31 halvings make the two bit patterns neighbours, and `served` is then the lowest float
  // that passes. With a largest value of 1 uF the first order ends near 0.159 / (1750 * 1e-6) =
  // 90.9 Hz.
  while (served - refused > 1) {
    const std::uint32_t middle = refused + (served - refused) / 2;
    (serves(middle) ? served : refused) = middle;
  }
  return std::bit_cast<float>(served);
}

}  // namespace

int ResistorCount(FilterOrder order) { return PartsOf(order).resistorCount; }
int CapacitorCount(FilterOrder order) { return PartsOf(order).capacitorCount; }

std::array<float, 5> IdealResistors(const FilterDesign& design) {
  return {design.idealR1, design.idealR2, design.idealR3, design.idealR4,
          design.idealR5};
}

std::array<float, 5> ChosenResistors(const FilterDesign& design) {
  return {design.chosenR1, design.chosenR2, design.chosenR3, design.chosenR4,
          design.chosenR5};
}

FilterDesign DesignIdealParts(const DesignRequest& request) {
  return PartsOf(request.order).design(request);
}

std::variant<FilterDesign, DesignFault> DesignFilter(
    const DesignRequest& request, const ValueFiles& files) {
  FilterDesign design = DesignIdealParts(request);
  std::optional<DesignFault> fault;
  const LoadedValueFile& resistors = files.Resistors(request.tolerancePercent);
  if (const auto* error = std::get_if<DesignFault>(&resistors)) return *error;
  const auto& resistorFile = std::get<StandardValueFile>(resistors);
  const std::array<float, 5> ideal = IdealResistors(design);
  const std::array<float*, 5> chosen = ChosenResistorFields(design);
  // Only the resistors that the order has are rounded; the other chosen fields stay 0.
  for (int k = 0; k < ResistorCount(request.order); ++k) {
    if (!Round(resistorFile, ideal[k], *chosen[k], fault)) return *fault;
  }
  const LoadedValueFile& capacitors = files.Capacitors();
  if (const auto* error = std::get_if<DesignFault>(&capacitors)) return *error;
  const auto& capacitorFile = std::get<StandardValueFile>(capacitors);
  if (!Round(capacitorFile, design.idealC, design.chosenC, fault)) {
    return *fault;
  }
  design.resistorFile = SelectResistorFile(request.tolerancePercent);
  design.capacitorFile = kCapacitorFile;
  return design;
}

std::optional<float> LowestCutoffHz(FilterOrder order,
                                    const ValueFiles& files) {
  const auto* capacitors = std::get_if<StandardValueFile>(&files.Capacitors());
  if (capacitors == nullptr) return std::nullopt;
  const std::optional<float> largest = LargestValueOfSoundSeries(*capacitors);
  if (!largest) return std::nullopt;
  // A series that serves no cutoff at all (values of 1e-300 F) is damaged.
  const float lowestHz = LowestCutoffBelow(order, *largest);
  if (!std::isfinite(lowestHz)) return std::nullopt;
  return lowestHz;
}

CutoffCheck CheckCutoff(FilterOrder order, float cutoffHz,
                        const ValueFiles& files) {
  return CheckCutoff(cutoffHz, LowestCutoffHz(order, files));
}

CutoffCheck CheckCutoff(float cutoffHz, std::optional<float> lowestCutoffHz) {
  if (cutoffHz < 0) return CutoffCheck::kNegative;
  if (cutoffHz == 0) return CutoffCheck::kZero;
  if (cutoffHz > kHighestCutoffHz) return CutoffCheck::kTooHigh;
  // Without a known lowest cutoff this test is skipped. The comparisons are strict, so a cutoff
  // equal to either limit is accepted.
  if (lowestCutoffHz && cutoffHz < *lowestCutoffHz) return CutoffCheck::kTooLow;
  return CutoffCheck::kAccepted;
}

}  // namespace kelvanor
