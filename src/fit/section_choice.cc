#include "fit/section_choice.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

#include "fit/ideal_section.h"
#include "fit/window_widening.h"
#include "values/rounding.h"

namespace kelvanor {
namespace {

// Worst deviations closer than this, relatively, are one: the same R x C in
// two decades differs only by the rounding of the product.
constexpr double kTieRelative = 1e-12;

struct Score {
  // max(|H|^2 / |H0|^2, |H0|^2 / |H|^2) over the check frequencies: its
  // logarithm orders the candidates as the worst deviation in dB does.
  double worstPowerRatio = INFINITY;
  double absF0ErrorPercent = INFINITY;
};

bool Better(const Score& a, const Score& b) {
  const double tie = kTieRelative * b.worstPowerRatio;
  if (a.worstPowerRatio < b.worstPowerRatio - tie) return true;
  if (a.worstPowerRatio > b.worstPowerRatio + tie) return false;
  return a.absF0ErrorPercent < b.absF0ErrorPercent;
}

double F0ErrorPercent(const SectionParts& parts, const SectionTarget& target) {
  return 100 * (SectionOf(parts).f0Hz / target.f0Hz - 1);
}

// The largest value below `ideal` and the smallest at or above it, those
// within [min, max].
struct Neighbours {
  std::array<double, 2> values{};
  int count = 0;
};

using Iterator = std::vector<double>::const_iterator;

// std::lower_bound's answer, sought outward from `hint` in doubling steps:
// the search's consecutive candidates ask for values close together.
Iterator LowerBoundFrom(const std::vector<double>& series, Iterator hint,
                        double value) {
  std::ptrdiff_t step = 1;
  if (hint == series.end() || *hint >= value) {
    // Everything from `high` on is at or above `value`.
    for (Iterator high = hint; high != series.begin(); step *= 2) {
      const Iterator low = high - std::min(step, high - series.begin());
      if (*low < value) return std::lower_bound(low, high, value);
      high = low;
    }
    return series.begin();
  }
  // Everything up to `low` is below `value`.
  for (Iterator low = hint; low + 1 != series.end(); step *= 2) {
    const Iterator high = low + std::min(step, series.end() - low - 1);
    if (*high >= value) return std::lower_bound(low + 1, high, value);
    low = high;
  }
  return series.end();
}

// `hint` is where the last search of the series ended, and is moved to
// where this one ends.
Neighbours NeighboursOf(const std::vector<double>& series, double ideal,
                        double min, double max, Iterator& hint) {
  Neighbours found;
  if (!std::isfinite(ideal)) return found;
  const auto upper = LowerBoundFrom(series, hint, ideal);
  hint = upper;
  const auto keep = [&](double value) {
    if (WithinWindow(value, min, max)) found.values[found.count++] = value;
  };
  if (upper != series.begin()) keep(*(upper - 1));
  if (upper != series.end()) keep(*upper);
  return found;
}

// Every candidate of one set of windows, keeping the best.
class Search {
 public:
  Search(const SectionTarget& target, const std::vector<double>& resistors,
         const std::vector<double>& capacitors, const PartWindows& windows)
      : target_(target),
        resistors_(resistors),
        capacitors_(capacitors),
        windows_(windows),
        hints_{resistors.begin(), resistors.begin()} {
    for (std::size_t i = 0; i < kSectionCheckRatios.size(); ++i) {
      idealPower_[i] =
          std::norm(TargetGain(target, kSectionCheckRatios[i] * target.f0Hz));
    }
  }

  // The best candidate's capacitors, or none when no candidate fits.
  std::optional<SectionParts> Run() {
    const auto [first, last] = CapacitorsInWindow();
    for (auto c = first; c != last; ++c) {
      if (target_.kind == SectionKind::kSallenKeyLowPass) {
        TryLowPassPairsOver(*c, first, last);
      } else {
        TryResistorsFor({*c, 0});
      }
    }
    return best_;
  }

  double WorstDeviationDb() const {
    return 10 * std::log10(bestScore_.worstPowerRatio);
  }

 private:
  std::pair<Iterator, Iterator> CapacitorsInWindow() const {
    auto first = capacitors_.begin();
    while (first != capacitors_.end() &&
           !WithinWindow(*first, windows_.capacitorMinFarads, INFINITY)) {
      ++first;
    }
    auto last = first;
    while (last != capacitors_.end() &&
           WithinWindow(*last, 0, windows_.capacitorMaxFarads)) {
      ++last;
    }
    return {first, last};
  }

  // Cf from the smallest of ratio 4 Q^2 upward: Rb falls as Cf grows, so
  // once both its neighbours lie below the resistor floor every larger Cf is
  // out of the window too.
  void TryLowPassPairsOver(double cg, Iterator first, Iterator last) {
    const double q = *target_.q;
    const double smallestCf = 4 * q * q * cg * (1 - kTieRelative);
    for (auto cf = std::lower_bound(first, last, smallestCf); cf != last;
         ++cf) {
      const SectionParts ideal = IdealSection(target_, {*cf, cg});
      const double rb = ideal.resistorsOhms[1];
      if (rb < windows_.resistorMinOhms &&
          NeighboursOf(resistors_, rb, windows_.resistorMinOhms, INFINITY,
                       hints_[1])
                  .count == 0) {
        return;
      }
      TryResistors(ideal);
    }
  }

  void TryResistorsFor(const std::array<double, 2>& capacitors) {
    TryResistors(IdealSection(target_, capacitors));
  }

  void TryResistors(const SectionParts& ideal) {
    const Neighbours first = Window(ideal.resistorsOhms[0], hints_[0]);
    if (!IsSecondOrder(ideal.kind)) {
      for (int i = 0; i < first.count; ++i) {
        Consider(ideal, {first.values[i], 0});
      }
      return;
    }
    const Neighbours second = Window(ideal.resistorsOhms[1], hints_[1]);
    for (int i = 0; i < first.count; ++i) {
      for (int j = 0; j < second.count; ++j) {
        Consider(ideal, {first.values[i], second.values[j]});
      }
    }
  }

  Neighbours Window(double ideal, Iterator& hint) const {
    return NeighboursOf(resistors_, ideal, windows_.resistorMinOhms,
                        windows_.resistorMaxOhms, hint);
  }

  void Consider(const SectionParts& ideal,
                const std::array<double, 2>& resistors) {
    SectionParts parts = ideal;
    parts.resistorsOhms = resistors;
    Score score;
    score.worstPowerRatio = 1;
    // The worst ratio only grows, so a candidate already past the best is
    // left at the first frequency that shows it: most candidates are.
    const double tie = kTieRelative * bestScore_.worstPowerRatio;
    for (std::size_t i = 0; i < kSectionCheckRatios.size(); ++i) {
      const double ratio =
          std::norm(SectionGain(parts, kSectionCheckRatios[i] * target_.f0Hz)) /
          idealPower_[i];
      score.worstPowerRatio =
          std::max({score.worstPowerRatio, ratio, 1 / ratio});
      if (score.worstPowerRatio > bestScore_.worstPowerRatio + tie) return;
    }
    score.absF0ErrorPercent = std::fabs(F0ErrorPercent(parts, target_));
    if (!Better(score, bestScore_)) return;
    best_ = parts;
    bestScore_ = score;
  }

  const SectionTarget& target_;
  const std::vector<double>& resistors_;
  const std::vector<double>& capacitors_;
  const PartWindows& windows_;
  // Where the last search of each resistor's neighbours ended.
  std::array<Iterator, 2> hints_;
  std::array<double, kSectionCheckRatios.size()> idealPower_{};
  std::optional<SectionParts> best_;
  Score bestScore_;
};

std::optional<DesignFault> CheckInputs(const SectionTarget& target,
                                       const StandardValueFile& resistors,
                                       const StandardValueFile& capacitors,
                                       const PartWindows& w) {
  for (const StandardValueFile* file : {&resistors, &capacitors}) {
    if (!LargestValueOfSoundSeries(*file)) {
      return DesignFault{"Damaged standard-value file", file->name()};
    }
  }
  const bool f0Sound = target.f0Hz > 0 && std::isfinite(target.f0Hz);
  const bool qSound = !IsSecondOrder(target.kind) ||
                      (target.q && *target.q > 0 && std::isfinite(*target.q));
  if (!f0Sound || !qSound) return DesignFault{"Bad section target", ""};
  const bool windowsSound = w.capacitorMinFarads > 0 &&
                            w.capacitorMinFarads <= w.capacitorMaxFarads &&
                            std::isfinite(w.capacitorMaxFarads) &&
                            w.resistorMinOhms > 0 &&
                            w.resistorMinOhms <= w.resistorMaxOhms &&
                            std::isfinite(w.resistorMaxOhms);
  if (!windowsSound) return DesignFault{"Bad part windows", ""};
  return std::nullopt;
}

// `windows` opened to the ends of the series wherever those lie beyond.
PartWindows WholeSeries(const PartWindows& windows,
                        const StandardValueFile& resistors,
                        const StandardValueFile& capacitors) {
  return {std::min(windows.capacitorMinFarads, capacitors.values().front()),
          std::max(windows.capacitorMaxFarads, capacitors.values().back()),
          std::min(windows.resistorMinOhms, resistors.values().front()),
          std::max(windows.resistorMaxOhms, resistors.values().back())};
}

}  // namespace

double NearestValue(const std::vector<double>& series, double ideal) {
  const auto upper = std::lower_bound(series.begin(), series.end(), ideal);
  if (upper == series.begin()) return *upper;
  if (upper == series.end()) return series.back();
  const double lower = *(upper - 1);
  return *upper - ideal < ideal - lower ? *upper : lower;
}

std::variant<SectionChoice, DesignFault> ChooseSectionParts(
    const SectionTarget& target, const StandardValueFile& resistorSeries,
    const StandardValueFile& capacitorSeries, const PartWindows& windows) {
  if (auto fault =
          CheckInputs(target, resistorSeries, capacitorSeries, windows)) {
    return *fault;
  }
  PartWindows used = windows;
  for (;;) {
    Search search(target, resistorSeries.values(), capacitorSeries.values(),
                  used);
    if (std::optional<SectionParts> parts = search.Run()) {
      parts->feedbackOhms =
          NearestValue(resistorSeries.values(), MirroredResistanceOhms(*parts));
      SectionChoice choice;
      choice.parts = *parts;
      choice.idealParts = IdealSection(target, parts->capacitorsFarads);
      choice.worstDeviationDb = search.WorstDeviationDb();
      choice.f0ErrorPercent = F0ErrorPercent(*parts, target);
      choice.windowsUsed = used;
      choice.widenings = PassedLimits(target, *parts, windows);
      return choice;
    }
    PartWindows wider = WidenedOnce(used);
    if (wider == used)
      wider = WholeSeries(used, resistorSeries, capacitorSeries);
    if (wider == used) {
      return DesignFault{std::string(kNoPartsFit),
                         resistorSeries.name() + ", " + capacitorSeries.name()};
    }
    used = wider;
  }
}

}  // namespace kelvanor
