#include "design/designs.h"

#include <cmath>
#include <cstddef>

#include "console/text_console.h"
#include "shell/design_record.h"
#include "values/rounding.h"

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
constexpr float kThirdOrderNumerator = 0.48972195f;
constexpr float kThirdOrderR4Factor = 2.041975f;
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

void ShowComputingNotice() {
  Console().ClearText();
  Console().PrintAt(12, 32, "COMPUTING VALUES");
}

void RoundParts(std::size_t resistorCount) {
  RoundResistors(SelectResistorFile(Design().tolerancePercent), resistorCount);
  RoundCapacitor();
}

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

}  // namespace

void DesignFirstOrder() {
  if (PassAbandoned()) return;
  ShowComputingNotice();
  DesignRecord& record = Design();
  record.idealR1 = BaseResistanceOhms();
  record.idealR2 = record.idealR1;
  record.idealC = Narrow(FirstOrderOtherPart(record.idealR1, record.cutoffHz));
  if (record.idealC < kCapacitanceFloorFarads) {
    record.idealC = kCapacitanceFloorFarads;
    record.idealR1 =
        Narrow(FirstOrderOtherPart(record.idealC, record.cutoffHz));
    record.idealR2 = record.idealR1;
  }
  RoundParts(2);
}

void DesignSecondOrder() {
  if (PassAbandoned()) return;
  ShowComputingNotice();
  DesignRecord& record = Design();
  record.idealR2 = BaseResistanceOhms();
  record.idealR1 = Narrow(double{record.idealR2} / kTwo);
  record.idealR3 = record.idealR2;
  record.idealC = Narrow(SecondOrderOtherPart(record.idealR2, record.cutoffHz));
  if (record.idealC < kCapacitanceFloorFarads) {
    record.idealC = kCapacitanceFloorFarads;
    record.idealR2 =
        Narrow(SecondOrderOtherPart(record.idealC, record.cutoffHz));
    record.idealR1 = Narrow(double{record.idealR2} / kTwo);
    record.idealR3 = record.idealR2;
  }
  RoundParts(3);
}

void DesignThirdOrder() {
  if (PassAbandoned()) return;
  ShowComputingNotice();
  DesignRecord& record = Design();
  record.idealR1 = BaseResistanceOhms();
  record.idealC =
      Narrow(kThirdOrderNumerator / (double{record.idealR1} * record.cutoffHz));
  record.idealR4 =
      Narrow(SquareRootOfTwo() /
             ((double{record.idealC} * record.cutoffHz) * kThirdOrderR4Factor));
  record.idealR2 = record.idealR1;
  record.idealR3 = Narrow(double{record.idealR4} / kTwo);
  record.idealR5 = record.idealR4;
  RoundParts(5);
}

}  // namespace kelvanor
