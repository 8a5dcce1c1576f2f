/*
 * Turns a filter order and a cutoff into section targets, has ChooseSectionParts pick parts for
 * each, and lays the results out in the flat arrays of one circuit. ClassicSections and PlacesOf
 * describe the same split into sections, so for a given order their lists must agree in length and
 * sequence: FitClassicCircuit walks both with one index.
 */
#include "fit/classic_fit.h"

#include <cmath>

namespace kelvanor {
namespace {

// At f0 a second-order high-pass has |H| = Q, so 0.7071 puts its -3 dB point right at f0.
const double kButterworthSecondOrderQ = 1 / std::sqrt(2.0);
// With Q 1 the pair's gain at f0 is 1, which leaves the first-order section's 0.7071 to set the -3
// dB point of the product.
constexpr double kThirdOrderPairQ = 1;

// Where a section's parts go in the circuit: R1 to R5 and C1 to C3 from 0.
struct SectionPlace {
  int firstResistor;
  int firstCapacitor;
};

void PlaceSection(const SectionParts& section, SectionPlace place,
                  CircuitParts& circuit) {
  const int resistors = ShapingResistorCount(section.kind);
  for (int i = 0; i < resistors; ++i) {
    circuit.resistorsOhms[place.firstResistor + i] = section.resistorsOhms[i];
  }
  // Feedback takes the slot after the shaping resistors: a Sallen-Key section placed at {2, 1}
  // fills indices 2 and 3, then 4, which are R3, R4 and R5.
  circuit.resistorsOhms[place.firstResistor + resistors] = section.feedbackOhms;
  for (int i = 0; i < ShapingCapacitorCount(section.kind); ++i) {
    circuit.capacitorsFarads[place.firstCapacitor + i] =
        section.capacitorsFarads[i];
  }
}

// Order 1: C1, R1, R2; order 2: C1, C2, R1, R2, R3; order 3: the first
// order, then C2, C3, R3, R4, R5.
std::vector<SectionPlace> PlacesOf(int order) {
  if (order == 3) return {{0, 0}, {2, 1}};
  return {{0, 0}};
}

}  // namespace

std::vector<SectionTarget> ClassicSections(int order, double cutoffHz) {
  const SectionTarget firstOrder{SectionKind::kFirstOrderHighPass, cutoffHz,
                                 std::nullopt};
  switch (order) {
    case 1:
      return {firstOrder};
    case 2:
      return {{SectionKind::kSallenKeyHighPass, cutoffHz,
               kButterworthSecondOrderQ}};
    case 3:
      return {firstOrder,
              {SectionKind::kSallenKeyHighPass, cutoffHz, kThirdOrderPairQ}};
    default:
      return {};
  }
}

std::variant<FittedCircuit, DesignFault> FitClassicCircuit(
    int order, double cutoffHz, const StandardValueFile& resistorSeries,
    const StandardValueFile& capacitorSeries, const PartWindows& windows) {
  const std::vector<SectionTarget> targets = ClassicSections(order, cutoffHz);
  // This must come before PlacesOf, which returns one place even for an unsupported order.
  if (targets.empty()) return DesignFault{"Bad order", ""};
  FittedCircuit fitted;
  fitted.ideal.order = order;
  fitted.chosen.order = order;
  const std::vector<SectionPlace> places = PlacesOf(order);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    auto chosen = ChooseSectionParts(targets[i], resistorSeries,
                                     capacitorSeries, windows);
    if (auto* fault = std::get_if<DesignFault>(&chosen)) return *fault;
    SectionChoice& choice = std::get<SectionChoice>(chosen);
    PlaceSection(choice.parts, places[i], fitted.chosen);
    PlaceSection(choice.idealParts, places[i], fitted.ideal);
    // Moved only after both PlaceSection calls have read from it.
    fitted.sections.push_back(std::move(choice));
  }
  return fitted;
}

}  // namespace kelvanor
