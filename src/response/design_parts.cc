#include "response/design_parts.h"

#include <array>

#include "values/value_files.h"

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

}  // namespace

DesignParts DesignPartsOf(const FilterDesign& design) {
  const DesignRequest& request = design.request;
  return {
      .cutoffHz = request.cutoffHz,
      .resistorTolerancePercent =
          ResistorSeriesTolerancePercent(request.tolerancePercent),
      .ideal = PartsOf(request.order, IdealResistors(design), design.idealC),
      .chosen = PartsOf(request.order, ChosenResistors(design), design.chosenC),
  };
}

}  // namespace kelvanor
