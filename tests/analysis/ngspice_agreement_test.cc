// The analysis against a real simulator: ngspice runs the netlists of the
// three circuits, as the writer gives them, for a table of designs, and its
// -3 dB points must agree with the analysis within 0.1 %.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/circuit_response.h"
#include "design_formulas.h"
#include "export/spice_netlist.h"
#include "ngspice_run.h"

namespace kelvanor {
namespace {

using testing::Formula;
using testing::IdealParts;
using testing::NgspiceInstalled;
using testing::RoundedToSeries;
using testing::SimulatorDirectory;
using testing::SimulatorRun;

// One design with the edges expected of it. The tests match a case to its simulator run by index
// alone, so both lists must keep the same order.
struct SimulatedCase {
  std::string name;
  CircuitParts parts;
  std::optional<SinglePoleOpAmp> opAmp;
  PassbandEdges analysed;
};

// Crosses 4 formulas, 8 cutoffs, 4 tolerances and 4 op-amps into 512 cases. A name reads like
// first-1000Hz-5pct-gbw1M.
std::vector<SimulatedCase> DesignTable() {
  const std::pair<Formula, const char*> formulas[] = {
      {Formula::kFirstOrder, "first"},
      {Formula::kSecondOrder, "second"},
      {Formula::kThirdOrderMended, "third"},
      {Formula::kThirdOrderShipped, "third-shipped"},
  };
  const std::pair<std::optional<SinglePoleOpAmp>, const char*> opAmps[] = {
      {std::nullopt, "ideal"},
      {SinglePoleOpAmp{}, "gbw1M"},
      {SinglePoleOpAmp{20e6, 2e5}, "gbw20M"},
      {SinglePoleOpAmp{10e6, 1e5, 15e-12}, "gbw10M-15pF"},
  };
  std::vector<SimulatedCase> cases;
  for (const auto& [formula, formulaName] : formulas) {
    // Powers of ten up to 1e7 are exact in a double, so the loop does reach its last decade.
    for (double cutoff = 1; cutoff <= 1e7; cutoff *= 10) {
      const CircuitParts ideal = IdealParts(formula, cutoff);
      for (int tolerance : {0, 1, 5, 10}) {
        // Tolerance 0 stands for the unrounded parts and must not reach RoundedToSeries, which
        // would take it for E96.
        const CircuitParts parts =
            tolerance == 0 ? ideal : RoundedToSeries(ideal, tolerance);
        for (const auto& [opAmp, opAmpName] : opAmps) {
          std::ostringstream name;
          name << formulaName << "-" << cutoff << "Hz-"
               << (tolerance == 0 ? std::string("ideal")
                                  : std::to_string(tolerance) + "pct")
               << "-" << opAmpName;
          auto response = AnalyseCircuit(parts, opAmp, "chosen");
          // If the analysis returned anything but a response, std::get throws and the test fails
          // here, before any simulation.
          cases.push_back({name.str(), parts, opAmp,
                           std::get<CircuitResponse>(response).Edges()});
        }
      }
    }
  }
  return cases;
}

class NgspiceAgreementTest : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running.
  void SetUp() override {
    if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  }
  // Writes every case's netlist and runs ngspice on them.
  std::vector<SimulatorRun> Simulate(const std::vector<SimulatedCase>& cases) {
    std::vector<std::string> netlists;
    for (const SimulatedCase& c : cases) {
      netlists.push_back(std::get<std::string>(SpiceNetlist(c.parts, c.opAmp)));
    }
    return directory_.Simulate(netlists);
  }

  // Each test gets its own fixture object and so its own directory, which goes when the test ends.
  SimulatorDirectory directory_;
};

// Checks one edge both ways: present in both within tolerance, or absent from both. A measurement
// that yields no number is simply missing from the map.
void ExpectAgreement(const std::string& what, std::optional<double> analysed,
                     const SimulatorRun& run, const std::string& measure) {
  const auto simulated = run.measured.find(measure);
  if (!analysed) {
    // The message reads simulated->second, which is valid because it is evaluated only on failure,
    // when the iterator is not the end.
    EXPECT_EQ(simulated, run.measured.end())
        << what << ": ngspice finds " << measure << " = " << simulated->second
        << ", the analysis none";
    return;
  }
  // ASSERT leaves only this helper, so the caller goes on with its remaining cases. It also guards
  // the dereference below.
  ASSERT_NE(simulated, run.measured.end())
      << what << ": the analysis finds " << measure << " = " << *analysed
      << ", ngspice none";
  // The ratio makes the tolerance relative, the same at 1 Hz and 10 MHz: 1000.9 against 1000
  // passes, 1001.1 does not.
  EXPECT_NEAR(*analysed / simulated->second, 1, 1e-3)
      << what << ": " << measure << " analysed " << *analysed << ", simulated "
      << simulated->second;
}

TEST_F(NgspiceAgreementTest, MinusThreeDbPointsOfEveryOrderToleranceAndDecade) {
  const std::vector<SimulatedCase> cases = DesignTable();
  const std::vector<SimulatorRun> runs = Simulate(cases);
  // Counts the cases with a lower edge. Without it, an analysis and a simulator that both found
  // nothing would pass; more than 384 of the 512 must have one.
  int compared = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SimulatedCase& c = cases[i];
    ExpectAgreement(c.name, c.analysed.lowerHz, runs[i], "f3db");
    // Without an op-amp the upper edge is not compared.
    if (c.opAmp)
      ExpectAgreement(c.name, c.analysed.upperHz, runs[i], "upper_f3db");
    compared += c.analysed.lowerHz.has_value();
    // The netlist runs unedited, without an error or a warning.
    for (const std::string& error : runs[i].errors) {
      ADD_FAILURE() << c.name << ": " << error;
    }
    for (const std::string& warning : runs[i].warnings) {
      ADD_FAILURE() << c.name << ": " << warning;
    }
  }
  // Most designs have a passband to compare; only the highest cutoffs with
  // the slow op-amp have none.
  EXPECT_GT(compared, static_cast<int>(cases.size()) * 3 / 4);
}

// The mended third order gives the Butterworth response in the simulator
// too: -3 dB at 1.001 x the cutoff (0.159 for 1 / (2 pi)).
TEST_F(NgspiceAgreementTest, MendedThirdOrderMeetsItsCutoff) {
  std::vector<SimulatedCase> cases;
  for (double cutoff : {1.0, 1e3, 1e6}) {
    // No analysis runs here: the edges field carries the nominal cutoff, which the simulated edge
    // is divided by below.
    cases.push_back({std::to_string(cutoff),
                     IdealParts(Formula::kThirdOrderMended, cutoff),
                     std::nullopt,
                     {cutoff, std::nullopt}});
  }
  const std::vector<SimulatorRun> runs = Simulate(cases);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(runs[i].measured.contains("f3db")) << cases[i].name;
    // 1 / (2 pi) is 0.159155, and 0.159155 / 0.159 is 1.00097, inside the accepted 1.0005 to
    // 1.0015.
    EXPECT_NEAR(runs[i].measured.at("f3db") / *cases[i].analysed.lowerHz, 1.001,
                0.0005)
        << cases[i].name;
  }
}

}  // namespace
}  // namespace kelvanor
