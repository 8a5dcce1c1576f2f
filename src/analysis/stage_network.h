#pragma once

#include <array>
#include <complex>
#include <optional>

#include "analysis/op_amp_model.h"
#include "analysis/section_parts.h"

namespace kelvanor {

// The op-amp of every stage as the stage analysis models it: its gain and
// input capacitance (none: ideal; or one pole) and its input noise
// densities.
struct StageOpAmp {
  std::optional<SinglePoleOpAmp> gain;
  double voltageNoiseVoltsPerRootHz = 0;
  // Flows out of each input, one source per input.
  double currentNoiseAmpsPerRootHz = 0;
  bool operator==(const StageOpAmp&) const = default;
};

// The nodes of a section: ground, its input (driven by the stage before,
// without resistance), its follower's output, the node between its two
// series parts (Sallen-Key only) and the follower's non-inverting input.
enum class StageNode { kGround, kInput, kOutput, kMiddle, kPlus };

// A section's RC network around its follower at one frequency, solved for
// the voltage at the non-inverting input: per volt at the input (output at
// 0), per volt at the output (input at 0), and per ampere pushed into any
// node (input and output held at 0).
class StageNetwork {
 public:
  // Parts as SectionParts holds them (positive finite values: others give
  // what IEEE arithmetic makes of them) at a positive frequency.
  StageNetwork(const SectionParts& parts, double inputCapacitanceFarads,
               double frequencyHz);

  std::complex<double> FromInput() const { return fromInput_; }
  std::complex<double> FromOutput() const { return fromOutput_; }
  // Zero for the nodes held at a fixed voltage.
  std::complex<double> PerAmpereInto(StageNode node) const;

 private:
  std::array<std::array<std::complex<double>, 2>, 2> inverse_{};
  std::complex<double> fromInput_;
  std::complex<double> fromOutput_;
};

// The two nodes of a section's resistor (index as in SectionParts).
struct ResistorNodes {
  StageNode from;
  StageNode to;
};
ResistorNodes ShapingResistorNodes(SectionKind kind, int index);

// The follower's closed-loop gain Vout / (V+ - what the inverting input's
// own sources add): 1 for an ideal op-amp, A / (1 + A) for one pole.
std::complex<double> FollowerGain(const std::optional<SinglePoleOpAmp>& gain,
                                  double frequencyHz);

// What the whole stage passes from its input to its output, and what it
// passes from a voltage in series with the follower's non-inverting input:
//   stage = g H_in / (1 - g H_out),  series = g / (1 - g H_out),
// g the follower's gain, H_in and H_out the network's. With an ideal
// op-amp and no input capacitance the stage gain is SectionGain.
struct StageTransfer {
  std::complex<double> stage;
  std::complex<double> series;
};
StageTransfer StageTransferOf(const StageNetwork& network,
                              std::complex<double> followerGain);

}  // namespace kelvanor
