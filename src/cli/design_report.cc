#include "cli/design_report.h"

namespace kelvanor {
namespace {

CircuitParts Circuit(FilterOrder order, const std::array<float, 5>& resistors,
                     float capacitance) {
  CircuitParts parts;
  parts.order = static_cast<int>(order);
  for (int k = 0; k < ResistorCount(order); ++k) {
    parts.resistorsOhms[k] = resistors[k];
  }
  for (int k = 0; k < CapacitorCount(order); ++k) {
    parts.capacitorsFarads[k] = capacitance;
  }
  return parts;
}

}  // namespace

DesignParts AnalysisPartsOf(const FilterDesign& design) {
  const FilterOrder order = design.request.order;
  return {design.request.cutoffHz, design.request.tolerancePercent,
          Circuit(order, IdealResistors(design), design.idealC),
          Circuit(order, ChosenResistors(design), design.chosenC)};
}

DesignReport ReportOf(const FilterDesign& design,
                      const AnalysisSettings& settings) {
  return {design, settings, AnalyseDesign(AnalysisPartsOf(design), settings)};
}

}  // namespace kelvanor
