// The noise analysis against a real simulator: ngspice's `.noise` on
// netlists written here, with the op-amps' noise as explicit sources, for
// designs of every order and kind; the density at every point of its sweep,
// the total and every part's share must agree within 1 %.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "analysis/cascade_noise.h"
#include "cascade_fixtures.h"
#include "cascade_netlist.h"
#include "ngspice_run.h"

namespace kelvanor {
namespace {

using testing::CascadesOfEveryOrderAndKind;
using testing::NamedCascade;
using testing::NgspiceInstalled;
using testing::NoiseNetlist;
using testing::SimulatorDirectory;
using testing::SimulatorRun;

constexpr double kLowHz = 10;
constexpr double kHighHz = 100e3;

struct NamedOpAmp {
  const char* name;
  StageOpAmp opAmp;
};
const NamedOpAmp kOpAmps[] = {
    {"ideal-5nV-0.7pA", {std::nullopt, 5e-9, 0.7e-12}},
    {"3MHz-5pF-18nV", {SinglePoleOpAmp{3e6, 2e5, 5e-12}, 18e-9, 0.01e-12}},
    {"1MHz-10pF-3pA", {SinglePoleOpAmp{1e6, 1e5, 10e-12}, 2e-9, 3e-12}},
};

// ngspice's name of the devices that make one of the analysis's sources.
std::vector<std::string> SimulatedDevices(const std::string& source) {
  const auto blank = source.find(' ');
  if (blank == std::string::npos) return {source};
  const std::string stage = source.substr(0, blank);  // "IC3"
  if (source.substr(blank + 1) == "en") return {"rvn" + stage};
  return {"rip" + stage, "rim" + stage};
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(c));
  return text;
}

double SimulatedRms(const SimulatorRun& run, const std::string& source) {
  double power = 0;
  for (const std::string& device : SimulatedDevices(source)) {
    const auto found = run.measured.find("onoise_total_" + Lower(device));
    if (found != run.measured.end()) power += found->second * found->second;
  }
  return std::sqrt(power);
}

TEST(NoiseAgreement, DensityTotalAndSharesOfEveryOrderAndKind) {
  if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  struct Case {
    std::string name;
    CascadeParts cascade;
    StageOpAmp opAmp;
  };
  std::vector<Case> cases;
  std::vector<std::string> netlists;
  for (const NamedCascade& design : CascadesOfEveryOrderAndKind()) {
    for (const NamedOpAmp& opAmp : kOpAmps) {
      const std::string spectrum = std::to_string(cases.size()) + ".spectrum";
      cases.push_back(
          {design.name + "-" + opAmp.name, design.cascade, opAmp.opAmp});
      netlists.push_back(
          NoiseNetlist(design.cascade, opAmp.opAmp, kLowHz, kHighHz, spectrum));
    }
  }
  SimulatorDirectory directory;
  const std::vector<SimulatorRun> runs = directory.Simulate(netlists);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const auto analysis = CascadeNoise::Of(c.cascade, c.opAmp);
    ASSERT_TRUE(std::holds_alternative<CascadeNoise>(analysis)) << c.name;
    const CascadeNoise& noise = std::get<CascadeNoise>(analysis);

    std::ifstream spectrum(directory.path() /
                           (std::to_string(i) + ".spectrum"));
    int points = 0;
    for (double hertz, density; spectrum >> hertz >> density; ++points) {
      ASSERT_NEAR(noise.OutputDensity(hertz) / density, 1, 0.01)
          << c.name << " at " << hertz << " Hz";
    }
    EXPECT_GE(points, 4000) << c.name;

    const auto integral = noise.Integrate(kLowHz, kHighHz);
    const NoiseIntegral& total = std::get<NoiseIntegral>(integral);
    ASSERT_TRUE(runs[i].measured.contains("onoise_total")) << c.name;
    EXPECT_NEAR(total.totalVoltsRms / runs[i].measured.at("onoise_total"), 1,
                0.01)
        << c.name;
    for (const NoiseContribution& part : total.contributions) {
      const double simulated = SimulatedRms(runs[i], part.part);
      // A source of no noise (an op-amp without current noise) has none in
      // either; the rest agree within 1 %.
      EXPECT_NEAR(part.voltsRms, simulated,
                  0.01 * simulated + 1e-6 * total.totalVoltsRms)
          << c.name << " " << part.part;
    }
  }
}

}  // namespace
}  // namespace kelvanor
