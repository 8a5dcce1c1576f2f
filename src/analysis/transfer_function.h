#pragma once

#include <optional>
#include <vector>

#include "analysis/circuit_parts.h"
#include "analysis/op_amp_model.h"
#include "analysis/polynomial.h"
#include "analysis/section_parts.h"

namespace kelvanor {

// One stage of a circuit in the normalised frequency p = s / referenceRadPerS:
//   H(p) = numeratorGain p^numeratorPower / denominator(p),
// with denominator(0) = 1 and a positive leading coefficient.
struct Stage {
  double numeratorGain = 1;
  int numeratorPower = 0;
  Polynomial denominator;
};

// The transfer function of a cascade from its sections' own node equations
// (the SectionKind comments draw them), one stage per section with its
// follower. Each stage drives the next from an output without resistance,
// so the whole is the product of the stages.
struct TransferFunction {
  // 1 / (R C) of the first section's first resistor and capacitor: the
  // frequencies the stages work at lie near it, which keeps every
  // normalised coefficient near 1 whatever the cutoff.
  double referenceRadPerS = 1;
  std::vector<Stage> stages;
};

// `parts` as CheckCascade passes them; `opAmp` nothing for ideal op-amps.
// Nothing when a coefficient does not come out a positive finite number
// (parts too far apart for doubles).
std::optional<TransferFunction> CascadeTransferFunction(
    const CascadeParts& parts, const std::optional<SinglePoleOpAmp>& opAmp);

// The same for one of the three circuits, as CheckParts passes them.
std::optional<TransferFunction> CircuitTransferFunction(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp);

// The whole circuit as one fraction, N(p) = gain p^power and D(p).
struct WholeFraction {
  double numeratorGain = 1;
  int numeratorPower = 0;
  Polynomial denominator;
};
WholeFraction Whole(const TransferFunction& transfer);

// The frequencies at which |H| crosses a level against the unity gain of
// the followers, in hertz. The lower edge is the first crossing, where the
// gain starts below the level at low frequencies (a high-pass), the
// frequency ngspice's `.meas ... rise=1` finds; the upper edge is the last
// crossing, where the gain ends below the level (a low-pass, or a high-pass
// with op-amp poles). Both missing: the gain never reaches the level.
// Crossings in between (a ripple band's dips) are not edges.
struct PassbandEdges {
  std::optional<double> lowerHz;
  std::optional<double> upperHz;
};
// The level as the power ratio 1 / |H|^2 it stands for: 2 for -3 dB, 1 for
// the unity gain itself; a positive finite number.
PassbandEdges EdgesAtPowerRatio(const TransferFunction& transfer,
                                double powerRatio);
// The edge at `powerRatio` on one side, the lower edge for `highPass` and
// the upper one otherwise, as EdgesAtPowerRatio finds it (within the
// root's conditioning: a few 1e-12 relative over tenth orders), searched
// for from `nearHz`, a positive frequency near it such as the same edge of
// a board's nominal parts. Where the guess is near (within a few tens of
// percent), a high order's search costs a fraction of the whole search's
// (a low order's about the same); where it is not, or roots there cannot
// be told apart, the whole search. Nothing where EdgesAtPowerRatio has no
// such edge.
std::optional<double> EdgeAtPowerRatioNear(const TransferFunction& transfer,
                                           double powerRatio, bool highPass,
                                           double nearHz);
// At 1/sqrt(2), -3 dB.
inline constexpr double kMinusThreeDbPowerRatio = 2;
PassbandEdges MinusThreeDbEdges(const TransferFunction& transfer);

}  // namespace kelvanor
