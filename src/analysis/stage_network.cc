/*
 * Solves a section's RC network for the voltage at the follower's non-inverting input, then closes
 * the loop around the follower. A table per section kind says which nodes the parts join; the
 * StageNetwork constructor turns it into nodal equations and inverts them once for one frequency.
 * The input and output count as fixed voltages there, so their effects add up. StageTransferOf
 * afterwards ties the output back to the follower's gain.
 */
#include "analysis/stage_network.h"

#include <numbers>

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A resistor or capacitor of SectionParts between two nodes.
struct NetworkPart {
  bool resistor;
  // Index into resistorsOhms or capacitorsFarads, as `resistor` says.
  int index;
  StageNode from;
  StageNode to;
};
using KindNetwork = std::array<NetworkPart, 4>;

// The parts in the order SectionKind names them; a first-order section
// uses the first two.
constexpr KindNetwork kFirstOrderHighPass = {{
    {false, 0, StageNode::kInput, StageNode::kPlus},
    {true, 0, StageNode::kPlus, StageNode::kGround},
}};
// The two entries left out are zero-initialised: capacitors from ground to ground, which match no
// resistor lookup.
constexpr KindNetwork kFirstOrderLowPass = {{
    {true, 0, StageNode::kInput, StageNode::kPlus},
    {false, 0, StageNode::kPlus, StageNode::kGround},
}};
constexpr KindNetwork kSallenKeyHighPass = {{
    {false, 0, StageNode::kInput, StageNode::kMiddle},
    {false, 1, StageNode::kMiddle, StageNode::kPlus},
    {true, 0, StageNode::kMiddle, StageNode::kOutput},
    {true, 1, StageNode::kPlus, StageNode::kGround},
}};
constexpr KindNetwork kSallenKeyLowPass = {{
    {true, 0, StageNode::kInput, StageNode::kMiddle},
    {true, 1, StageNode::kMiddle, StageNode::kPlus},
    {false, 0, StageNode::kMiddle, StageNode::kOutput},
    {false, 1, StageNode::kPlus, StageNode::kGround},
}};

const KindNetwork& NetworkOf(SectionKind kind) {
  switch (kind) {
    case SectionKind::kFirstOrderHighPass:
      return kFirstOrderHighPass;
    case SectionKind::kFirstOrderLowPass:
      return kFirstOrderLowPass;
    case SectionKind::kSallenKeyHighPass:
      return kSallenKeyHighPass;
    case SectionKind::kSallenKeyLowPass:
      break;
  }
  return kSallenKeyLowPass;
}

int PartCount(SectionKind kind) { return IsSecondOrder(kind) ? 4 : 2; }

// The unknown voltages: the middle node (0) and the non-inverting input (1).
std::optional<int> Unknown(StageNode node) {
  if (node == StageNode::kMiddle) return 0;
  if (node == StageNode::kPlus) return 1;
  return std::nullopt;
}

}  // namespace

ResistorNodes ShapingResistorNodes(SectionKind kind, int index) {
  for (const NetworkPart& part : NetworkOf(kind)) {
    if (part.resistor && part.index == index) return {part.from, part.to};
  }
  // For a resistor the kind does not have. PerAmpereInto gives 0 for ground, so current between
  // these nodes moves nothing.
  return {StageNode::kGround, StageNode::kGround};
}

StageNetwork::StageNetwork(const SectionParts& parts,
                           double inputCapacitanceFarads, double frequencyHz) {
  const std::complex<double> s(0, kTwoPi * frequencyHz);
  // Nodal admittances over the unknowns, and what the input and the output
  // drive into each unknown per volt.
  std::array<std::array<std::complex<double>, 2>, 2> y{};
  std::array<std::complex<double>, 2> byInput{}, byOutput{};
  // Enters one part into the current balance at both its ends, skipping ends at a fixed voltage. A
  // 1000 ohm resistor from the middle node to the output adds 0.001 to y[0][0] and to byOutput[0].
  // A far end at ground is at 0 V and adds to the diagonal alone.
  const auto add = [&](StageNode from, StageNode to,
                       std::complex<double> admittance) {
    const auto a = Unknown(from), b = Unknown(to);
    for (const auto& [mine, other] : {std::pair{a, to}, std::pair{b, from}}) {
      if (!mine) continue;
      y[*mine][*mine] += admittance;
      if (const auto o = Unknown(other)) y[*mine][*o] -= admittance;
      if (other == StageNode::kInput) byInput[*mine] += admittance;
      if (other == StageNode::kOutput) byOutput[*mine] += admittance;
    }
  };
  const KindNetwork& network = NetworkOf(parts.kind);
  for (int k = 0; k < PartCount(parts.kind); ++k) {
    const NetworkPart& part = network[k];
    add(part.from, part.to,
        part.resistor ? 1.0 / parts.resistorsOhms[part.index]
                      : s * parts.capacitorsFarads[part.index]);
  }
  // The op-amp's input capacitance lies across the non-inverting input and ground, so it joins the
  // network before the inversion.
  add(StageNode::kPlus, StageNode::kGround, s * inputCapacitanceFarads);
  // A first-order section has no middle node: its equation stands alone.
  if (!IsSecondOrder(parts.kind)) y[0][0] = 1;

  // One complex division, the costly step, for the whole inverse.
  const std::complex<double> perDet =
      1.0 / (y[0][0] * y[1][1] - y[0][1] * y[1][0]);
  // For a first-order section the 1 set in y[0][0] keeps the determinant from being 0, and the
  // zero off-diagonals leave inverse_[1][1] = 1 / y[1][1].
  inverse_ = {{{y[1][1] * perDet, -y[0][1] * perDet},
               {-y[1][0] * perDet, y[0][0] * perDet}}};
  // Row 1 is the non-inverting input; the columns are the nodes the currents enter.
  fromInput_ = inverse_[1][0] * byInput[0] + inverse_[1][1] * byInput[1];
  fromOutput_ = inverse_[1][0] * byOutput[0] + inverse_[1][1] * byOutput[1];
}

std::complex<double> StageNetwork::PerAmpereInto(StageNode node) const {
  const auto unknown = Unknown(node);
  return unknown ? inverse_[1][*unknown] : 0.0;
}

std::complex<double> FollowerGain(const std::optional<SinglePoleOpAmp>& gain,
                                  double frequencyHz) {
  if (!gain) return 1;
  // A / (1 + A) with A = A0 / (1 + j f / fp), in one division.
  const double a0 = gain->openLoopGain;
  // A gain-bandwidth of 10 MHz with A0 = 100000 puts the pole at 100 Hz. At 10 MHz the result is
  // then close to 1 / (1 + j), a magnitude of about 0.707.
  const double poleHz = gain->gainBandwidthHz / a0;
  return a0 / std::complex<double>(1 + a0, frequencyHz / poleHz);
}

StageTransfer StageTransferOf(const StageNetwork& network,
                              std::complex<double> followerGain) {
  // Solves Vout = g (H_in Vin + H_out Vout + v) for Vout, v being the series voltage. No
  // first-order part touches the output, so there H_out is 0 and series is just g.
  const std::complex<double> series =
      followerGain / (1.0 - followerGain * network.FromOutput());
  return {series * network.FromInput(), series};
}

}  // namespace kelvanor
