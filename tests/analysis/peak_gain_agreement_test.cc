// The stages' peak gains, which set the slew rates the op-amps need, against
// a real simulator: ngspice sweeps every stage's output of a table of
// cascades (every order and kind, and a tenth-order Chebyshev of chosen
// parts whose ripple peaks are narrow and close in height) up to the top of
// the band, 10,000 points a decade. The analysis looks six decades down;
// three suffice here: below them these cascades pass no more than their
// gain at DC, which a low-pass reaches there within 2e-6.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "analysis/op_amp_requirements.h"
#include "cascade_fixtures.h"
#include "cascade_netlist.h"
#include "ngspice_run.h"

namespace kelvanor {
namespace {

using testing::CascadeElements;
using testing::CascadesOfEveryOrderAndKind;
using testing::NamedCascade;
using testing::NgspiceInstalled;
using testing::SimulatorDirectory;
using testing::SimulatorRun;

SectionParts LowPassSallenKey(double ra, double rb, double cf, double cg,
                              double feedbackOhms) {
  return {SectionKind::kSallenKeyLowPass, {ra, rb}, {cf, cg}, feedbackOhms};
}

// `kelvanor design --order 10 --cutoff 1k --kind lowpass --family chebyshev
// --ripple 3`: its stages peak at Q up to about 40, 987 Hz for the last.
NamedCascade ChebyshevOfChosenParts() {
  return {"chebyshev-3dB-order10-1000Hz",
          {LowPassSallenKey(44.2e3, 3.65e3, 270e-9, 18e-9, 47.5e3),
           LowPassSallenKey(59e3, 6.19e3, 180e-9, 1.8e-9, 64.9e3),
           LowPassSallenKey(80.6e3, 2.8e3, 470e-9, 470e-12, 82.5e3),
           LowPassSallenKey(80.6e3, 8.06e3, 270e-9, 180e-12, 88.7e3),
           LowPassSallenKey(24.3e3, 13e3, 680e-9, 120e-12, 37.4e3)}};
}

std::string PeakNetlist(const CascadeParts& cascade, double topHz) {
  std::string text =
      "kelvanor stage peaks\n" + CascadeElements(cascade, {}, true);
  // The sweep overshoots the band a little, and the measurements keep to
  // it; the samples stop short of its top, where a high-pass peaks, so the
  // gain there is measured too (between two samples).
  text += ".control\nac dec 10000 " + ShortestText(topHz * 0.99e-3) + " " +
          ShortestText(topHz * 1.01) + "\n";
  const std::string band = " from=" + ShortestText(topHz * 1e-3) +
                           " to=" + ShortestText(topHz) + "\n";
  for (std::size_t k = 1; k <= cascade.size(); ++k) {
    const std::string node = "vm(s" + std::to_string(k) + ")";
    text += "meas ac peak" + std::to_string(k) + " max " + node + band;
    text += "meas ac top" + std::to_string(k) + " find " + node +
            " at=" + ShortestText(topHz) + "\n";
  }
  return text + "quit\n.endc\n.end\n";
}

TEST(PeakGainAgreement, EveryStagesPeakUpToTheTopOfTheBand) {
  if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  std::vector<NamedCascade> cascades = CascadesOfEveryOrderAndKind();
  std::vector<double> tops;
  for (const NamedCascade& design : cascades) {
    // Twice the first section's f0: past a low-pass's band, inside a
    // high-pass's.
    tops.push_back(2 * SectionOf(design.cascade.front()).f0Hz);
  }
  // The band a low-pass design of 1 kHz asks for, its last peak inside.
  cascades.push_back(ChebyshevOfChosenParts());
  tops.push_back(2e3);
  std::vector<std::string> netlists;
  for (std::size_t i = 0; i < cascades.size(); ++i) {
    netlists.push_back(PeakNetlist(cascades[i].cascade, tops[i]));
  }
  SimulatorDirectory directory;
  const std::vector<SimulatorRun> runs = directory.Simulate(netlists);
  for (std::size_t i = 0; i < cascades.size(); ++i) {
    const auto found = StageRequirements(cascades[i].cascade, 1, tops[i]);
    ASSERT_TRUE(std::holds_alternative<std::vector<StageRequirement>>(found));
    const auto& stages = std::get<std::vector<StageRequirement>>(found);
    for (std::size_t k = 0; k < stages.size(); ++k) {
      const std::string n = std::to_string(k + 1);
      ASSERT_TRUE(runs[i].measured.contains("peak" + n)) << cascades[i].name;
      ASSERT_TRUE(runs[i].measured.contains("top" + n)) << cascades[i].name;
      const double simulated = std::max(runs[i].measured.at("peak" + n),
                                        runs[i].measured.at("top" + n));
      EXPECT_NEAR(stages[k].peakGain / simulated, 1, 1e-4)
          << cascades[i].name << " stage " << n;
    }
  }
}

}  // namespace
}  // namespace kelvanor
