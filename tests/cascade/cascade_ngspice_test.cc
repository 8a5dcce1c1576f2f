// Cascades of every family, order and kind against a real simulator:
// ngspice runs the netlists of ideal parts as the writer gives them, a
// denser sweep and a few measurements more added, and its cutoff, -3 dB
// point, ripple, step and phase slope must agree with the analysis.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/ngspice_run.h"
#include "export/spice_netlist.h"
#include "ideal_cascade.h"

namespace kelvanor {
namespace {

using testing::CascadeCase;
using testing::EveryCascade;
using testing::SimulatorRun;

constexpr double kCutoffHz = 1000;
// The frequencies, as multiples of the cutoff, where the group delay is
// compared, and the half-width of the phase difference around each.
constexpr std::array<double, 3> kDelayRatios = {0.5, 1, 2};
// Relative to the frequency: around 1000 Hz the phases are taken at 999 and 1001 Hz.
constexpr double kDelayHalfStep = 1e-3;

// A filter with its analysis, kept together so that one index finds both and the simulator's run.
struct Simulated {
  CascadeCase filter;
  CascadeAnalysis analysis;
};

std::string Number(double value) { return SpiceNumber(value, 12); }

// The writer's netlist with ten times the points and the ripple band's
// extremes and the phases around the delay points measured too.
std::string TestNetlist(const Simulated& s) {
  const CascadeSummary& ideal = s.analysis.ideal;
  std::string netlist = std::get<std::string>(
      CascadeSpiceNetlist({"kelvanor " + s.filter.name, s.filter.design.ideal,
                           std::nullopt, s.filter.design.cutoffPowerRatio}));
  // The pattern is 13 characters long, newline and trailing space included, which is the count
  // replaced below. If the writer's sweep line changes, find gives npos and replace throws, so the
  // sweep cannot silently stay coarse.
  const auto dense = netlist.find("\nac dec 1000 ");
  netlist.replace(dense, 13, "\nac dec 10000 ");
  std::string extra;
  const bool highPass = s.filter.kind == FilterKind::kHighPass;
  // The passband side of the cutoff: 1000 Hz to 50 kHz for a high-pass at 1000 Hz, 20 Hz to 1000
  // Hz for a low-pass.
  const double from = highPass ? ideal.cutoffHz : ideal.cutoffHz / 50;
  const double to = highPass ? ideal.cutoffHz * 50 : ideal.cutoffHz;
  extra += "meas ac gain_max max vdb(out) from=" + Number(from) +
           " to=" + Number(to) + "\n";
  extra += "meas ac gain_min min vdb(out) from=" + Number(from) +
           " to=" + Number(to) + "\n";
  for (std::size_t i = 0; i < kDelayRatios.size(); ++i) {
    const double f = kDelayRatios[i] * kCutoffHz;
    // The names made here, such as phase0_below, are the ones the test looks up again.
    for (int side : {-1, 1}) {
      extra += "meas ac phase" + std::to_string(i) +
               (side < 0 ? "_below" : "_above") +
               " find vp(out) at=" + Number(f * (1 + side * kDelayHalfStep)) +
               "\n";
    }
  }
  // Into the control block, before its quit.
  netlist.insert(netlist.rfind("quit\n"), extra);
  return netlist;
}

class CascadeNgspiceTest : public ::testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running at all.
  void SetUp() override {
    if (!testing::NgspiceInstalled()) {
      GTEST_SKIP() << "ngspice is not installed";
    }
  }
  testing::SimulatorDirectory directory_;
};

// Records the missing measurement itself instead of leaving it to the NaN: std::max(0.0, NaN) is
// 0, so a comparison further on could still pass.
double Measured(const SimulatorRun& run, const std::string& name,
                const std::string& what) {
  const auto found = run.measured.find(name);
  if (found == run.measured.end()) {
    ADD_FAILURE() << what << ": ngspice measured no " << name;
    return NAN;
  }
  return found->second;
}

TEST_F(CascadeNgspiceTest, EveryFamilyOrderAndKindAgrees) {
  std::vector<Simulated> cases;
  for (const CascadeCase& filter : EveryCascade(kCutoffHz, {0.1, 1.0, 3.0})) {
    auto result = AnalyseCascadeDesign(filter.design, {{}, {0}});
    ASSERT_TRUE(std::holds_alternative<CascadeAnalysis>(result))
        << filter.name << ": " << std::get<AnalysisFault>(result).reason;
    cases.push_back({filter, std::get<CascadeAnalysis>(std::move(result))});
  }
  std::vector<std::string> netlists;
  for (const Simulated& s : cases) netlists.push_back(TestNetlist(s));
  // The step netlists follow all the sweep netlists, so filter i has its sweep at i and its step
  // at cases.size() + i.
  for (const Simulated& s : cases) {
    netlists.push_back(std::get<std::string>(CascadeSpiceNetlist(
        {"kelvanor " + s.filter.name, s.filter.design.ideal, std::nullopt,
         s.filter.design.cutoffPowerRatio, true})));
  }
  const auto runs = directory_.Simulate(netlists);
  // Guards both indices used in the loop below.
  ASSERT_EQ(runs.size(), 2 * cases.size());

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Simulated& s = cases[i];
    const SimulatorRun& run = runs[i];
    const SimulatorRun& stepRun = runs[cases.size() + i];
    const std::string& what = s.filter.name;
    const CascadeSummary& ideal = s.analysis.ideal;
    for (const SimulatorRun* r : {&run, &stepRun}) {
      for (const std::string& error : r->errors) {
        ADD_FAILURE() << what << ": " << error;
      }
      for (const std::string& warning : r->warnings) {
        ADD_FAILURE() << what << ": " << warning;
      }
    }
    EXPECT_NEAR(Measured(run, "f3db", what) / ideal.f3dbHz, 1, 1e-3) << what;
    // A power ratio of 2 is the -3 dB level itself, so f3db has already covered the cutoff.
    if (s.filter.design.cutoffPowerRatio != 2) {
      EXPECT_NEAR(Measured(run, "cutoff", what) / ideal.cutoffHz, 1, 1e-3)
          << what;
    }
    if (ideal.rippleDb) {
      const double ripple =
          Measured(run, "gain_max", what) - Measured(run, "gain_min", what);
      EXPECT_NEAR(ripple, *ideal.rippleDb, 0.01) << what;
    }
    const bool highPass = s.filter.kind == FilterKind::kHighPass;
    // A low-pass settles at 1 and overshoots above it; a high-pass settles at 0 and overshoots
    // below it. A peak of 1.0432 gives 4.32 %, and so does a trough of -0.0432.
    const double swing = highPass ? -Measured(stepRun, "trough", what)
                                  : Measured(stepRun, "peak", what) - 1;
    // Without overshoot the peak may stay just short of 1, and the clamp turns that small negative
    // swing into 0. The tolerance is in percentage points.
    EXPECT_NEAR(std::max(0.0, swing) * 100, ideal.step.overshootPercent, 0.5)
        << what;
    for (std::size_t k = 0; k < kDelayRatios.size(); ++k) {
      const std::string name = "phase" + std::to_string(k);
      double dPhase = Measured(run, name + "_above", what) -
                      Measured(run, name + "_below", what);
      // Undoes a wrap of the phase between the two points: from -3.13 to 3.14 rad the difference
      // is 6.27, which becomes about -0.013.
      dPhase = std::remainder(dPhase, 2 * std::numbers::pi);
      const double f = kDelayRatios[k] * kCutoffHz;
      // Group delay is -dphase/domega, with domega = 2 pi times the distance of the two points. At
      // 1000 Hz they are 2 Hz apart, or 12.57 rad/s, so a phase change of -0.001 rad means about
      // 80 us.
      const double simulated =
          -dPhase / (2 * std::numbers::pi * 2 * kDelayHalfStep * f);
      const double analysed = *s.analysis.idealResponse.GroupDelaySeconds(f);
      EXPECT_NEAR(simulated / analysed, 1, 0.01)
          << what << " at " << f << " Hz";
    }
  }
}

}  // namespace
}  // namespace kelvanor
