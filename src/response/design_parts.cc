/*
 * Turns a filter design into the parts that the response analysis takes and words the warning for
 * a cutoff that lands too far off. The best-fit path starts from the plain conversion and then
 * swaps in the fitted circuits, so cutoff and tolerance have a single source. Failures travel as
 * return values: a fault inside a variant, or an empty optional.
 */
#include "response/design_parts.h"

#include <array>
#include <cmath>

#include "analysis/engineering_text.h"
#include "fit/classic_fit.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

// Copies just as many resistors as the order needs and repeats the one capacitance for each
// capacitor. Entries beyond those counts keep the defaults of CircuitParts.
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

// Signed, to two places without their trailing zeros: "+11.5 %", "+0.08 %".
std::string PercentText(double percent) {
  std::string text = FixedText(percent, 2);
  // With two decimals in the text the stripping stops at the point at the latest: "3.30" becomes
  // "3.3", and "10.00" becomes "10.", whose point goes next while the zero of 10 stays.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return (percent >= 0 ? "+" : "") + text + " %";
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
  // Each fault has to leave here, because std::get on a variant that holds a fault would throw
  // further down.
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

std::optional<double> CutoffErrorPercent(const DesignParts& parts) {
  AnalysisSettings withoutSpread;
  // Only the error of the chosen parts is read, so no trials are run for the spread.
  withoutSpread.spread.trials = 0;
  const auto analysed = AnalyseDesign(parts, withoutSpread);
  if (const auto* analysis = std::get_if<DesignAnalysis>(&analysed)) {
    return analysis->summary.chosen.f3dbErrorPercent;
  }
  return std::nullopt;
}

std::optional<std::string> CutoffMissWarning(
    double errorPercent, double tolerancePercent,
    std::optional<double> bestErrorPercent) {
  // The negated comparison also lets a NaN error through without a warning. With a tolerance of 1,
  // errors of 1 and -1 give none, while -1.2 does.
  if (!(std::fabs(errorPercent) > tolerancePercent)) return std::nullopt;
  std::string warning =
      "the chosen parts miss the cutoff by " + PercentText(errorPercent);
  if (bestErrorPercent) {
    return warning + "; --fit best lands at " + PercentText(*bestErrorPercent);
  }
  return warning + ", more than the resistors' " +
         ShortestText(tolerancePercent) + " %";
}

}  // namespace kelvanor
