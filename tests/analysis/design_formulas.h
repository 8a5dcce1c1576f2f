#pragma once

#include "analysis/circuit_parts.h"

namespace kelvanor::testing {

// The ideal parts of the designs from their formulas, in single precision
// as the designs compute them: base resistance 1750 ohms, 0.159 for
// 1 / (2 pi), the 5 pF floor of the first and second order.
enum class Formula {
  kFirstOrder,
  kSecondOrder,
  // R3 = R1 / 2, R4 = R5 = 2 R1, C = 0.159 / (R1 fc) with the 5 pF floor.
  kThirdOrderMended,
  // The constants 0.48972195 and 2.041975 of the shipped third order.
  kThirdOrderShipped,
};
CircuitParts IdealParts(Formula formula, double cutoffHz);

// Each resistor to the nearest value of E96 (1 %), E24 (5 %) or E12 (10 %),
// each capacitor to the nearest of E12, nearest by ratio.
CircuitParts RoundedToSeries(const CircuitParts& ideal, int tolerancePercent);

}  // namespace kelvanor::testing
