// The response with the op-amp's gain-bandwidth and input capacitance
// against a real simulator: ngspice's `.ac` on netlists written here (each
// op-amp a one-pole source with a capacitor at its non-inverting input),
// for the classic circuits, cascades of every order and kind and
// Sallen-Key stages, scaled so that the capacitance moves the response well
// beyond the tolerance. The -3 dB points, the gain at a few frequencies and
// each stage's f0 and Q agree within 0.1 %.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/cascade_analysis.h"
#include "analysis/design_analysis.h"
#include "analysis/engineering_text.h"
#include "analysis/op_amp_requirements.h"
#include "analysis/polynomial.h"
#include "cascade_fixtures.h"
#include "cascade_netlist.h"
#include "design_formulas.h"
#include "ngspice_run.h"

namespace kelvanor {
namespace {

using testing::CascadeElements;
using testing::CascadesOfEveryOrderAndKind;
using testing::Formula;
using testing::IdealParts;
using testing::NamedCascade;
using testing::NgspiceInstalled;
using testing::SallenKeySection;
using testing::SimulatorDirectory;
using testing::SimulatorRun;

constexpr double kTolerance = 1e-3;
// The least move of the -3 dB point by the input capacitance in a case:
// five times the tolerance, so a response without it fails.
constexpr double kVisibleMove = 5e-3;

struct NamedOpAmp {
  const char* name;
  SinglePoleOpAmp opAmp;
};
const NamedOpAmp kOpAmps[] = {
    {"1MHz-20pF", {1e6, 1e5, 20e-12}},
    {"3MHz-5pF", {3e6, 2e5, 5e-12}},
    {"10MHz-10pF", {10e6, 1e5, 10e-12}},
};

// The same response from resistors `factor` times larger and capacitors
// `factor` times smaller.
CascadeParts ImpedanceScaled(CascadeParts cascade, double factor) {
  for (SectionParts& section : cascade) {
    for (double& ohms : section.resistorsOhms) ohms *= factor;
    for (double& farads : section.capacitorsFarads) farads /= factor;
    section.feedbackOhms *= factor;
  }
  return cascade;
}

// Scaled so that the smallest capacitor is `timesInput` times the op-amp's
// input capacitance.
CascadeParts AgainstInput(const CascadeParts& cascade, double inputFarads,
                          double timesInput) {
  double smallest = HUGE_VAL;
  for (const SectionParts& section : cascade) {
    const int count = IsSecondOrder(section.kind) ? 2 : 1;
    for (int i = 0; i < count; ++i) {
      smallest = std::min(smallest, section.capacitorsFarads[i]);
    }
  }
  return ImpedanceScaled(cascade, smallest / (timesInput * inputFarads));
}

struct Case {
  std::string name;
  CascadeParts cascade;
  SinglePoleOpAmp opAmp;
  bool highPass = true;
  // What the analysis finds with the op-amp, and without its capacitance.
  OpAmpLimits limits;
  std::optional<double> edgeWithoutCapacitanceHz;
  std::optional<CircuitResponse> response;
  std::vector<double> frequenciesHz;
};

std::string Number(double value) { return ShortestText(value); }

std::string AcNetlist(const Case& c) {
  const std::string out = "s" + std::to_string(c.cascade.size());
  const double edge =
      c.highPass ? *c.edgeWithoutCapacitanceHz : c.frequenciesHz.front();
  std::string text = "kelvanor op-amp response\n" +
                     CascadeElements(c.cascade, {c.opAmp, 0, 0}) +
                     ".control\nac dec 1000 " + Number(edge / 100) + " " +
                     Number(100 * std::max(edge, c.opAmp.gainBandwidthHz)) +
                     "\n";
  const std::string level = " when vdb(" + out + ")=-3.0102999566 ";
  text += "meas ac f3db" + level + (c.highPass ? "rise=1" : "fall=last") + "\n";
  if (c.highPass) text += "meas ac upper_f3db" + level + "fall=last\n";
  for (std::size_t i = 0; i < c.frequenciesHz.size(); ++i) {
    text += "meas ac gain" + std::to_string(i) + " find vdb(" + out +
            ") at=" + Number(c.frequenciesHz[i]) + "\n";
  }
  return text + "quit\n.endc\n.end\n";
}

std::vector<double> CheckFrequencies(double cutoffHz, bool highPass,
                                     double gainBandwidthHz) {
  std::vector<double> hertz = {cutoffHz / 2, cutoffHz, 2 * cutoffHz};
  if (highPass) hertz.push_back(gainBandwidthHz / 10);
  return hertz;
}

TEST(OpAmpResponseAgreement, EdgesAndGainsOfClassicDesignsAndCascades) {
  if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  std::vector<Case> cases;
  const auto without = [](SinglePoleOpAmp opAmp) {
    opAmp.inputCapacitanceFarads = 0;
    return opAmp;
  };
  for (const NamedOpAmp& opAmp : kOpAmps) {
    const std::pair<Formula, const char*> formulas[] = {
        {Formula::kFirstOrder, "first"},
        {Formula::kSecondOrder, "second"},
        {Formula::kThirdOrderMended, "third"}};
    for (const auto& [formula, formulaName] : formulas) {
      // The panel's capacitors come near the op-amp's own at high cutoffs,
      // but not so high that no passband is left.
      {
        const double cutoffHz = opAmp.opAmp.gainBandwidthHz / 20;
        const CircuitParts parts = IdealParts(formula, cutoffHz);
        const DesignParts design{cutoffHz, 0, parts, parts};
        auto made = AnalyseDesign(design, {opAmp.opAmp, {.trials = 0}});
        auto bare =
            AnalyseDesign(design, {without(opAmp.opAmp), {.trials = 0}});
        ASSERT_TRUE(std::holds_alternative<DesignAnalysis>(made));
        const DesignAnalysis& analysis = std::get<DesignAnalysis>(made);
        cases.push_back(
            {std::string(formulaName) + "-" + Number(cutoffHz) + "Hz-" +
                 opAmp.name,
             CascadeOf(parts), opAmp.opAmp, true, analysis.summary.opAmp,
             std::get<DesignAnalysis>(bare).summary.opAmp.lowerF3dbHz,
             analysis.chosenWithOpAmp,
             CheckFrequencies(cutoffHz, true, opAmp.opAmp.gainBandwidthHz)});
      }
    }
    for (const NamedCascade& named : CascadesOfEveryOrderAndKind()) {
      const CascadeParts cascade =
          AgainstInput(named.cascade, opAmp.opAmp.inputCapacitanceFarads, 30);
      const bool highPass = IsHighPass(cascade.front().kind);
      const std::vector<SectionTarget> targets = SectionsOf(cascade);
      const CascadeDesignParts design{
          targets.front().f0Hz, 2, false, 0, targets, cascade, cascade};
      auto made = AnalyseCascadeDesign(design, {opAmp.opAmp, {.trials = 0}});
      auto bare =
          AnalyseCascadeDesign(design, {without(opAmp.opAmp), {.trials = 0}});
      ASSERT_TRUE(std::holds_alternative<CascadeAnalysis>(made)) << named.name;
      const CascadeAnalysis& analysis = std::get<CascadeAnalysis>(made);
      const OpAmpLimits& bareLimits = std::get<CascadeAnalysis>(bare).opAmp;
      cases.push_back(
          {named.name + "-" + opAmp.name, cascade, opAmp.opAmp, highPass,
           analysis.opAmp,
           highPass ? bareLimits.lowerF3dbHz : bareLimits.upperF3dbHz,
           analysis.chosenWithOpAmp,
           CheckFrequencies(design.cutoffHz, highPass,
                            opAmp.opAmp.gainBandwidthHz)});
    }
  }

  std::vector<std::string> netlists;
  for (const Case& c : cases) netlists.push_back(AcNetlist(c));
  SimulatorDirectory directory;
  const std::vector<SimulatorRun> runs = directory.Simulate(netlists);
  ASSERT_EQ(runs.size(), cases.size());

  const auto expectEdge = [](const Case& c, const SimulatorRun& run,
                             const std::string& measure,
                             std::optional<double> analysed) {
    const auto simulated = run.measured.find(measure);
    if (!analysed) {
      EXPECT_EQ(simulated, run.measured.end()) << c.name << " " << measure;
      return;
    }
    ASSERT_NE(simulated, run.measured.end()) << c.name << " " << measure;
    EXPECT_NEAR(*analysed / simulated->second, 1, kTolerance)
        << c.name << " " << measure;
  };
  std::size_t withPassband = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const SimulatorRun& run = runs[i];
    const std::optional<double> edge =
        c.highPass ? c.limits.lowerF3dbHz : c.limits.upperF3dbHz;
    // Where the analysis finds no passband ngspice's measurements of its
    // edges fail, as they must; any other error is a fault.
    if (edge) {
      for (const std::string& error : run.errors) {
        ADD_FAILURE() << c.name << ": " << error;
      }
    }
    expectEdge(c, run, "f3db", edge);
    if (c.highPass) expectEdge(c, run, "upper_f3db", c.limits.upperF3dbHz);
    // The capacitance moves the edge far beyond the tolerance.
    if (edge && c.edgeWithoutCapacitanceHz) {
      ++withPassband;
      EXPECT_GT(std::abs(*edge / *c.edgeWithoutCapacitanceHz - 1), kVisibleMove)
          << c.name;
    }
    for (std::size_t k = 0; k < c.frequenciesHz.size(); ++k) {
      const std::string measure = "gain" + std::to_string(k);
      ASSERT_TRUE(run.measured.contains(measure)) << c.name << " " << measure;
      const double analysedDb = c.response->At(c.frequenciesHz[k])->magnitudeDb;
      EXPECT_NEAR(std::pow(10, (analysedDb - run.measured.at(measure)) / 20), 1,
                  kTolerance)
          << c.name << " at " << c.frequenciesHz[k] << " Hz";
    }
  }
  // Only a high-Q high-pass near a slow op-amp loses its passband.
  EXPECT_GE(withPassband, cases.size() - 3);
}

// The complex response ngspice's `wrdata` writes: frequency, real and
// imaginary part a line.
std::vector<std::pair<double, std::complex<double>>> ResponseIn(
    const std::filesystem::path& file) {
  std::vector<std::pair<double, std::complex<double>>> points;
  std::ifstream in(file);
  for (double hertz, re, im; in >> hertz >> re >> im;) {
    points.push_back({hertz, {re, im}});
  }
  return points;
}

// The denominator 1 + c1 s + c2 s^2 + c3 s^3 (s in units of `unitHz`) of a
// Sallen-Key stage with a one-pole op-amp, fitted by least squares to its
// simulated response H = K s^k / D(s), K unknown, k 2 for a high-pass and 0
// for a low-pass: for s = ju each point gives K Re(s^k / H) - Re(D - 1) = 1
// and K Im(s^k / H) - Im(D) = 0, linear in K, c1, c2, c3.
Polynomial FittedDenominator(
    const std::vector<std::pair<double, std::complex<double>>>& points,
    bool highPass, double unitHz) {
  std::array<std::array<double, 5>, 4> normal{};  // [A^T A | A^T b]
  const auto add = [&](const std::array<double, 4>& row, double rhs) {
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) normal[i][j] += row[i] * row[j];
      normal[i][4] += row[i] * rhs;
    }
  };
  for (const auto& [hertz, gain] : points) {
    const double u = hertz / unitHz;
    const std::complex<double> scaled =
        (highPass ? -u * u : 1.0) / gain;  // K s^k / H with K out
    add({scaled.real(), 0, u * u, 0}, 1);
    add({scaled.imag(), -u, 0, u * u * u}, 0);
  }
  for (int col = 0; col < 4; ++col) {  // Gauss-Jordan, partial pivoting
    int pivot = col;
    for (int row = col + 1; row < 4; ++row) {
      if (std::abs(normal[row][col]) > std::abs(normal[pivot][col])) {
        pivot = row;
      }
    }
    std::swap(normal[col], normal[pivot]);
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      const double factor = normal[row][col] / normal[col][col];
      for (int k = col; k < 5; ++k) normal[row][k] -= factor * normal[col][k];
    }
  }
  const auto x = [&](int i) { return normal[i][4] / normal[i][i]; };
  return MakePolynomial({1, x(1), x(2), x(3)});
}

// A Sallen-Key stage's f0 and Q with the op-amp, its own pair of poles
// without the op-amp's far one, against the poles of the denominator fitted
// to ngspice's response of the stage. (ngspice's own `.pz` gives up on
// these stages: "Pole-zero iteration limit reached".)
TEST(OpAmpResponseAgreement, SallenKeyStagesF0AndQ) {
  if (!NgspiceInstalled()) GTEST_SKIP() << "ngspice is not installed";
  struct Stage {
    std::string name;
    bool highPass;
    double idealF0Hz;
    std::optional<SectionTarget> analysed;
    std::optional<SectionTarget> bare;
  };
  std::vector<Stage> stages;
  std::vector<std::string> netlists;
  for (const NamedOpAmp& opAmp : kOpAmps) {
    const SinglePoleOpAmp bare = [&] {
      SinglePoleOpAmp without = opAmp.opAmp;
      without.inputCapacitanceFarads = 0;
      return without;
    }();
    for (bool highPass : {true, false}) {
      for (double q : {0.5412, 0.7071, 1.3066, 3.1962, 8.0}) {
        const double f0Hz = opAmp.opAmp.gainBandwidthHz / 200;
        const SectionParts parts =
            AgainstInput({SallenKeySection(highPass, f0Hz, q)},
                         opAmp.opAmp.inputCapacitanceFarads, 30)[0];
        const std::string file = std::to_string(stages.size()) + ".ac";
        stages.push_back({std::string(highPass ? "highpass" : "lowpass") +
                              "-q" + Number(q) + "-" + opAmp.name,
                          highPass, f0Hz, StageSectionWith(parts, opAmp.opAmp),
                          StageSectionWith(parts, bare)});
        netlists.push_back("kelvanor stage response\n" +
                           CascadeElements({parts}, {opAmp.opAmp, 0, 0}) +
                           ".control\nset numdgt=12\nac dec 20 " +
                           Number(f0Hz / 3) + " " + Number(3 * f0Hz) +
                           "\nwrdata " + file + " v(s1)\nquit\n.endc\n.end\n");
      }
    }
  }
  SimulatorDirectory directory;
  directory.Simulate(netlists);
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const Stage& stage = stages[i];
    ASSERT_TRUE(stage.analysed && stage.analysed->q && stage.bare &&
                stage.bare->q)
        << stage.name;
    const auto points =
        ResponseIn(directory.path() / (std::to_string(i) + ".ac"));
    ASSERT_GE(points.size(), 19u) << stage.name;
    const Polynomial denominator =
        FittedDenominator(points, stage.highPass, stage.idealF0Hz);
    std::array<std::complex<double>, 3> roots{};
    ASSERT_EQ(ComplexRoots(denominator, roots), 3) << stage.name;
    std::sort(roots.begin(), roots.end(),
              [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    const double wn = std::sqrt(std::abs(roots[0] * roots[1]));
    const double f0Hz = wn * stage.idealF0Hz;
    const double q = wn / -(roots[0] + roots[1]).real();
    EXPECT_NEAR(stage.analysed->f0Hz / f0Hz, 1, kTolerance) << stage.name;
    EXPECT_NEAR(*stage.analysed->q / q, 1, kTolerance) << stage.name;
    // Without the capacitance f0 or Q would be off by more than that.
    EXPECT_GT(std::max(std::abs(stage.bare->f0Hz / f0Hz - 1),
                       std::abs(*stage.bare->q / q - 1)),
              kVisibleMove)
        << stage.name;
  }
}

}  // namespace
}  // namespace kelvanor
