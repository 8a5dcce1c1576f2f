#pragma once

namespace kelvanor {

// The op-amp of the op-amp-limited analysis: one pole,
//   A(s) = A0 / (1 + s / wp),  wp = 2 pi fp,  A0 x fp = GBW,
// with an ideal input (no current, no offset) and an ideal output (no
// resistance, no swing limit). Wired as a follower it gives
//   Vout / V+ = g0 / (1 + s / wc),  g0 = A0 / (1 + A0),  wc = wp (1 + A0),
// a low-pass at GBW (1 + 1/A0) with a pass gain a hair under 1.
struct SinglePoleOpAmp {
  // The default is the figure the parameter screen's note gives.
  double gainBandwidthHz = 1e6;
  // A0: 100 dB, a common figure for general-purpose op-amps; with the
  // default GBW the pole lies at 10 Hz.
  double openLoopGain = 1e5;
  bool operator==(const SinglePoleOpAmp&) const = default;
};

}  // namespace kelvanor
