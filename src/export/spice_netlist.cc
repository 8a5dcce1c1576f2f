#include "export/spice_netlist.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <span>
#include <string_view>

#include "analysis/circuit_response.h"
#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

// A resistor or capacitor between two nodes.
struct TwoTerminalPart {
  int index;  // as in PartValue
  std::string_view from;
  std::string_view to;
};
// An op-amp follower: inputs, output; its feedback resistor is a part.
struct OpAmpStage {
  std::string_view name;
  std::string_view plus;
  std::string_view minus;
  std::string_view output;
};
struct Netlist {
  std::string_view title;
  std::string_view input;
  std::string_view output;
  std::span<const TwoTerminalPart> parts;
  std::span<const OpAmpStage> opAmps;
};

constexpr int kC1 = kFirstCapacitorIndex;

constexpr std::array<TwoTerminalPart, 3> kFirstOrderParts = {{
    {kC1, "Vin", "plus"},
    {0, "plus", "0"},
    {1, "Vout", "minus"},
}};
constexpr std::array<OpAmpStage, 1> kFirstOrderOpAmps = {{
    {"XIC1", "plus", "minus", "Vout"},
}};

constexpr std::array<TwoTerminalPart, 5> kSecondOrderParts = {{
    {kC1, "Vin", "mid"},
    {kC1 + 1, "mid", "plus"},
    {0, "mid", "Vout"},
    {1, "plus", "0"},
    {2, "Vout", "minus"},
}};
constexpr std::array<OpAmpStage, 1> kSecondOrderOpAmps = {{
    {"XIC1", "plus", "minus", "Vout"},
}};

constexpr std::array<TwoTerminalPart, 8> kThirdOrderParts = {{
    {kC1, "in", "plus1"},
    {0, "plus1", "0"},
    {1, "out1", "minus1"},
    {kC1 + 1, "out1", "mid"},
    {kC1 + 2, "mid", "plus2"},
    {2, "mid", "out"},
    {3, "plus2", "0"},
    {4, "out", "minus2"},
}};
constexpr std::array<OpAmpStage, 2> kThirdOrderOpAmps = {{
    {"XIC1", "plus1", "minus1", "out1"},
    {"XIC2", "plus2", "minus2", "out"},
}};

Netlist NetlistOf(int order) {
  switch (order) {
    case 1:
      return {"kelvanor first-order high-pass filter", "Vin", "Vout",
              kFirstOrderParts, kFirstOrderOpAmps};
    case 2:
      return {"kelvanor second-order high-pass filter", "Vin", "Vout",
              kSecondOrderParts, kSecondOrderOpAmps};
    default:
      return {"kelvanor third-order high-pass filter", "in", "out",
              kThirdOrderParts, kThirdOrderOpAmps};
  }
}

std::string OpAmpSubcircuit(const std::optional<SinglePoleOpAmp>& opAmp) {
  std::string text = ".subckt OPAMP inp inn vpos vneg out\n";
  if (!opAmp) {
    text +=
        "* Ideal: a gain of 1e9, no pole; the supply pins carry nothing.\n"
        "EOUT out 0 inp inn 1G\n";
  } else {
    // gm = 1 S into R = A0 gives A0; C sets the pole at fp = GBW / A0.
    const double a0 = opAmp->openLoopGain;
    const double poleHz = opAmp->gainBandwidthHz / a0;
    const double farads = 1 / (2 * std::numbers::pi * poleHz * a0);
    text += "* One pole: A(s) = A0 / (1 + s / (2 pi fp)), A0 = " +
            ShortestText(a0) + ", fp = GBW / A0 = " + SpiceNumber(poleHz) +
            "Hz, GBW = " + SpiceNumber(opAmp->gainBandwidthHz) +
            "Hz;\n* the supply pins carry nothing.\n"
            "GIN 0 pole inp inn 1\n"
            "RPOLE pole 0 " +
            SpiceNumber(a0) + "\nCPOLE pole 0 " + SpiceNumber(farads) +
            "\nEOUT out 0 pole 0 1\n";
  }
  return text + ".ends OPAMP\n";
}

// The -3 dB level against the followers' unity gain, in each simulator's
// form of an AC magnitude: before the node's name and after it.
struct MinusThreeDbLevel {
  std::string_view before;
  std::string_view after;
};
constexpr MinusThreeDbLevel kNgspiceLevel = {"vdb(", ")=-3.01029996"};
constexpr MinusThreeDbLevel kLtspiceLevel = {"mag(V(", "))=0.707106781"};

// One measurement: `name` where the output first rises through -3 dB, or
// last falls through it.
std::string MinusThreeDbMeasure(std::string_view command, std::string_view name,
                                std::string_view node,
                                std::string_view crossing,
                                SpiceDialect dialect) {
  const MinusThreeDbLevel& level =
      dialect == SpiceDialect::kNgspice ? kNgspiceLevel : kLtspiceLevel;
  return std::string(command) + " ac " + std::string(name) + " when " +
         std::string(level.before) + std::string(node) +
         std::string(level.after) + " " + std::string(crossing) + "\n";
}

// The sweep and the measurements of the output `node` at the edges the
// analysis finds; an edge it does not find gets a comment instead, so that
// the simulator is never asked for a crossing that is not there.
std::string Analysis(std::string_view node, const std::string& sweep,
                     const PassbandEdges& edges, SpiceDialect dialect) {
  const bool ngspice = dialect == SpiceDialect::kNgspice;
  const std::string_view command = ngspice ? "meas" : ".meas";
  const std::string save = "save V(" + std::string(node) + ")\n";
  std::string text =
      ngspice ? "* The sweep and the -3 dB points, in ngspice's control "
                "language.\n.control\n" +
                    save + sweep + "\n"
              : "* The sweep and the -3 dB points, in LTspice's forms.\n." +
                    save + "." + sweep + "\n";
  text += edges.lowerHz
              ? MinusThreeDbMeasure(command, "f3db", node, "rise=1", dialect)
              : "* No f3db: the gain never reaches -3 dB.\n";
  if (edges.lowerHz && edges.upperHz) {
    text +=
        MinusThreeDbMeasure(command, "upper_f3db", node, "fall=last", dialect);
  }
  // Without quit, ngspice in batch mode would go on to the netlist's own
  // analyses, find none and end with status 1.
  if (ngspice) text += "quit\n.endc\n";
  return text;
}

}  // namespace

std::string SpiceNumber(double value, int significantDigits) {
  static constexpr std::array<std::string_view, 10> kSuffixes = {
      "f", "p", "n", "u", "m", "", "k", "Meg", "G", "T"};
  if (value == 0) return "0";
  const EngineeringForm form = ToEngineering(value, significantDigits, -5, 4);
  return form.mantissa + std::string(kSuffixes[form.thousands + 5]);
}

std::variant<std::string, AnalysisFault> SpiceNetlist(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    SpiceDialect dialect) {
  // The sweep reaches two decades either side of what it measures.
  const auto ideal = AnalyseCircuit(parts, std::nullopt, "chosen");
  if (const auto* fault = std::get_if<AnalysisFault>(&ideal)) return *fault;
  const auto simulated = AnalyseCircuit(parts, opAmp, "chosen");
  if (const auto* fault = std::get_if<AnalysisFault>(&simulated)) {
    return *fault;
  }
  const double f3dbHz = *std::get<CircuitResponse>(ideal).Edges().lowerHz;
  const double topHz =
      opAmp ? std::max(f3dbHz, opAmp->gainBandwidthHz) : f3dbHz;

  const Netlist netlist = NetlistOf(parts.order);
  std::string text = std::string(netlist.title) + "\n";
  text += "* Parts and terminals as the schematic draws them.\n";
  text += "VSIG " + std::string(netlist.input) + " 0 DC 0 AC 1\n";
  text += "VPOS Vcc 0 15\nVNEG Vee 0 -15\n";
  for (const TwoTerminalPart& part : netlist.parts) {
    text += PartName(part.index) + " " + std::string(part.from) + " " +
            std::string(part.to) + " " +
            SpiceNumber(PartValue(parts, part.index)) + "\n";
  }
  for (const OpAmpStage& stage : netlist.opAmps) {
    text += std::string(stage.name) + " " + std::string(stage.plus) + " " +
            std::string(stage.minus) + " Vcc Vee " + std::string(stage.output) +
            " OPAMP\n";
  }
  text += OpAmpSubcircuit(opAmp);
  const std::string sweep = "ac dec 1000 " + SpiceNumber(f3dbHz / 100, 3) +
                            " " + SpiceNumber(topHz * 100, 3);
  text += Analysis(netlist.output, sweep,
                   std::get<CircuitResponse>(simulated).Edges(), dialect);
  return text + ".end\n";
}

}  // namespace kelvanor
