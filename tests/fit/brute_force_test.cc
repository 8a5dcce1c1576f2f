// The chooser against a brute force of its own search space: no candidate
// may be better than the one it chose.
#include "brute_force.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/circuit_response.h"
#include "fit/classic_fit.h"
#include "fit/section_choice.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using testing::AllCandidates;
using testing::BestCandidate;
using testing::HighPassMinusThreeDbHz;
using testing::NaturalFrequencyHz;
using testing::WorstDeviationDb;

constexpr double kDbSlack = 1e-9;
constexpr double kPercentSlack = 1e-9;

const std::array<float, 3> kTolerances = {1, 5, 10};

struct Windows {
  const char* name;
  PartWindows windows;
};
const std::array<Windows, 2> kWindows = {{
    {"default", PartWindows{}},
    {"1n..470n, 2k..47k", PartWindows{1e-9, 470e-9, 2e3, 47e3}},
}};

// The sections of the three circuits, written out here: order 1 a
// first-order high-pass, order 2 a Butterworth pair, order 3 the first
// order then a pair of Q 1.
std::vector<SectionTarget> CircuitSections(int order, double cutoffHz) {
  const SectionTarget first{SectionKind::kFirstOrderHighPass, cutoffHz, {}};
  if (order == 1) return {first};
  if (order == 2) {
    return {{SectionKind::kSallenKeyHighPass, cutoffHz, std::sqrt(0.5)}};
  }
  return {first, {SectionKind::kSallenKeyHighPass, cutoffHz, 1.0}};
}

// 14 cutoffs a factor 3.4 apart from 0.37 Hz to about 30 MHz: both ends
// beyond the windows, the middle well inside.
std::vector<double> Cutoffs() {
  std::vector<double> cutoffs;
  for (double f = 0.37; f < 36e6; f *= 3.4) cutoffs.push_back(f);
  return cutoffs;
}

// The chooser's parts are a candidate of the brute force over the windows it
// used, none of which is better, and the requested windows held no candidate
// when it had to widen them.
void ExpectNoBetterCandidate(const SectionTarget& target,
                             const StandardValueFile& resistors,
                             const StandardValueFile& capacitors,
                             const PartWindows& windows) {
  auto chosen = ChooseSectionParts(target, resistors, capacitors, windows);
  ASSERT_TRUE(std::holds_alternative<SectionChoice>(chosen))
      << std::get<DesignFault>(chosen).message;
  const SectionChoice& choice = std::get<SectionChoice>(chosen);
  const double chosenDb = WorstDeviationDb(target, choice.parts);
  EXPECT_NEAR(choice.worstDeviationDb, chosenDb, kDbSlack);
  const auto all = AllCandidates(target, resistors.values(),
                                 capacitors.values(), choice.windowsUsed);
  ASSERT_FALSE(all.empty());
  SectionParts shaping = choice.parts;
  shaping.feedbackOhms = 0;
  EXPECT_NE(std::find(all.begin(), all.end(), shaping), all.end());
  const double chosenError = std::fabs(choice.f0ErrorPercent);
  for (const SectionParts& candidate : all) {
    const double db = WorstDeviationDb(target, candidate);
    ASSERT_GE(db, chosenDb - kDbSlack);
    if (db < chosenDb + kDbSlack) {
      const double error =
          std::fabs(100 * (SectionOf(candidate).f0Hz / target.f0Hz - 1));
      ASSERT_GE(error, chosenError - kPercentSlack);
    }
  }
  if (!(choice.windowsUsed == windows)) {
    EXPECT_TRUE(
        AllCandidates(target, resistors.values(), capacitors.values(), windows)
            .empty());
    EXPECT_FALSE(choice.widenings.empty());
  }
}

TEST(BruteForce, NoBetterPartsForTheThreeCircuits) {
  const ValueFiles& files = testing::ShippedValueFiles();
  const auto& capacitors = std::get<StandardValueFile>(files.Capacitors());
  int designs = 0;
  for (float tolerance : kTolerances) {
    const auto& resistors =
        std::get<StandardValueFile>(files.Resistors(tolerance));
    for (const Windows& windows : kWindows) {
      for (int order = 1; order <= 3; ++order) {
        for (double cutoffHz : Cutoffs()) {
          SCOPED_TRACE(std::to_string(order) + " order, " +
                       std::to_string(cutoffHz) + " Hz, " + resistors.name() +
                       ", " + windows.name);
          for (const SectionTarget& target : CircuitSections(order, cutoffHz)) {
            ExpectNoBetterCandidate(target, resistors, capacitors,
                                    windows.windows);
          }
          ++designs;
        }
      }
    }
  }
  EXPECT_GE(designs, 200);
}

TEST(BruteForce, NoBetterPartsForLowPassSections) {
  const ValueFiles& files = testing::ShippedValueFiles();
  const auto& capacitors = std::get<StandardValueFile>(files.Capacitors());
  for (float tolerance : kTolerances) {
    const auto& resistors =
        std::get<StandardValueFile>(files.Resistors(tolerance));
    for (const Windows& windows : kWindows) {
      for (double f0Hz : {3.7, 1200.0, 45e3, 2.2e6}) {
        SCOPED_TRACE(std::to_string(f0Hz) + " Hz, " + resistors.name() + ", " +
                     windows.name);
        ExpectNoBetterCandidate({SectionKind::kFirstOrderLowPass, f0Hz, {}},
                                resistors, capacitors, windows.windows);
        for (double q : {0.5, 0.577, std::sqrt(0.5), 1.3, 3.0}) {
          SCOPED_TRACE("Q " + std::to_string(q));
          ExpectNoBetterCandidate({SectionKind::kSallenKeyLowPass, f0Hz, q},
                                  resistors, capacitors, windows.windows);
        }
      }
    }
  }
}

// The documented sweep (scripts/fit-sweep.py): for each order and tolerance
// 1,000 cutoffs spread evenly on a log scale from 10 Hz to 100 kHz.
constexpr int kSweepCutoffs = 1000;
double SweepCutoffHz(int k) {
  return 10.0 * std::pow(1e4, static_cast<double>(k) / (kSweepCutoffs - 1));
}

// Median, 90th percentile (as the sweep takes it) and largest of |errors|.
std::array<double, 3> Figures(std::vector<double> errors) {
  for (double& error : errors) error = std::fabs(error);
  std::sort(errors.begin(), errors.end());
  const size_t n = errors.size();
  const double median =
      n % 2 ? errors[n / 2] : (errors[n / 2 - 1] + errors[n / 2]) / 2;
  return {median, errors[std::min(n - 1, n * 9 / 10)], errors.back()};
}

// The -3 dB error of the chooser's parts as the program reports it, from the
// analysis of the circuit.
double ChosenErrorPercent(const FittedCircuit& fitted, double cutoffHz) {
  auto response = AnalyseCircuit(fitted.chosen, std::nullopt, "chosen");
  const auto& edges = std::get<CircuitResponse>(response).Edges();
  return 100 * (edges.lowerHz.value() / cutoffHz - 1);
}

// Over the sweep the documents give, the chooser's figures are those of the
// brute force's best parts, whose -3 dB error comes from its own nodal
// equations: the best the search space allows.
TEST(BruteForce, SweepFiguresAreTheBestTheSpaceAllows) {
  const ValueFiles& files = testing::ShippedValueFiles();
  const auto& capacitors = std::get<StandardValueFile>(files.Capacitors());
  for (float tolerance : kTolerances) {
    const auto& resistors =
        std::get<StandardValueFile>(files.Resistors(tolerance));
    for (int order = 1; order <= 3; ++order) {
      SCOPED_TRACE(std::to_string(order) + " order, " + resistors.name());
      std::vector<double> chosenErrors, bruteErrors;
      for (int k = 0; k < kSweepCutoffs; ++k) {
        const double cutoffHz = SweepCutoffHz(k);
        auto fitted = FitClassicCircuit(order, cutoffHz, resistors, capacitors,
                                        PartWindows{});
        ASSERT_TRUE(std::holds_alternative<FittedCircuit>(fitted));
        const FittedCircuit& circuit = std::get<FittedCircuit>(fitted);
        std::vector<SectionParts> best;
        for (const SectionTarget& target : CircuitSections(order, cutoffHz)) {
          best.push_back(BestCandidate(target, resistors.values(),
                                       capacitors.values(), PartWindows{})
                             .value());
        }
        // A decade of resistance traded for one of capacitance is an exact
        // tie, which either may break its own way: the parts may differ,
        // their scores may not.
        const auto targets = CircuitSections(order, cutoffHz);
        ASSERT_EQ(circuit.sections.size(), best.size());
        for (size_t i = 0; i < best.size(); ++i) {
          SCOPED_TRACE(std::to_string(cutoffHz) + " Hz, section " +
                       std::to_string(i + 1));
          const SectionParts& chosen = circuit.sections[i].parts;
          EXPECT_NEAR(WorstDeviationDb(targets[i], chosen),
                      WorstDeviationDb(targets[i], best[i]), kDbSlack);
          EXPECT_NEAR(NaturalFrequencyHz(chosen) / targets[i].f0Hz,
                      NaturalFrequencyHz(best[i]) / targets[i].f0Hz,
                      kPercentSlack / 100);
        }
        chosenErrors.push_back(ChosenErrorPercent(circuit, cutoffHz));
        const auto edgeHz =
            HighPassMinusThreeDbHz(best, cutoffHz / 8, cutoffHz * 8);
        ASSERT_TRUE(edgeHz.has_value()) << cutoffHz << " Hz";
        bruteErrors.push_back(100 * (*edgeHz / cutoffHz - 1));
      }
      const auto chosen = Figures(chosenErrors);
      const auto brute = Figures(bruteErrors);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(chosen[i], brute[i], 1e-6);
    }
  }
}

}  // namespace
}  // namespace kelvanor
