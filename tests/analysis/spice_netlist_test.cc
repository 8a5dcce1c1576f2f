/*
 * Checks the SPICE text made from a circuit's parts: how numbers are written, which nodes each
 * part joins, the op-amp model, and the sweep and measurements for ngspice and LTspice. The
 * Netlist helpers unwrap the result of SpiceNetlist and report a fault as a test failure; most
 * checks then split the text with Lines and look for whole lines with HasLine. Apart from the
 * first and last lines, the order of lines is not checked. The last test calls SpiceNetlist
 * directly, because there the fault is the expected result.
 */
#include "export/spice_netlist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace kelvanor {
namespace {

TEST(SpiceNetlistTest, NumbersInSpiceSuffixes) {
  struct Case {
    double value;
    const char* text;
  };
  // SPICE suffixes ignore case and m means milli, so a million has to be written Meg. The float
  // cases must come out without the digits that widening to double brings in: 8.2e-8f is 82n, and
  // 883.333313f keeps seven digits. Outside the range from f to T the text falls back to an
  // exponent, so 1e15 is 1e+15 and not 1000T.
  const Case cases[] = {
      {1800, "1.8k"},
      {8.2e-8f, "82n"},
      {2.2e6, "2.2Meg"},
      {0.5, "500m"},
      {1e-12, "1p"},
      {47, "47"},
      {1e9, "1G"},
      {1750, "1.75k"},
      {5e-12f, "5p"},
      {3.3e-5, "33u"},
      {883.333313f, "883.3333"},
      {2e-15, "2f"},
      {1.5e13, "15T"},
      {999e12, "999T"},
      {1e15, "1e+15"},
      {1e300, "1e+300"},
      {1.5e-16, "1.5e-16"},
      {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(SpiceNumber(c.value), c.text);
  // The second argument is the number of significant digits, and trailing zeros are dropped:
  // 10.00974491 rounds to 10.0 and is written 10.
  EXPECT_EQ(SpiceNumber(10.00974491, 3), "10");
  EXPECT_EQ(SpiceNumber(1.0009745e8, 3), "100Meg");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares the whole line, so a wrong node, a wrong value or extra text at the end makes the
// search fail.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string Netlist(const CircuitParts& parts,
                    std::optional<SinglePoleOpAmp> opAmp) {
  auto result = SpiceNetlist(parts, opAmp);
  if (auto* fault = std::get_if<AnalysisFault>(&result)) {
    ADD_FAILURE() << fault->reason;
    return {};
  }
  return std::get<std::string>(result);
}

// The circuits as the schematics draw them: which part joins which nodes.
TEST(SpiceNetlistTest, EveryPartBetweenTheNodesTheDrawingShows) {
  struct Case {
    CircuitParts parts;
    std::vector<std::string> lines;
  };
  // Each case gives the order, the resistors and the capacitors, then lines that must appear. The
  // third order is a first-order stage driving a second-order one through out1, so its nodes are
  // numbered per stage and its ends are called in and out instead of Vin and Vout.
  const Case cases[] = {
      {{1, {1800, 1800}, {8.2e-8f}},
       {"kelvanor first-order high-pass filter", "VSIG Vin 0 DC 0 AC 1",
        "C1 Vin plus 82n", "R1 plus 0 1.8k", "R2 Vout minus 1.8k",
        "XIC1 plus minus Vcc Vee Vout OPAMP", "save V(Vout)"}},
      {{2, {820, 1800, 1800}, {1.2e-7f, 1.2e-7f}},
       {"kelvanor second-order high-pass filter", "C1 Vin mid 120n",
        "C2 mid plus 120n", "R1 mid Vout 820", "R2 plus 0 1.8k",
        "R3 Vout minus 1.8k", "XIC1 plus minus Vcc Vee Vout OPAMP"}},
      {{3, {1800, 1800, 820, 3300, 3300}, {8.2e-8f, 8.2e-8f, 8.2e-8f}},
       {"kelvanor third-order high-pass filter", "VSIG in 0 DC 0 AC 1",
        "C1 in plus1 82n", "R1 plus1 0 1.8k", "R2 out1 minus1 1.8k",
        "XIC1 plus1 minus1 Vcc Vee out1 OPAMP", "C2 out1 mid 82n",
        "C3 mid plus2 82n", "R3 mid out 820", "R4 plus2 0 3.3k",
        "R5 out minus2 3.3k", "XIC2 plus2 minus2 Vcc Vee out OPAMP",
        "save V(out)"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines =
        Lines(Netlist(c.parts, std::nullopt));
    // The title has to be the very first line, since SPICE never reads that line as a circuit
    // element.
    EXPECT_EQ(lines.front(), c.lines.front());
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(HasLine(lines, line)) << line;
    }
    EXPECT_TRUE(HasLine(lines, "VPOS Vcc 0 15"));
    EXPECT_TRUE(HasLine(lines, "VNEG Vee 0 -15"));
    EXPECT_EQ(lines.back(), ".end");
  }
}

// The overload above leaves the dialect to SpiceNetlist's default, which the next test expects to
// be ngspice's; this one names it.
std::string Netlist(const CircuitParts& parts,
                    std::optional<SinglePoleOpAmp> opAmp,
                    SpiceDialect dialect) {
  auto result = SpiceNetlist(parts, opAmp, dialect);
  if (auto* fault = std::get_if<AnalysisFault>(&result)) {
    ADD_FAILURE() << fault->reason;
    return {};
  }
  return std::get<std::string>(result);
}

// The sweep and the measurements, in each simulator's own forms: ngspice's
// control language, LTspice's .ac and .meas on mag().
TEST(SpiceNetlistTest, OpAmpSubcircuitAndMeasurements) {
  const CircuitParts parts{1, {1750, 1750}, {9.0857142e-8}};
  const std::vector<std::string> ideal = Lines(Netlist(parts, std::nullopt));
  EXPECT_TRUE(HasLine(ideal, ".subckt OPAMP inp inn vpos vneg out"));
  EXPECT_TRUE(HasLine(ideal, "EOUT out 0 inp inn 1G"));
  EXPECT_TRUE(HasLine(ideal, ".control"));
  EXPECT_TRUE(HasLine(ideal, "ac dec 1000 10 100k"));
  EXPECT_TRUE(HasLine(ideal, "meas ac f3db when vdb(Vout)=-3.01029996 rise=1"));
  EXPECT_TRUE(HasLine(ideal, "quit"));
  EXPECT_TRUE(HasLine(ideal, ".endc"));
  // LTspice's dot commands must not appear in ngspice's text, and with the ideal op-amp this
  // high-pass has no upper edge to measure.
  for (const std::string& line : ideal) {
    EXPECT_FALSE(line.starts_with(".meas") || line.starts_with(".ac") ||
                 line.find("upper_f3db") != std::string::npos)
        << line;
  }

  const std::vector<std::string> limited =
      Lines(Netlist(parts, SinglePoleOpAmp{2e6, 2e5}));
  // The op-amp has a gain-bandwidth product of 2 MHz and a DC gain of 2e5, which puts its pole at
  // 10 Hz. A transconductance of 1 into 200k gives the DC gain, and EOUT passes the pole's voltage
  // on unchanged.
  EXPECT_TRUE(HasLine(limited, "GIN 0 pole inp inn 1"));
  EXPECT_TRUE(HasLine(limited, "RPOLE pole 0 200k"));
  // 1 / (2 pi x 10 Hz x 200k)
  EXPECT_TRUE(HasLine(limited, "CPOLE pole 0 79.57747154594767n"));
  EXPECT_TRUE(HasLine(limited, "EOUT out 0 pole 0 1"));
  // The sweep now ends at a hundred times the 2 MHz product instead of at 100k, far enough to
  // contain the upper edge, where the gain falls for the last time.
  EXPECT_TRUE(HasLine(limited, "ac dec 1000 10 200Meg"));
  EXPECT_TRUE(HasLine(
      limited, "meas ac upper_f3db when vdb(Vout)=-3.01029996 fall=last"));

  // The same circuit and edges in LTspice's forms. The level is a plain ratio here: 20
  // log10(0.707106781) is the -3.0103 dB of the ngspice text.
  const std::vector<std::string> ltspice =
      Lines(Netlist(parts, SinglePoleOpAmp{2e6, 2e5}, SpiceDialect::kLtspice));
  EXPECT_TRUE(HasLine(ltspice, ".save V(Vout)"));
  EXPECT_TRUE(HasLine(ltspice, ".ac dec 1000 10 200Meg"));
  EXPECT_TRUE(
      HasLine(ltspice, ".meas ac f3db when mag(V(Vout))=0.707106781 rise=1"));
  EXPECT_TRUE(HasLine(
      ltspice, ".meas ac upper_f3db when mag(V(Vout))=0.707106781 fall=last"));
  EXPECT_FALSE(HasLine(ltspice, ".control"));
  EXPECT_EQ(ltspice.back(), ".end");
}

// Where the analysis finds no passband the simulator is asked for no
// crossing, which it would report as a failed measurement.
TEST(SpiceNetlistTest, NoMeasurementOfAnEdgeThatIsNotThere) {
  // 36 MHz with a 1 kHz op-amp: the gain never reaches -3 dB.
  const CircuitParts parts{1, {1750, 1750}, {2.5e-12f}};
  for (const SpiceDialect dialect :
       {SpiceDialect::kNgspice, SpiceDialect::kLtspice}) {
    const std::string text = Netlist(parts, SinglePoleOpAmp{1e3, 1e5}, dialect);
    // This text is part of both meas ac and .meas ac, so one search covers both dialects.
    EXPECT_EQ(text.find("meas ac"), std::string::npos) << text;
    // A line that starts with an asterisk is a SPICE comment, so the reason stays in the netlist
    // without affecting the simulation.
    EXPECT_NE(text.find("* No f3db: the gain never reaches -3 dB.\n"),
              std::string::npos)
        << text;
  }
}

TEST(SpiceNetlistTest, PartsThatCannotBeAnalysedGiveNoNetlist) {
  const auto zero = SpiceNetlist({1, {1750, 1750}, {0}}, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<AnalysisFault>(zero));
  EXPECT_EQ(std::get<AnalysisFault>(zero).reason, "chosen C1 is 0 F");
  // An infinite value in the op-amp must give a fault too, although the circuit's own parts are
  // valid.
  const auto badOpAmp =
      SpiceNetlist({1, {1750, 1750}, {1e-7}}, SinglePoleOpAmp{HUGE_VAL, 1e5});
  ASSERT_TRUE(std::holds_alternative<AnalysisFault>(badOpAmp));
}

}  // namespace
}  // namespace kelvanor
