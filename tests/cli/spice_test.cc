// The --spice netlist through ngspice: its .meas of the -3 dB points agrees
// with the JSON of the same design within 0.1 %, for the best fit's parts and
// the nearest ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"

namespace kelvanor::testing {
namespace {

constexpr double kAgreement = 1e-3;

// The value ngspice prints for a measurement ("f3db = 1.07799e+03").
std::optional<double> Measured(const std::string& output,
                               const std::string& name) {
  for (const std::string& line : Lines(output)) {
    if (!line.starts_with(name + " ")) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::size_t start = line.find_first_not_of(' ', equals + 1);
    std::size_t end = line.find_first_of(" \t", start);
    return CsvNumber(line.substr(start, end - start));
  }
  return std::nullopt;
}

using SpiceTest = ProgramFixture;

TEST_F(SpiceTest, NgspiceMeasuresTheEdgesTheJsonGives) {
  if (std::system("command -v ngspice >/dev/null") != 0) {
    GTEST_SKIP() << "ngspice is not installed";
  }
  const std::string kDesigns[] = {
      "--order 1 --cutoff 10 --tolerance 5",
      "--order 1 --cutoff 47k --tolerance 1 --gbw 10meg",
      "--order 2 --cutoff 1k --tolerance 1",
      "--order 2 --cutoff 150k --tolerance 10",
      "--order 3 --cutoff 60 --tolerance 10",
      "--order 3 --cutoff 4.7k --tolerance 5 --gbw 3meg",
      "--order 3 --cutoff 2.2meg --tolerance 1 --gbw 100meg",
      // Past the default windows: 4.7 pF capacitors.
      "--order 1 --cutoff 20meg --tolerance 1 --gbw 10G",
      // Parts of the table with an input capacitance, which the netlist's
      // op-amp then has too.
      "--order 3 --cutoff 200k --tolerance 1 --opamp opa134",
      "--order 2 --cutoff 100k --tolerance 5 --opamp mcp6001",
  };
  const std::string netlist = (directory / "hpf.cir").string();
  for (const std::string& fitted : kDesigns) {
    for (const char* fit : {" --fit best", " --fit nearest"}) {
      const std::string design = fitted + fit;
      ASSERT_EQ(Run("design --format json --trials 0 --spice " + netlist + " " +
                    design),
                0)
          << design << Stderr();
      const auto json = nlohmann::json::parse(Stdout());
      const std::string text = FileText(netlist);
      for (const auto& part : json.at("parts")) {
        EXPECT_NE(text.find("\n" + part.at("name").get<std::string>() + " "),
                  std::string::npos)
            << design << ": " << part.at("name") << " is not in the netlist";
      }
      EXPECT_EQ(text.find("\nCIN inp 0 ") != std::string::npos,
                design.find("--opamp") != std::string::npos)
          << design;
      const std::string command = "ngspice -b " + netlist + " >" +
                                  (directory / "ngspice.out").string() +
                                  " 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0) << design;
      const std::string output = FileText(directory / "ngspice.out");
      for (const std::string& line : Lines(output)) {
        EXPECT_FALSE(line.starts_with("Error") || line.starts_with("Warning"))
            << design << ": " << line;
      }
      const auto lower = Measured(output, "f3db");
      const auto upper = Measured(output, "upper_f3db");
      const auto& opAmp = json.at("opamp");
      ASSERT_TRUE(lower.has_value()) << design << "\n" << output;
      EXPECT_NEAR(*lower / opAmp.at("lower_f3db_hz").get<double>(), 1,
                  kAgreement)
          << design;
      ASSERT_TRUE(upper.has_value()) << design << "\n" << output;
      EXPECT_NEAR(*upper / opAmp.at("upper_f3db_hz").get<double>(), 1,
                  kAgreement)
          << design;
    }
  }
}

// A cascade's netlist runs with no failed measurement but LTspice's, and
// its -3 dB point (with the op-amp) and its own cutoff (ideal op-amps: the
// analysis's chosen parts) agree with the JSON.
TEST_F(SpiceTest, NgspiceRunsTheCascadesNetlist) {
  if (std::system("command -v ngspice >/dev/null") != 0) {
    GTEST_SKIP() << "ngspice is not installed";
  }
  const std::string kDesigns[] = {
      "--order 6 --cutoff 1k --kind lowpass --family chebyshev --ripple 0.5",
      "--order 5 --cutoff 20k --family bessel --gbw 10meg",
      "--order 8 --cutoff 300 --kind lowpass --family linkwitz-riley",
      "--order 10 --cutoff 2.2k --family butterworth --tolerance 5",
  };
  const std::string netlist = (directory / "cascade.cir").string();
  for (const std::string& design : kDesigns) {
    ASSERT_EQ(Run("design --format json --trials 0 --gbw 100meg --spice " +
                  netlist + " " + design),
              0)
        << design << Stderr();
    const auto json = nlohmann::json::parse(Stdout());
    const std::string text = FileText(netlist);
    for (const auto& part : json.at("parts")) {
      EXPECT_NE(text.find("\n" + part.at("name").get<std::string>() + " "),
                std::string::npos)
          << design << ": " << part.at("name") << " is not in the netlist";
    }
    const std::string command = "ngspice -b " + netlist + " >" +
                                (directory / "ngspice.out").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << design;
    const std::string output = FileText(directory / "ngspice.out");
    for (const std::string& line : Lines(output)) {
      if (line.starts_with("Error")) {
        EXPECT_NE(line.find("_lt"), std::string::npos)
            << design << ": " << line;
      }
    }
    const bool highPass = json.at("kind") == "highpass";
    const auto& opAmp = json.at("opamp");
    const auto f3db = Measured(output, "f3db");
    ASSERT_TRUE(f3db.has_value()) << design << "\n" << output;
    EXPECT_NEAR(*f3db / opAmp.at(highPass ? "lower_f3db_hz" : "upper_f3db_hz")
                            .get<double>(),
                1, kAgreement)
        << design;
    if (json.at("family") == "chebyshev" ||
        json.at("family") == "linkwitz-riley") {
      const auto cutoff = Measured(output, "cutoff");
      ASSERT_TRUE(cutoff.has_value()) << design << "\n" << output;
      // The op-amps of 100 MHz move the cutoff by far less than this.
      EXPECT_NEAR(
          *cutoff /
              json.at("response").at("chosen").at("cutoff_hz").get<double>(),
          1, 2 * kAgreement)
          << design;
    }
  }
}

// An op-amp far too slow for the filter leaves the netlist's circuit no
// passband: ngspice is not asked for crossings that are not there, and the
// netlist says which it leaves out.
TEST_F(SpiceTest, ACascadeWithNoPassbandIsRunWithoutFailedMeasurements) {
  if (std::system("command -v ngspice >/dev/null") != 0) {
    GTEST_SKIP() << "ngspice is not installed";
  }
  const std::string netlist = (directory / "cascade.cir").string();
  ASSERT_EQ(Run("design --trials 0 --order 4 --cutoff 36meg --family "
                "chebyshev --ripple 1 --gbw 1meg --spice " +
                netlist),
            0)
      << Stderr();
  const std::string text = FileText(netlist);
  EXPECT_NE(text.find("\n* No f3db: the gain never reaches -3 dB.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n* No cutoff: the gain never reaches 0.00 dB.\n"),
            std::string::npos)
      << text;
  const std::string command = "ngspice -b " + netlist + " >" +
                              (directory / "ngspice.out").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const std::string& line : Lines(FileText(directory / "ngspice.out"))) {
    EXPECT_FALSE(line.starts_with("Error") ||
                 line.find("failed") != std::string::npos)
        << line;
  }
}

// LTspice is not installed here: its netlist is checked for LTspice's
// forms and for nothing of ngspice's control language.
TEST_F(SpiceTest, TheLtspiceDialectWritesLtspicesForms) {
  const std::string netlist = (directory / "hpf.cir").string();
  ASSERT_EQ(Run("design --trials 0 --order 2 --cutoff 1k --spice " + netlist +
                " --spice-dialect ltspice"),
            0)
      << Stderr();
  const std::vector<std::string> lines = Lines(FileText(netlist));
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(".meas ac f3db when mag(V(Vout))=0.707106781 rise=1"));
  EXPECT_TRUE(
      has(".meas ac upper_f3db when mag(V(Vout))=0.707106781 fall=last"));
  EXPECT_FALSE(has(".control"));
  EXPECT_EQ(Run("design --order 2 --cutoff 1k --spice-dialect ltspice"), 2);
  EXPECT_EQ(Stderr(), "kelvanor design: --spice-dialect needs --spice FILE\n");
}

}  // namespace
}  // namespace kelvanor::testing
