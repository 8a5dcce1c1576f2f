#pragma once

#include <array>
#include <optional>

#include "analysis/circuit_parts.h"
#include "analysis/op_amp_model.h"
#include "analysis/polynomial.h"

namespace kelvanor {

// One stage of a circuit in the normalised frequency p = s / referenceRadPerS:
//   H(p) = numeratorGain p^numeratorPower / denominator(p),
// with denominator(0) = 1 and a positive leading coefficient.
struct Stage {
  double numeratorGain = 1;
  int numeratorPower = 0;
  Polynomial denominator;
};

// The transfer function of one of the circuits from its own node equations:
// the first-order section (C in series, R to ground, follower), the
// unity-gain Sallen-Key section (Ca and Cb in series, Rf from the node
// between them to the output, Rg to ground, follower), or both in cascade.
// Each stage drives the next from an output without resistance, so the
// whole is the product of the stages.
struct TransferFunction {
  // 1 / (R1 C1): the frequencies the stages work at lie near it, which keeps
  // every normalised coefficient near 1 whatever the cutoff.
  double referenceRadPerS = 1;
  std::array<Stage, 2> stages{};
  int stageCount = 0;
};

// `parts` as CheckParts passes them; `opAmp` nothing for ideal op-amps.
// Nothing when a coefficient does not come out a positive finite number
// (parts too far apart for doubles).
std::optional<TransferFunction> CircuitTransferFunction(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp);

// The whole circuit as one fraction, N(p) = gain p^power and D(p).
struct WholeFraction {
  double numeratorGain = 1;
  int numeratorPower = 0;
  Polynomial denominator;
};
WholeFraction Whole(const TransferFunction& transfer);

// The frequencies at which |H| crosses 1/sqrt(2) (-3 dB against the unity
// gain of the followers), in hertz. The lower edge is the first crossing
// upwards, the frequency ngspice's `.meas ... rise=1` finds; the upper edge
// is the last crossing downwards and exists only where the gain falls again
// (op-amp poles). Both missing: the gain never reaches -3 dB.
struct PassbandEdges {
  std::optional<double> lowerHz;
  std::optional<double> upperHz;
};
PassbandEdges MinusThreeDbEdges(const TransferFunction& transfer);

}  // namespace kelvanor
