#pragma once

#include <optional>

namespace kelvanor {

// The op-amp of the op-amp-limited analysis: one pole,
//   A(s) = A0 / (1 + s / wp),  wp = 2 pi fp,  A0 x fp = GBW,
// an input that draws no current but has its common-mode capacitance from
// the non-inverting input to ground, and an ideal output (no resistance,
// no swing limit). Wired as a follower it gives
//   Vout / V+ = g0 / (1 + s / wc),  g0 = A0 / (1 + A0),  wc = wp (1 + A0),
// a low-pass at GBW (1 + 1/A0) with a pass gain a hair under 1.
struct SinglePoleOpAmp {
  // The default is the figure the parameter screen's note gives.
  double gainBandwidthHz = 1e6;
  // A0: 100 dB, a common figure for general-purpose op-amps; with the
  // default GBW the pole lies at 10 Hz.
  double openLoopGain = 1e5;
  // In parallel with what the section puts from that input to ground; the
  // panel's NE531N has no figure, so none.
  double inputCapacitanceFarads = 0;
  bool operator==(const SinglePoleOpAmp&) const = default;
};

// What the op-amp puts from its non-inverting input to ground: none when
// it is ideal (nothing).
inline double InputCapacitanceFarads(
    const std::optional<SinglePoleOpAmp>& opAmp) {
  return opAmp ? opAmp->inputCapacitanceFarads : 0;
}

}  // namespace kelvanor
