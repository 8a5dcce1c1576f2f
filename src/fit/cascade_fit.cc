/*
 * Fits standard parts to a chain of sections one at a time, then switches single resistors so that
 * the cutoff of the whole chain lands nearer the goal. FitCascade fills parallel vectors with one
 * entry per target, and Polish relies on their matching indices: it reads the ideal resistors and
 * the windows in use, and changes only the chosen parts. Feedback resistors are settled last, from
 * the final shaping resistors.
 */
#include "fit/cascade_fit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/transfer_function.h"
#include "fit/ideal_section.h"

namespace kelvanor {
namespace {

// The cascade's cutoff error against the goal, as a ratio's distance from
// 1 in either direction; infinite where it has no cutoff.
double CutoffMiss(const CascadeParts& parts, const CascadeGoal& goal) {
  const auto transfer = CascadeTransferFunction(parts, std::nullopt);
  if (!transfer) return INFINITY;
  const auto edge =
      EdgeAtPowerRatioNear(*transfer, goal.cutoffPowerRatio,
                           IsHighPass(parts.front().kind), goal.cutoffHz);
  if (!edge) return INFINITY;
  // The logarithm weighs both directions alike: an edge at half the goal and one at twice it both
  // miss by ln 2, about 0.693.
  return std::fabs(std::log(*edge / goal.cutoffHz));
}

// The standard neighbour of `ideal` on the other side from `chosen`, if
// the series has one within [min, max].
std::optional<double> OtherNeighbour(const std::vector<double>& series,
                                     double ideal, double chosen, double min,
                                     double max) {
  const auto upper = std::lower_bound(series.begin(), series.end(), ideal);
  std::optional<double> other;
  // With series values 10, 12 and 15 and an ideal of 11, `upper` points at 12: a chosen 10 gives
  // 12, a chosen 12 gives 10.
  if (chosen < ideal) {
    if (upper != series.end()) other = *upper;
  } else if (upper != series.begin()) {
    other = *(upper - 1);
  }
  if (other && (*other < min || *other > max || *other == chosen)) {
    return std::nullopt;
  }
  return other;
}

// A greedy descent, one resistor a move: each round tries every shaping resistor at its other
// neighbour and keeps the trial with the smallest miss. The ideal values stay fixed, so a resistor
// only switches between the two series values around its own.
void Polish(FittedCascade& fitted, const CascadeGoal& goal,
            const std::vector<double>& series) {
  double miss = CutoffMiss(fitted.chosen, goal);
  constexpr int kMaxMoves = 8;
  for (int move = 0; move < kMaxMoves; ++move) {
    CascadeParts best = fitted.chosen;
    double bestMiss = miss;
    for (std::size_t i = 0; i < fitted.chosen.size(); ++i) {
      // These may be wider than the caller's windows, so a section that needed widening is held to
      // the limits its parts were found in.
      const PartWindows& windows = fitted.sections[i].windowsUsed;
      for (int k = 0; k < ShapingResistorCount(fitted.chosen[i].kind); ++k) {
        const auto other =
            OtherNeighbour(series, fitted.ideal[i].resistorsOhms[k],
                           fitted.chosen[i].resistorsOhms[k],
                           windows.resistorMinOhms, windows.resistorMaxOhms);
        if (!other) continue;
        CascadeParts trial = fitted.chosen;
        trial[i].resistorsOhms[k] = *other;
        const double trialMiss = CutoffMiss(trial, goal);
        if (trialMiss < bestMiss) {
          bestMiss = trialMiss;
          best = std::move(trial);
        }
      }
    }
    // Without a strict gain the loop ends, so it cannot switch a resistor back and forth at equal
    // miss.
    if (!(bestMiss < miss)) break;
    miss = bestMiss;
    fitted.chosen = std::move(best);
  }
  // The trials copy the old feedback value, so it is renewed here: moving Ra from 10k to 12k
  // beside an Rb of 8.2k raises the resistance to match from 18.2k to 20.2k.
  for (SectionParts& section : fitted.chosen) {
    section.feedbackOhms =
        NearestValue(series, MirroredResistanceOhms(section));
  }
}

}  // namespace

std::variant<FittedCascade, DesignFault> FitCascade(
    const std::vector<SectionTarget>& targets, const CascadeGoal& goal,
    const StandardValueFile& resistorSeries,
    const StandardValueFile& capacitorSeries, const PartWindows& windows) {
  if (targets.empty()) return DesignFault{"Bad order", ""};
  FittedCascade fitted;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    auto chosen = ChooseSectionParts(targets[i], resistorSeries,
                                     capacitorSeries, windows);
    if (auto* fault = std::get_if<DesignFault>(&chosen)) return *fault;
    SectionChoice& choice = std::get<SectionChoice>(chosen);
    for (const std::string& widening : choice.widenings) {
      fitted.warnings.push_back("section " + std::to_string(i + 1) + ": " +
                                widening);
    }
    fitted.chosen.push_back(choice.parts);
    fitted.ideal.push_back(choice.idealParts);
    fitted.sections.push_back(std::move(choice));
  }
  Polish(fitted, goal, resistorSeries.values());
  return fitted;
}

}  // namespace kelvanor
