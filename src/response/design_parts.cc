#include "response/design_parts.h"

#include <array>

namespace kelvanor {
namespace {

CircuitParts PartsOf(FilterOrder order, const std::array<float, 5>& resistors,
                     float capacitance) {
  CircuitParts parts;
  parts.order = static_cast<int>(order);
  for (int i = 0; i < ResistorCount(order); ++i) {
    parts.resistorsOhms[i] = resistors[i];
  }
  for (int i = 0; i < CapacitorCount(order); ++i) {
    parts.capacitorsFarads[i] = capacitance;
  }
  return parts;
}

// The series SelectResistorFile picks for the tolerance, by the same exact
// comparison.
double SeriesTolerancePercent(float tolerancePercent) {
  if (tolerancePercent == 5.0f || tolerancePercent == 10.0f) {
    return tolerancePercent;
  }
  return 1;
}

}  // namespace

DesignParts DesignPartsOf(const FilterDesign& design) {
  const DesignRequest& request = design.request;
  return {
      .cutoffHz = request.cutoffHz,
      .resistorTolerancePercent =
          SeriesTolerancePercent(request.tolerancePercent),
      .ideal = PartsOf(request.order, IdealResistors(design), design.idealC),
      .chosen = PartsOf(request.order, ChosenResistors(design), design.chosenC),
  };
}

}  // namespace kelvanor
