#include "response/design_parts.h"

#include <array>

#include "fit/classic_fit.h"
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

std::variant<BestFitParts, DesignFault> BestFitPartsOf(
    const FilterDesign& design, const PartWindows& windows,
    const ValueFiles& files) {
  const DesignRequest& request = design.request;
  const auto& resistors = files.Resistors(request.tolerancePercent);
  if (const auto* fault = std::get_if<DesignFault>(&resistors)) return *fault;
  const auto& capacitors = files.Capacitors();
  if (const auto* fault = std::get_if<DesignFault>(&capacitors)) return *fault;
  auto fitted =
      FitClassicCircuit(static_cast<int>(request.order), request.cutoffHz,
                        std::get<StandardValueFile>(resistors),
                        std::get<StandardValueFile>(capacitors), windows);
  if (const auto* fault = std::get_if<DesignFault>(&fitted)) return *fault;
  FittedCircuit& circuit = std::get<FittedCircuit>(fitted);
  DesignParts parts = DesignPartsOf(design);
  parts.ideal = circuit.ideal;
  parts.chosen = circuit.chosen;
  return BestFitParts{parts, std::move(circuit.sections)};
}

}  // namespace kelvanor
