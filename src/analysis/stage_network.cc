#include "analysis/stage_network.h"

#include <numbers>

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A resistor or capacitor of SectionParts between two nodes.
struct NetworkPart {
  bool resistor;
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
  return {StageNode::kGround, StageNode::kGround};
}

StageNetwork::StageNetwork(const SectionParts& parts,
                           double inputCapacitanceFarads, double frequencyHz)
    : StageNetwork(parts, inputCapacitanceFarads,
                   std::complex<double>(0, kTwoPi * frequencyHz)) {}

StageNetwork::StageNetwork(const SectionParts& parts,
                           double inputCapacitanceFarads,
                           std::complex<double> s) {
  // Nodal admittances over the unknowns, and what the input and the output
  // drive into each unknown per volt.
  std::array<std::array<std::complex<double>, 2>, 2> y{};
  std::array<std::complex<double>, 2> byInput{}, byOutput{};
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
  add(StageNode::kPlus, StageNode::kGround, s * inputCapacitanceFarads);
  // A first-order section has no middle node: its equation stands alone.
  if (!IsSecondOrder(parts.kind)) y[0][0] = 1;

  const std::complex<double> det = y[0][0] * y[1][1] - y[0][1] * y[1][0];
  inverse_ = {
      {{y[1][1] / det, -y[0][1] / det}, {-y[1][0] / det, y[0][0] / det}}};
  fromInput_ = inverse_[1][0] * byInput[0] + inverse_[1][1] * byInput[1];
  fromOutput_ = inverse_[1][0] * byOutput[0] + inverse_[1][1] * byOutput[1];
}

std::complex<double> StageNetwork::PerAmpereInto(StageNode node) const {
  const auto unknown = Unknown(node);
  return unknown ? inverse_[1][*unknown] : 0.0;
}

std::complex<double> FollowerGain(const std::optional<SinglePoleOpAmp>& gain,
                                  double frequencyHz) {
  return FollowerGainAt(gain, std::complex<double>(0, kTwoPi * frequencyHz));
}

std::complex<double> FollowerGainAt(const std::optional<SinglePoleOpAmp>& gain,
                                    std::complex<double> s) {
  if (!gain) return 1;
  const double poleRadPerS =
      kTwoPi * gain->gainBandwidthHz / gain->openLoopGain;
  const std::complex<double> a = gain->openLoopGain / (1.0 + s / poleRadPerS);
  return a / (1.0 + a);
}

StageTransfer StageTransferOf(const StageNetwork& network,
                              std::complex<double> followerGain) {
  const std::complex<double> series =
      followerGain / (1.0 - followerGain * network.FromOutput());
  return {series * network.FromInput(), series};
}

std::complex<double> StageGain(const SectionParts& parts,
                               const StageOpAmp& opAmp, double frequencyHz) {
  return StageGainAt(parts, opAmp,
                     std::complex<double>(0, kTwoPi * frequencyHz));
}

std::complex<double> StageGainAt(const SectionParts& parts,
                                 const StageOpAmp& opAmp,
                                 std::complex<double> s) {
  const StageNetwork network(parts, InputCapacitanceFarads(opAmp.gain), s);
  return StageTransferOf(network, FollowerGainAt(opAmp.gain, s)).stage;
}

}  // namespace kelvanor
