#include "fit/section_choice.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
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
// within the window.
struct Neighbours {
  std::array<double, 2> values{};
  int count = 0;
};

using Iterator = std::vector<double>::const_iterator;

// The values of a sorted series that WithinWindow keeps: one run, since
// every value before it fails the floor and every value after it the
// ceiling.
struct WindowRun {
  Iterator first;
  Iterator last;
};

WindowRun RunWithin(const std::vector<double>& series, double min, double max) {
  const auto first = std::partition_point(
      series.begin(), series.end(),
      [&](double v) { return !WithinWindow(v, min, INFINITY); });
  const auto last = std::partition_point(
      first, series.end(), [&](double v) { return WithinWindow(v, 0, max); });
  return {first, last};
}

// std::lower_bound's answer, sought from `hint` one value at a time, as
// far as a few values, then by std::lower_bound over the rest: the search's
// consecutive candidates mostly ask for values a few steps apart.
Iterator LowerBoundFrom(const std::vector<double>& series, Iterator hint,
                        double value) {
  constexpr int kSingleSteps = 16;
  if (hint != series.end() && *hint < value) {
    // Everything up to `hint` is below `value`.
    for (int step = 0; step < kSingleSteps; ++step) {
      if (++hint == series.end() || *hint >= value) return hint;
    }
    return std::lower_bound(hint, series.end(), value);
  }
  // Everything from `hint` on is at or above `value`.
  for (int step = 0; step < kSingleSteps; ++step) {
    if (hint == series.begin() || *(hint - 1) < value) return hint;
    --hint;
  }
  return std::lower_bound(series.begin(), hint, value);
}

// `hint` is where the last search of the series ended, and is moved to
// where this one ends.
Neighbours NeighboursOf(const std::vector<double>& series, double ideal,
                        const WindowRun& window, Iterator& hint) {
  Neighbours found;
  if (!std::isfinite(ideal)) return found;
  const auto upper = LowerBoundFrom(series, hint, ideal);
  hint = upper;
  const auto keep = [&](Iterator value) {
    if (value >= window.first && value < window.last) {
      found.values[found.count++] = *value;
    }
  };
  if (upper != series.begin()) keep(upper - 1);
  keep(upper);
  return found;
}

// |gain|^2 of `parts` at `radiansPerSecond` as numerator / denominator:
// SectionGain's numerator and denominator, formed in the same order, whose
// squared magnitudes stand in for the complex division's.
struct PowerGain {
  double numerator = 1;
  double denominator = 1;
};

PowerGain PowerGainOf(const SectionParts& parts, double radiansPerSecond) {
  const double w = radiansPerSecond;
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  switch (parts.kind) {
    case SectionKind::kFirstOrderHighPass:
    case SectionKind::kFirstOrderLowPass: {
      const double wt = w * (r[0] * c[0]);
      const double numerator = IsHighPass(parts.kind) ? wt * wt : 1;
      return {numerator, 1 + wt * wt};
    }
    case SectionKind::kSallenKeyHighPass: {
      const double w2a = w * w * (c[0] * c[1] * r[0] * r[1]);
      const double real = 1 - w2a;
      const double imaginary = w * (r[0] * (c[0] + c[1]));
      return {w2a * w2a, real * real + imaginary * imaginary};
    }
    case SectionKind::kSallenKeyLowPass: {
      const double real = 1 - w * w * (r[0] * r[1] * c[0] * c[1]);
      const double imaginary = w * (c[1] * (r[0] + r[1]));
      return {1, real * real + imaginary * imaginary};
    }
  }
  return {};
}

// How far, relatively, the power ratio of PowerGainOf may be from the one of
// SectionGain's complex division before the quick test could turn a
// candidate away that the full score would keep: the two differ by a few
// units in the last place.
constexpr double kQuickTestSlack = 1e-9;

// Every candidate of one set of windows, keeping the best.
class Search {
 public:
  Search(const SectionTarget& target, const std::vector<double>& resistors,
         const std::vector<double>& capacitors, const PartWindows& windows)
      : target_(target),
        resistors_(resistors),
        capacitors_(capacitors),
        windows_(windows),
        resistorWindow_(RunWithin(resistors, windows.resistorMinOhms,
                                  windows.resistorMaxOhms)),
        hints_{resistors.begin(), resistors.begin()},
        firstPairHints_(hints_) {
    for (std::size_t i = 0; i < kSectionCheckRatios.size(); ++i) {
      const double frequencyHz = kSectionCheckRatios[i] * target.f0Hz;
      idealPower_[i] = std::norm(TargetGain(target, frequencyHz));
      radiansPerSecond_[i] = 2 * std::numbers::pi * frequencyHz;
    }
    if (resistorWindow_.first != resistors.begin()) {
      belowWindowOhms_ = *(resistorWindow_.first - 1);
    }
    if (resistorWindow_.last != resistors.end()) {
      aboveWindowOhms_ = *resistorWindow_.last;
    }
    SetQuickLimits();
  }

  // The best candidate's capacitors, or none when no candidate fits.
  std::optional<SectionParts> Run() {
    const auto [first, last] = RunWithin(
        capacitors_, windows_.capacitorMinFarads, windows_.capacitorMaxFarads);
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
  // Cf from the smallest of ratio 4 Q^2 upward. The ideal Ra only grows
  // and Rb only falls as Cf grows, step by rounded step (each operation on
  // the way is monotone in Cf), and Ra is never below half of Ra + Rb; so
  // once both neighbours of Ra lie above the window, or both of Rb below
  // it, so do those of every larger Cf.
  void TryLowPassPairsOver(double cg, Iterator first, Iterator last) {
    const LowPassResistors resistors(target_, cg);
    if (resistors.SumOhms() / 2 > aboveWindowOhms_) return;
    const double q = *target_.q;
    const double smallestCf = 4 * q * q * cg * (1 - kTieRelative);
    const auto smallest = std::lower_bound(first, last, smallestCf);
    // The resistors of the next Cg's first pair lie near those of this one's.
    hints_ = firstPairHints_;
    for (auto cf = smallest; cf != last; ++cf) {
      SectionParts ideal{target_.kind, resistors.For(*cf), {*cf, cg}, 0};
      ideal.feedbackOhms = MirroredResistanceOhms(ideal);
      if (ideal.resistorsOhms[0] > aboveWindowOhms_ ||
          ideal.resistorsOhms[1] <= belowWindowOhms_) {
        return;
      }
      TryResistors(ideal);
      if (cf == smallest) firstPairHints_ = hints_;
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
    if (first.count == 0) return;
    const Neighbours second = Window(ideal.resistorsOhms[1], hints_[1]);
    for (int i = 0; i < first.count; ++i) {
      for (int j = 0; j < second.count; ++j) {
        Consider(ideal, {first.values[i], second.values[j]});
      }
    }
  }

  Neighbours Window(double ideal, Iterator& hint) const {
    return NeighboursOf(resistors_, ideal, resistorWindow_, hint);
  }

  void Consider(const SectionParts& ideal,
                const std::array<double, 2>& resistors) {
    SectionParts parts = ideal;
    parts.resistorsOhms = resistors;
    if (!PassesQuickTest(parts)) return;
    Score score;
    score.worstPowerRatio = 1;
    // The worst ratio only grows, so a candidate already past the best is
    // left at the first frequency that shows it.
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
    SetQuickLimits();
  }

  // False for a candidate whose power ratio at a check frequency lies so
  // far past the best one's worst ratio that the full score must turn it
  // away: most candidates, tested without a complex division. Anything
  // not a number goes on to the full score.
  bool PassesQuickTest(const SectionParts& parts) const {
    for (std::size_t i = 0; i < kSectionCheckRatios.size(); ++i) {
      const PowerGain gain = PowerGainOf(parts, radiansPerSecond_[i]);
      if (gain.numerator > quickHigh_[i] * gain.denominator ||
          gain.numerator * quickLimit_ < idealPower_[i] * gain.denominator) {
        return false;
      }
    }
    return true;
  }

  void SetQuickLimits() {
    const double worst = bestScore_.worstPowerRatio;
    quickLimit_ = (worst + kTieRelative * worst) * (1 + kQuickTestSlack);
    for (std::size_t i = 0; i < kSectionCheckRatios.size(); ++i) {
      quickHigh_[i] = idealPower_[i] * quickLimit_;
    }
  }

  const SectionTarget& target_;
  const std::vector<double>& resistors_;
  const std::vector<double>& capacitors_;
  const PartWindows& windows_;
  const WindowRun resistorWindow_;
  // The series' nearest values outside the window, if any.
  double belowWindowOhms_ = -INFINITY;
  double aboveWindowOhms_ = INFINITY;
  // Where the last search of each resistor's neighbours ended.
  std::array<Iterator, 2> hints_;
  // Where they ended for the first pair of the last Cg (low-pass).
  std::array<Iterator, 2> firstPairHints_;
  std::array<double, kSectionCheckRatios.size()> idealPower_{};
  std::array<double, kSectionCheckRatios.size()> radiansPerSecond_{};
  // The quick test's bounds on the power ratio, from the best score so far.
  double quickLimit_ = INFINITY;
  std::array<double, kSectionCheckRatios.size()> quickHigh_{};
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
