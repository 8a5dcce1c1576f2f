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

// Two lines, one per simulator: ngspice knows vdb(), LTspice mag().
std::string MinusThreeDbMeasure(std::string_view name, std::string_view node,
                                std::string_view crossing) {
  const std::string tail = " " + std::string(crossing) + "\n";
  return ".meas ac " + std::string(name) + " when vdb(" + std::string(node) +
         ")=-3.01029996" + tail + ".meas ac " + std::string(name) +
         "_lt when mag(V(" + std::string(node) + "))=0.707106781" + tail;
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
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp) {
  // The sweep reaches two decades either side of what it measures.
  const auto ideal = AnalyseCircuit(parts, std::nullopt, "chosen");
  if (const auto* fault = std::get_if<AnalysisFault>(&ideal)) return *fault;
  if (opAmp) {
    const auto limited = AnalyseCircuit(parts, opAmp, "chosen");
    if (const auto* fault = std::get_if<AnalysisFault>(&limited)) return *fault;
  }
  const double f3dbHz = *std::get<CircuitResponse>(ideal).Edges().lowerHz;
  const double topHz =
      opAmp ? std::max(f3dbHz, opAmp->gainBandwidthHz) : f3dbHz;

  const Netlist netlist = NetlistOf(parts.order);
  std::string text = std::string(netlist.title) + "\n";
  text += "* Parts and terminals as the schematic draws them.\n";
  text += "VSIG " + std::string(netlist.input) + " 0 AC 1\n";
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
  // ngspice keeps no vector for a .meas on vdb() alone.
  text += ".save V(" + std::string(netlist.output) + ")\n";
  text += ".ac dec 1000 " + SpiceNumber(f3dbHz / 100, 3) + " " +
          SpiceNumber(topHz * 100, 3) + "\n";
  text +=
      "* -3 dB against the followers' unity gain: ngspice's form, then "
      "LTspice's.\n";
  text += MinusThreeDbMeasure("f3db", netlist.output, "rise=1");
  if (opAmp)
    text += MinusThreeDbMeasure("upper_f3db", netlist.output, "fall=last");
  return text + ".end\n";
}

}  // namespace kelvanor
