/*
 * Writes a filter circuit as a SPICE netlist that a simulator can run and measure. SpiceNetlist
 * takes its wiring from the fixed tables below, while CascadeSpiceNetlist builds it section by
 * section with SectionLines. Both analyse the circuit first, with ideal op-amps to place the sweep
 * and with the requested op-amp to learn which level crossings exist, and return a fault if that
 * fails. The text then grows in order: title, sources, parts, op-amp subcircuit, analysis and
 * measurements, and the closing .end.
 */
#include "export/spice_netlist.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/circuit_response.h"
#include "analysis/engineering_text.h"
#include "analysis/step_response.h"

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
// Holds only views and spans. NetlistOf points them at string literals and the constant tables, so
// a Netlist can be returned and copied freely.
struct Netlist {
  std::string_view title;
  std::string_view input;
  std::string_view output;
  std::span<const TwoTerminalPart> parts;
  std::span<const OpAmpStage> opAmps;
};

constexpr int kC1 = kFirstCapacitorIndex;

// Part indexes count resistors from 0 and capacitors from kC1, so 0 is R1. The capacitor in series
// with the input and R1 to ground make the high-pass; R2 closes the op-amp's feedback. Node 0 is
// SPICE's ground.
constexpr std::array<TwoTerminalPart, 3> kFirstOrderParts = {{
    {kC1, "Vin", "plus"},
    {0, "plus", "0"},
    {1, "Vout", "minus"},
}};
constexpr std::array<OpAmpStage, 1> kFirstOrderOpAmps = {{
    {"XIC1", "plus", "minus", "Vout"},
}};

// Two capacitors in series meet at `mid`, and R1 returns from there to the output instead of to
// ground. That feedback around the follower sets the Q of the pair.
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

// The first-order circuit drives the second-order one through `out1`. Nodes that both stages have
// carry a 1 or 2, since two nodes of the same name would be one node to the simulator.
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

// Any order other than 1 or 2 gets the third-order circuit.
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

// SPICE matches subcircuit pins by position, so the op-amp lines that call OPAMP must list plus,
// minus, positive supply, negative supply and output in this order.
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
    // A0 cancels out, leaving C = 1 / (2 pi GBW). With A0 = 1e5 and GBW = 1 MHz the pole lies at
    // 10 Hz and C is about 159 nF. EOUT copies the pole's voltage at a gain of 1, so the load on
    // the output cannot shift the pole.
    const double farads = 1 / (2 * std::numbers::pi * poleHz * a0);
    text += "* One pole: A(s) = A0 / (1 + s / (2 pi fp)), A0 = " +
            ShortestText(a0) + ", fp = GBW / A0 = " + SpiceNumber(poleHz) +
            "Hz, GBW = " + SpiceNumber(opAmp->gainBandwidthHz) +
            "Hz;\n* the supply pins carry nothing.\n"
            "GIN 0 pole inp inn 1\n"
            "RPOLE pole 0 " +
            SpiceNumber(a0) + "\nCPOLE pole 0 " + SpiceNumber(farads) +
            "\nEOUT out 0 pole 0 1\n";
    if (opAmp->inputCapacitanceFarads > 0) {
      text += "* The common-mode input capacitance.\nCIN inp 0 " +
              SpiceNumber(opAmp->inputCapacitanceFarads) + "\n";
    }
  }
  return text + ".ends OPAMP\n";
}

// One AC measurement: where the output crosses a level, given in decibels
// for ngspice's vdb() and as a ratio for LTspice's mag().
struct LevelCrossing {
  std::string name;      // "f3db"
  std::string crossing;  // "rise=1", "fall=last"
  std::string decibels;
  std::string magnitude;
};

// Both texts state the same level, half the power: 20 log10(0.707106781) = -3.0103. They must
// change together, or the two dialects would measure different frequencies.
LevelCrossing MinusThreeDb(std::string name, std::string crossing) {
  return {std::move(name), std::move(crossing), "-3.01029996", "0.707106781"};
}

// The ngspice form has no leading dot because it stands inside the control block as a command; the
// LTspice form is a netlist directive and needs one.
std::string LevelMeasure(const LevelCrossing& level, std::string_view node,
                         SpiceDialect dialect) {
  const std::string at = dialect == SpiceDialect::kNgspice
                             ? "meas ac " + level.name + " when vdb(" +
                                   std::string(node) + ")=" + level.decibels
                             : ".meas ac " + level.name + " when mag(V(" +
                                   std::string(node) + "))=" + level.magnitude;
  return at + " " + level.crossing + "\n";
}

// The AC sweep from a hundredth of `f3dbHz` to a hundred times it (and the
// op-amp's gain-bandwidth), 1000 points a decade, and the measurements of
// the output `node`, in the dialect's forms: for ngspice a control block
// (its .meas lines on vdb() warn "can't parse 'vd'" for the vector they
// save) that quits, since in batch mode ngspice would go on to the
// netlist's own analyses, find none and end with status 1.
std::string AcAnalysis(double f3dbHz,
                       const std::optional<SinglePoleOpAmp>& opAmp,
                       std::string_view node,
                       const std::vector<LevelCrossing>& levels,
                       SpiceDialect dialect) {
  // The op-amp's own roll-off lies near its gain-bandwidth, which can be far above the filter's
  // edge. For an edge at 1 kHz and a gain-bandwidth of 10 MHz the sweep runs from 10 Hz to 1 GHz;
  // stopping at 100 kHz would miss the upper crossing.
  const double topHz =
      opAmp ? std::max(f3dbHz, opAmp->gainBandwidthHz) : f3dbHz;
  const std::string sweep = "ac dec 1000 " + SpiceNumber(f3dbHz / 100, 3) +
                            " " + SpiceNumber(topHz * 100, 3) + "\n";
  // Keeps only the output's vector, which is all that the measurements read, out of a sweep of
  // many thousand points.
  const std::string save = "save V(" + std::string(node) + ")\n";
  const bool ngspice = dialect == SpiceDialect::kNgspice;
  std::string text =
      ngspice ? "* The sweep and the measurements, in ngspice's control "
                "language.\n.control\n" +
                    save + sweep
              : "* The sweep and the measurements, in LTspice's forms.\n." +
                    save + "." + sweep;
  for (const LevelCrossing& level : levels) {
    text += LevelMeasure(level, node, dialect);
  }
  if (ngspice) text += "quit\n.endc\n";
  return text;
}

// The source must come as SPICE text for what follows its two nodes. Vcc and Vee exist because the
// op-amp lines name them; the subcircuit draws nothing from them, so 15 V has no effect on the
// result.
std::string SupplyAndSource(std::string_view input, std::string_view source) {
  return "VSIG " + std::string(input) + " 0 " + std::string(source) +
         "\nVPOS Vcc 0 15\nVNEG Vee 0 -15\n";
}

// Joins the fields with single blanks. Callers pass views of temporary strings, which live until
// the call's full expression ends; the returned line owns its text.
std::string Line(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (std::string_view field : fields) {
    line += (line.empty() ? "" : " ") + std::string(field);
  }
  return line + "\n";
}

// One section's parts and op-amp between `in` and `out`, its own nodes
// numbered `n`.
std::string SectionLines(const SectionParts& section,
                         const SectionPartNames& names, std::string_view in,
                         std::string_view out, const std::string& n) {
  const std::string plus = "plus" + n;
  const std::string minus = "minus" + n;
  const std::string mid = "mid" + n;
  const auto& r = section.resistorsOhms;
  const auto& c = section.capacitorsFarads;
  std::string text;
  switch (section.kind) {
    // The low-pass sections are the high-pass ones with resistors and capacitors exchanged, and
    // the part arrays are read from the input side onward.
    case SectionKind::kFirstOrderHighPass:
      text += Line({names.capacitors[0], in, plus, SpiceNumber(c[0])});
      text += Line({names.resistors[0], plus, "0", SpiceNumber(r[0])});
      break;
    case SectionKind::kFirstOrderLowPass:
      text += Line({names.resistors[0], in, plus, SpiceNumber(r[0])});
      text += Line({names.capacitors[0], plus, "0", SpiceNumber(c[0])});
      break;
    case SectionKind::kSallenKeyHighPass:
      text += Line({names.capacitors[0], in, mid, SpiceNumber(c[0])});
      text += Line({names.capacitors[1], mid, plus, SpiceNumber(c[1])});
      // The first resistor goes back to `out`, not to ground; in the low-pass below, the first
      // capacitor does. Swapping the two parts of a kind would change the response wherever their
      // values differ.
      text += Line({names.resistors[0], mid, out, SpiceNumber(r[0])});
      text += Line({names.resistors[1], plus, "0", SpiceNumber(r[1])});
      break;
    case SectionKind::kSallenKeyLowPass:
      text += Line({names.resistors[0], in, mid, SpiceNumber(r[0])});
      text += Line({names.resistors[1], mid, plus, SpiceNumber(r[1])});
      text += Line({names.capacitors[0], mid, out, SpiceNumber(c[0])});
      text += Line({names.capacitors[1], plus, "0", SpiceNumber(c[1])});
      break;
  }
  // Output tied to the inverting input makes a follower. The subcircuit's inverting input draws no
  // current, so this resistor drops no voltage and its value leaves the simulated response alone.
  text += Line({names.feedback, out, minus, SpiceNumber(section.feedbackOhms)});
  text += Line({"X" + names.opAmp, plus, minus, "Vcc", "Vee", out, "OPAMP"});
  return text;
}

}  // namespace

std::string SpiceNumber(double value, int significantDigits) {
  // SPICE ignores case, so M would be read as milli; mega has to be written Meg. Entry 5 is the
  // empty suffix, which is why the power of a thousand is offset by 5: 9.1e-8 has the power -3 and
  // takes entry 2, n.
  static constexpr std::array<std::string_view, 10> kSuffixes = {
      "f", "p", "n", "u", "m", "", "k", "Meg", "G", "T"};
  if (value == 0) return "0";
  // Beyond the suffixes the exponent is written: 1e+300, not 289 digits
  // and T.
  const int thousands =
      ToEngineering(value, significantDigits, INT_MIN / 3, INT_MAX / 3)
          .thousands;
  if (thousands < -5 || thousands > 4) {
    return ExponentText(value, significantDigits);
  }
  const EngineeringForm form = ToEngineering(value, significantDigits, -5, 4);
  return form.mantissa + std::string(kSuffixes[form.thousands + 5]);
}

std::variant<std::string, AnalysisFault> SpiceNetlist(
    const CircuitParts& parts, const std::optional<SinglePoleOpAmp>& opAmp,
    SpiceDialect dialect) {
  // The sweep reaches two decades either side of what it measures.
  const auto ideal = AnalyseCircuit(parts, std::nullopt, "chosen");
  if (const auto* fault = std::get_if<AnalysisFault>(&ideal)) return *fault;
  // This second analysis only decides which edges are measured. The sweep is placed by the ideal
  // circuit, so it does not move when a slow op-amp shifts or removes the edge.
  const auto simulated = AnalyseCircuit(parts, opAmp, "chosen");
  if (const auto* fault = std::get_if<AnalysisFault>(&simulated)) {
    return *fault;
  }
  const double f3dbHz = *std::get<CircuitResponse>(ideal).Edges().lowerHz;

  const Netlist netlist = NetlistOf(parts.order);
  // SPICE takes the first line as the title whatever it says, so no part or comment may be written
  // above it.
  std::string text = std::string(netlist.title) + "\n";
  text += "* Parts and terminals as the schematic draws them.\n";
  // An AC amplitude of 1 makes the output voltage equal to the gain, so the levels can be compared
  // with it directly.
  text += SupplyAndSource(netlist.input, "DC 0 AC 1");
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
  // An edge the analysis does not find is not measured, so that the
  // simulator is never asked for a crossing that is not there.
  const PassbandEdges edges = std::get<CircuitResponse>(simulated).Edges();
  std::vector<LevelCrossing> levels;
  if (edges.lowerHz) {
    levels.push_back(MinusThreeDb("f3db", "rise=1"));
    // The ideal high-pass has no upper limit; this edge appears when the op-amp's roll-off brings
    // the gain back down. The last fall is taken, since it closes the passband.
    if (edges.upperHz)
      levels.push_back(MinusThreeDb("upper_f3db", "fall=last"));
  } else {
    text += "* No f3db: the gain never reaches -3 dB.\n";
  }
  text += AcAnalysis(f3dbHz, opAmp, netlist.output, levels, dialect);
  return text + ".end\n";
}

std::variant<std::string, AnalysisFault> CascadeSpiceNetlist(
    const CascadeNetlistRequest& request) {
  const CascadeParts& parts = request.parts;
  const auto ideal = AnalyseCascade(parts, std::nullopt, "chosen");
  if (const auto* fault = std::get_if<AnalysisFault>(&ideal)) return *fault;
  // The circuit the netlist holds, its op-amps included.
  const auto simulated =
      request.opAmp ? AnalyseCascade(parts, request.opAmp, "chosen") : ideal;
  if (const auto* fault = std::get_if<AnalysisFault>(&simulated)) {
    return *fault;
  }
  const double ratio = request.cutoffPowerRatio;
  // Written as a negation so that NaN, which fails every comparison, is refused along with zero
  // and negative ratios.
  if (!(ratio > 0) || !std::isfinite(ratio)) {
    return AnalysisFault{
        "the gain that defines the cutoff is not a positive finite number"};
  }
  const auto& response = std::get<CircuitResponse>(ideal);
  // The first section's kind speaks for the whole cascade, so there must be at least one section
  // and all must be of the same sort.
  const bool highPass = IsHighPass(parts.front().kind);
  const auto f3db =
      highPass ? response.Edges().lowerHz : response.Edges().upperHz;
  // The step response is required for an AC netlist too: if either it or the edge is missing, no
  // text is written.
  const auto step = StepResponseOf(response.Transfer());
  if (!f3db || !step) {
    return AnalysisFault{"the response of the chosen parts cannot be computed"};
  }

  std::string text = request.title + "\n";
  text += "* Parts and terminals as the schematic draws them.\n";
  // The ramp takes a ten-thousandth of the cutoff's period, 100 ns at 1 kHz, short enough to act
  // as a step on the filter's time scale while giving the simulator a finite slope.
  const double riseS = 1e-4 / *f3db;
  text += SupplyAndSource("in", request.step
                                    ? "PWL(0 0 " + SpiceNumber(riseS, 3) + " 1)"
                                    : std::string("AC 1"));
  const std::vector<SectionPartNames> names = PartNames(parts);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Sections are chained by node name: three of them run in, out1, out2, out. The last output is
    // plain `out` because the measurements below read that node.
    const std::string n = std::to_string(i + 1);
    const std::string in = i == 0 ? "in" : "out" + std::to_string(i);
    const std::string out = i + 1 == parts.size() ? "out" : "out" + n;
    text += SectionLines(parts[i], names[i], in, out, n);
  }
  text += OpAmpSubcircuit(request.opAmp);
  if (request.step) {
    // The run lasts as long as the computed step response. A 20 ms run gets 1 us for both the
    // print step and the largest time step, so the simulator cannot stride over the extreme it is
    // to find.
    const double durationS = step->timesS.back();
    text +=
        "* The step: its " + std::string(highPass ? "trough" : "peak") + ".\n";
    text += ".tran " + SpiceNumber(durationS / 20000, 3) + " " +
            SpiceNumber(durationS, 3) + " 0 " +
            SpiceNumber(durationS / 20000, 3) + "\n";
    // A high-pass output jumps with the step and then decays, so its overshoot lies below the
    // final 0 V and is a minimum; a low-pass rises and overshoots upwards.
    text += highPass ? ".meas tran trough min V(out)\n"
                     : ".meas tran peak max V(out)\n";
    // The step netlist ends here: its directives are the same for both dialects, and the level
    // measurements below belong to the AC sweep alone.
    return text + ".end\n";
  }
  // As in SpiceNetlist, an edge the analysis does not find in the circuit
  // (an op-amp too slow for the filter leaves no passband) is not measured.
  const CircuitResponse& circuit = std::get<CircuitResponse>(simulated);
  const auto edgeOf = [highPass](const PassbandEdges& edges) {
    return highPass ? edges.lowerHz : edges.upperHz;
  };
  const std::string crossing = highPass ? "rise=1" : "fall=last";
  std::vector<LevelCrossing> levels;
  if (edgeOf(circuit.Edges())) {
    levels.push_back(MinusThreeDb("f3db", crossing));
    if (request.opAmp && highPass) {
      levels.push_back(MinusThreeDb("upper_f3db", "fall=last"));
    }
  } else {
    text += "* No f3db: the gain never reaches -3 dB.\n";
  }
  // A cutoff defined at its own level is measured there too.
  if (ratio != kMinusThreeDbPowerRatio) {
    // The ratio says how many times the power has fallen: 4 gives -6.02 dB, or a magnitude of 1 /
    // sqrt(4) = 0.5. Subtracting from 0.0 instead of negating keeps a ratio of 1 from giving a
    // negative zero.
    const double decibels = 0.0 - 10 * std::log10(ratio);
    if (edgeOf(EdgesAtPowerRatio(circuit.Transfer(), ratio))) {
      levels.push_back({"cutoff", crossing, SpiceNumber(decibels, 9),
                        SpiceNumber(1 / std::sqrt(ratio), 9)});
    } else {
      text += "* No cutoff: the gain never reaches " + FixedText(decibels, 2) +
              " dB.\n";
    }
  }
  // The sweep is placed by the ideal edge, not by the cutoff at its own level.
  text += AcAnalysis(*f3db, request.opAmp, "out", levels, request.dialect);
  return text + ".end\n";
}

}  // namespace kelvanor
