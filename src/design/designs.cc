#include <cmath>

#include "design/filter_design.h"

namespace kelvanor {
namespace {

// Every constant is the single-precision value nearest its decimal form; each
// formula runs in double precision from single-precision operands and is
// narrowed where it is stored.
// The base resistance, 0.07 / (100 x 4e-7).
constexpr float kBaseNumerator = 0.07f;
constexpr float kBaseScale = 100;
constexpr float kBaseFactor = 4e-7f;
constexpr float kCapacitanceFloorFarads = 5e-12f;
// 1/(2 pi) to three places, used as it stands.
constexpr float kOneOverTwoPi = 0.159f;
constexpr float kTwo = 2;
constexpr float kHalf = 0.5f;

float Narrow(double value) { return static_cast<float>(value); }

// Evaluated as written: the product narrowed first, then the quotient; the
// result is exactly 1750 ohms.
float BaseResistanceOhms() {
  const float denominator = Narrow(double{kBaseScale} * kBaseFactor);
  return Narrow(double{kBaseNumerator} / denominator);
}

// Two to the power one half, kept in double precision.
double SquareRootOfTwo() { return std::pow(double{kTwo}, double{kHalf}); }

// The first order's corner, fc = 0.159 / (R1 C1), solved for whichever part
// is not given.
double FirstOrderOtherPart(float partValue, float cutoffHz) {
  return kOneOverTwoPi / (double{partValue} * cutoffHz);
}

// The second order's corner, fc = 0.159 / (C sqrt(R1 R2)) with R1 = R2 / 2,
// solved for whichever of C and R2 is not given.
double SecondOrderOtherPart(float partValue, float cutoffHz) {
  return (SquareRootOfTwo() / (double{partValue} * cutoffHz)) * kOneOverTwoPi;
}

// The capacitance that `formula` gives with `resistanceOhms`, held at the
// floor; at the floor the resistance is solved for instead, so that the
// product still meets the cutoff. Returns the resistance.
float HoldCapacitanceAtFloor(double (*formula)(float, float),
                             float resistanceOhms, float cutoffHz,
                             float& capacitanceFarads) {
  capacitanceFarads = Narrow(formula(resistanceOhms, cutoffHz));
  if (capacitanceFarads >= kCapacitanceFloorFarads) return resistanceOhms;
  capacitanceFarads = kCapacitanceFloorFarads;
  return Narrow(formula(capacitanceFarads, cutoffHz));
}

}  // namespace

FilterDesign DesignFirstOrder(const DesignRequest& request) {
  FilterDesign design;
  design.request = request;
  design.idealR1 =
      HoldCapacitanceAtFloor(FirstOrderOtherPart, BaseResistanceOhms(),
                             request.cutoffHz, design.idealC);
  design.idealR2 = design.idealR1;
  return design;
}

FilterDesign DesignSecondOrder(const DesignRequest& request) {
  FilterDesign design;
  design.request = request;
  design.idealR2 =
      HoldCapacitanceAtFloor(SecondOrderOtherPart, BaseResistanceOhms(),
                             request.cutoffHz, design.idealC);
  design.idealR1 = Narrow(double{design.idealR2} / kTwo);
  design.idealR3 = design.idealR2;
  return design;
}

// A first-order section and a pair of Q 1, both at the cutoff: the
// Butterworth response of the circuit. R1, R2 and C are the first order's,
// floor included; R3 and R4 are half and twice R1.
FilterDesign DesignThirdOrder(const DesignRequest& request) {
  FilterDesign design = DesignFirstOrder(request);
  design.idealR3 = Narrow(double{design.idealR1} / kTwo);
  design.idealR4 = Narrow(double{kTwo} * design.idealR1);
  design.idealR5 = design.idealR4;
  return design;
}

}  // namespace kelvanor
