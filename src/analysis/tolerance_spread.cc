/*
 * Measures how far a filter's -3 dB frequency moves when its parts stray within their tolerances.
 * A circuit is turned into a cascade, the inputs are checked, and the parts that shape the
 * response are put in a fixed list whose order numbers them in every later step. Seeded trials
 * then draw a position from -1 to 1 for each part, rebuild the transfer function and find its
 * edge, which gives the mean, the percentiles and the yield. The most extreme trials, with the
 * extreme corners of the tolerance box, are the starting points of the worst-case search, so the
 * trials must run first.
 */
#include "analysis/tolerance_spread.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "analysis/random.h"
#include "analysis/transfer_function.h"

namespace kelvanor {

namespace {

std::optional<AnalysisFault> CheckTolerance(double percent,
                                            std::string_view what) {
  // Written as the accepted range, so that a NaN, for which both comparisons are false, falls
  // through to the fault. Under 100 % keeps the factor 1 - tolerance above zero, and with it every
  // varied value.
  if (percent >= 0 && percent < 100) return std::nullopt;
  return AnalysisFault{"the " + std::string(what) + " tolerance " +
                       ShortestText(percent) +
                       " % is not from 0 to under 100 %"};
}

std::optional<AnalysisFault> CheckYieldBand(
    const std::optional<YieldBand>& band) {
  if (!band) return std::nullopt;
  const double ratio = band->cutoffPowerRatio;
  if (ratio > 0 && std::isfinite(ratio)) return std::nullopt;
  return AnalysisFault{
      "the gain that defines the yield's cutoff is not a positive finite "
      "number"};
}

// Sorted values; linear between the two nearest ranks.
double Percentile(const std::vector<double>& sorted, double fraction) {
  // The fractional rank: for 2000 trials and 0.025, h = 1999 x 0.025 = 49.975, so the result lies
  // 97.5 % of the way from sorted[49] to sorted[50]. The vector must not be empty, as size() - 1
  // would wrap around.
  const double h = static_cast<double>(sorted.size() - 1) * fraction;
  const auto below = static_cast<std::size_t>(h);
  // The last rank has no neighbour above it; a single trial always ends here.
  if (below + 1 >= sorted.size()) return sorted[below];
  return sorted[below] +
         (h - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

// e^t for t from -4.5 to 0 with IEEE operations alone: the series of
// e^(t / 16), then squared four times.
double ExpOfIeeeOperations(double t) {
  // Dividing by 16 brings x into -0.28125 to 0, where the first term left out, x^15 / 15!, is
  // about 4e-21 and far below the rounding of a double. The library's exponential may differ in
  // its last bit between machines, which could flip a draw in Position and shift all that follow.
  const double x = t / 16;
  double term = 1, sum = 1;
  for (int k = 1; k <= 14; ++k) {
    term = term * x / k;
    sum += term;
  }
  // Each squaring doubles the exponent, so four of them turn e^(t / 16) into e^t.
  for (int k = 0; k < 4; ++k) sum *= sum;
  return sum;
}

// A part's place within its tolerance, -1 to 1.
double Position(Xoshiro256StarStar& random, SpreadDistribution distribution) {
  // Rejection sampling: the normal case takes two numbers from the generator for each attempt, the
  // uniform case one in all. The number and order of these calls decide every later draw, so
  // changing them changes the results of a given seed.
  for (;;) {
    const double x = 2 * random.NextUnit() - 1;
    if (distribution == SpreadDistribution::kUniform) return x;
    // The tolerance is 3 sigma, so z stays within -3 to 3 and the exponent within the -4.5 to 0
    // the series is made for. At x = 0.5, z = 1.5 and the draw is kept when the second number is
    // below e^-1.125, about 0.325.
    const double z = 3 * x;
    if (random.NextUnit() < ExpOfIeeeOperations(-z * z / 2)) return x;
  }
}

AnalysisFault NotComputable() {
  return {
      "the -3 dB point of the parts within their tolerances cannot be "
      "computed"};
}

// One part that shapes the response: where it sits in the cascade and its
// tolerance as a fraction.
struct VariedPart {
  std::size_t section = 0;
  bool capacitor = false;
  // Index into the section's resistors or capacitors, as `capacitor` says.
  int slot = 0;
  double tolerance = 0;
};

// Gives a reference into `parts`, so that callers can write a new value in place; the const
// overload below reads the nominal one.
double& ValueOf(CascadeParts& parts, const VariedPart& part) {
  auto& section = parts[part.section];
  return part.capacitor ? section.capacitorsFarads[part.slot]
                        : section.resistorsOhms[part.slot];
}

double ValueOf(const CascadeParts& parts, const VariedPart& part) {
  const auto& section = parts[part.section];
  return part.capacitor ? section.capacitorsFarads[part.slot]
                        : section.resistorsOhms[part.slot];
}

std::vector<VariedPart> VariedParts(const CascadeParts& parts,
                                    double resistorTolerance,
                                    double capacitorTolerance) {
  std::vector<VariedPart> varied;
  // All the resistors of the cascade come first, then all the capacitors. This is the order of the
  // random draws and of the bits of a corner number, so it must stay as it is. A part with zero
  // tolerance is listed too and still uses up its draws.
  for (bool capacitor : {false, true}) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const SectionKind kind = parts[i].kind;
      const int count =
          capacitor ? ShapingCapacitorCount(kind) : ShapingResistorCount(kind);
      for (int slot = 0; slot < count; ++slot) {
        varied.push_back({i, capacitor, slot,
                          capacitor ? capacitorTolerance : resistorTolerance});
      }
    }
  }
  return varied;
}

// The crossing of one level by a set of parts, the lower edge of a
// high-pass and the upper edge of a low-pass, searched for near the
// nominal parts' own: the parts within their tolerances keep it near.
class EdgeOfParts {
 public:
  EdgeOfParts(bool highPass, double powerRatio, double nearHz)
      : highPass_(highPass), powerRatio_(powerRatio), nearHz_(nearHz) {}
  // Nothing where the nominal parts have no such edge.
  static std::optional<EdgeOfParts> Of(const CascadeParts& nominal,
                                       bool highPass, double powerRatio) {
    // No op-amp is passed, here or for the trials, so the followers are ideal and only the parts
    // move the edge.
    const auto transfer = CascadeTransferFunction(nominal, std::nullopt);
    if (!transfer) return std::nullopt;
    // This looks over all frequencies once; the edge found becomes the starting point of the
    // quicker local search made for each varied set of parts.
    const PassbandEdges edges = EdgesAtPowerRatio(*transfer, powerRatio);
    const std::optional<double> hertz =
        highPass ? edges.lowerHz : edges.upperHz;
    if (!hertz) return std::nullopt;
    return EdgeOfParts(highPass, powerRatio, *hertz);
  }
  // The same at another level, searched for from this one's edge where the
  // nominal parts have none there.
  EdgeOfParts AtLevel(const CascadeParts& nominal, double powerRatio) const {
    return Of(nominal, highPass_, powerRatio)
        .value_or(EdgeOfParts(highPass_, powerRatio, nearHz_));
  }
  // Takes a ready transfer function, so that a trial can measure two levels without building it
  // twice.
  std::optional<double> operator()(const TransferFunction& transfer) const {
    return EdgeAtPowerRatioNear(transfer, powerRatio_, highPass_, nearHz_);
  }
  std::optional<double> operator()(const CascadeParts& parts) const {
    const auto transfer = CascadeTransferFunction(parts, std::nullopt);
    if (!transfer) return std::nullopt;
    return (*this)(*transfer);
  }

 private:
  bool highPass_;
  double powerRatio_;
  double nearHz_;
};

// The box of the tolerances around the nominal parts, and the search for
// the extreme of the -3 dB point in it.
class WorstCaseSearch {
 public:
  // The nominal parts are held by reference and must outlive the search; the list of varied parts
  // is its own copy.
  WorstCaseSearch(const CascadeParts& nominal, std::vector<VariedPart> varied,
                  EdgeOfParts edge)
      : nominal_(nominal), varied_(std::move(varied)), edge_(edge) {}

  // The extreme found (the lowest for `sign` -1, the highest for +1) from
  // the corner `start` (+1 or -1 for each part); nothing when a point of the
  // box cannot be computed.
  std::optional<double> Extreme(std::vector<double> start, double sign) {
    // `trial` holds the part values that belong to the positions in `start`, and `best` is the
    // edge they give. SearchPart keeps all three in step, so each part is searched with the
    // improvements of those before it already in place.
    CascadeParts trial = nominal_;
    SetAll(trial, start);
    std::optional<double> best = edge_(trial);
    if (!best) return std::nullopt;
    constexpr int kMaxSweeps = 4;
    // Moving one part can make a move of another worthwhile, hence further sweeps; a sweep that
    // improves nothing ends the search early.
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
      bool moved = false;
      for (std::size_t i = 0; i < varied_.size(); ++i) {
        const auto found = SearchPart(trial, start, i, sign, *best);
        if (!found) return std::nullopt;
        if (sign * (*found - *best) > 0) {
          best = found;
          moved = true;
        }
      }
      if (!moved) break;
    }
    return best;
  }

  // For every corner, or for the sensitivities' corner: the lowest and the
  // highest.
  std::optional<std::pair<double, double>> Corners() {
    CascadeParts trial = nominal_;
    double low = HUGE_VAL;
    double high = 0;
    const std::size_t count = varied_.size();
    // Bit i of the number puts part i at its upper end when set: with three parts, corner 5
    // (binary 101) has parts 0 and 2 high and part 1 low. The shift needs fewer parts than an
    // unsigned has bits; the caller allows at most kMaxCornerParts, which makes 1024 corners.
    for (unsigned corner = 0; corner < (1u << count); ++corner) {
      for (std::size_t i = 0; i < count; ++i) {
        const double sign = (corner >> i) & 1u ? 1.0 : -1.0;
        ValueOf(trial, varied_[i]) =
            ValueOf(nominal_, varied_[i]) * (1 + sign * varied_[i].tolerance);
      }
      const std::optional<double> hertz = edge_(trial);
      if (!hertz) return std::nullopt;
      // Strict comparisons keep the first of several equal corners. Both are tested for each
      // corner, as the first one is the lowest and the highest so far.
      if (*hertz < low) {
        low = *hertz;
        lowCorner_ = corner;
      }
      if (*hertz > high) {
        high = *hertz;
        highCorner_ = corner;
      }
    }
    return std::pair{low, high};
  }

  std::vector<double> CornerOf(unsigned corner) const {
    std::vector<double> signs(varied_.size());
    for (std::size_t i = 0; i < signs.size(); ++i) {
      signs[i] = (corner >> i) & 1u ? 1.0 : -1.0;
    }
    return signs;
  }
  // Both corner numbers mean something only after Corners() has returned a value.
  unsigned LowCorner() const { return lowCorner_; }
  unsigned HighCorner() const { return highCorner_; }

  // The sign of each part's effect on the point at the nominal values:
  // +1 where raising the part raises the point.
  std::optional<std::vector<double>> Sensitivities() {
    CascadeParts trial = nominal_;
    const std::optional<double> centre = edge_(trial);
    if (!centre) return std::nullopt;
    std::vector<double> signs(varied_.size());
    for (std::size_t i = 0; i < varied_.size(); ++i) {
      double& value = ValueOf(trial, varied_[i]);
      const double original = value;
      // A step of one part in a million, whatever the part's tolerance, shows the direction of the
      // effect near the nominal values.
      value = original * (1 + 1e-6);
      const std::optional<double> moved = edge_(trial);
      // Restored before the result is checked, so that each part is moved alone. A part without
      // any effect counts as +1.
      value = original;
      if (!moved) return std::nullopt;
      signs[i] = *moved >= *centre ? 1.0 : -1.0;
    }
    return signs;
  }

 private:
  void SetAll(CascadeParts& trial, const std::vector<double>& position) const {
    for (std::size_t i = 0; i < varied_.size(); ++i) {
      // Worked out from the nominal value and not from the trial's, so that rounding does not
      // build up over repeated moves. Position 0.5 at a tolerance of 0.1 gives 1.05 times the
      // nominal value.
      ValueOf(trial, varied_[i]) = ValueOf(nominal_, varied_[i]) *
                                   (1 + position[i] * varied_[i].tolerance);
    }
  }

  std::optional<double> At(CascadeParts& trial, std::size_t i,
                           double position) const {
    // Leaves the part at this position; a caller that only wanted to probe must put it back.
    ValueOf(trial, varied_[i]) =
        ValueOf(nominal_, varied_[i]) * (1 + position * varied_[i].tolerance);
    return edge_(trial);
  }

  // Part i over [-1, 1] of its tolerance, the others held: where a small
  // step either way from the part's position moves the point the right
  // way, the extreme of a golden-section search over the whole tolerance
  // and of its two ends; the position is left at the extreme found.
  std::optional<double> SearchPart(CascadeParts& trial,
                                   std::vector<double>& position, std::size_t i,
                                   double sign, double current) {
    // Every position gives the same value here, so there is nothing to search.
    if (varied_[i].tolerance == 0) return current;
    const double from = position[i];
    bool promising = false;
    // One or two evaluations decide whether the long search is worth making. From a corner only
    // the inward step is inside the box: at position 1, 1.001 is skipped and 0.999 tried.
    for (double step : {-1e-3, 1e-3}) {
      const double to = from + step;
      if (to < -1 || to > 1) continue;
      const auto probe = At(trial, i, to);
      if (!probe) return std::nullopt;
      promising = promising || sign * (*probe - current) > 0;
    }
    if (!promising) {
      // The probes have moved the part, so it goes back to where `position` says it is.
      At(trial, i, from);
      return current;
    }
    constexpr double kGolden = 0.6180339887498949;
    double a = -1;
    double b = 1;
    // The first two inner points are about -0.236 and 0.236. As the golden ratio's inverse k
    // satisfies k^2 = 1 - k, one of them falls on an inner point of the narrowed interval, and
    // each round needs only one new evaluation.
    double x1 = b - kGolden * (b - a);
    double x2 = a + kGolden * (b - a);
    auto f1 = At(trial, i, x1);
    auto f2 = At(trial, i, x2);
    for (int k = 0; k < 60 && f1 && f2; ++k) {
      // The better point at x1 means the part of the interval above x2 can go; otherwise the part
      // below x1 goes.
      if (sign * (*f1 - *f2) > 0) {
        b = x2;
        x2 = x1;
        f2 = f1;
        x1 = b - kGolden * (b - a);
        f1 = At(trial, i, x1);
      } else {
        a = x1;
        x1 = x2;
        f1 = f2;
        x2 = a + kGolden * (b - a);
        f2 = At(trial, i, x2);
      }
      // The width starts at 2 and shrinks by 0.618 each round, which gets below 1e-9 after 45
      // rounds, before the limit of 60.
      if (b - a < 1e-9) break;
    }
    if (!f1 || !f2) return std::nullopt;
    double bestX = sign * (*f1 - *f2) > 0 ? x1 : x2;
    double best = sign * (*f1 - *f2) > 0 ? *f1 : *f2;
    // The golden section closes in on an end without ever evaluating it, and can settle on a
    // lesser extreme where there are several, so both ends are tried as well.
    for (double end : {-1.0, 1.0}) {
      const auto atEnd = At(trial, i, end);
      if (!atEnd) return std::nullopt;
      if (sign * (*atEnd - best) > 0) {
        best = *atEnd;
        bestX = end;
      }
    }
    // A move is accepted only if it beats the value passed in, so the result is never worse than
    // `current`. Position and part value are updated together, since At has last left the part at
    // an end.
    if (sign * (best - current) > 0) {
      position[i] = bestX;
      At(trial, i, bestX);
      return best;
    }
    At(trial, i, from);
    return current;
  }

  const CascadeParts& nominal_;
  std::vector<VariedPart> varied_;
  EdgeOfParts edge_;
  unsigned lowCorner_ = 0;
  unsigned highCorner_ = 0;
};

// True for an empty cascade as well, as is AllLowPass.
bool AllHighPass(const CascadeParts& parts) {
  return std::all_of(parts.begin(), parts.end(),
                     [](const SectionParts& s) { return IsHighPass(s.kind); });
}

bool AllLowPass(const CascadeParts& parts) {
  return std::none_of(parts.begin(), parts.end(),
                      [](const SectionParts& s) { return IsHighPass(s.kind); });
}

}  // namespace

std::string_view SpreadDistributionName(SpreadDistribution distribution) {
  return distribution == SpreadDistribution::kNormal ? "normal" : "uniform";
}

SpreadYield YieldOf(int successes, int trials, double specPercent) {
  constexpr double z = 1.959963984540054;  // the normal's 97.5 % point
  const double n = trials;
  const double p = successes / n;
  const double scale = 1 + z * z / n;
  // For 1900 of 2000, p is 0.95 and the interval runs from about 0.9396 to 0.9587, its centre
  // drawn slightly towards one half. It keeps a width even when every trial succeeds: 10 of 10
  // gives about 0.72 to 1.
  const double centre = (p + z * z / (2 * n)) / scale;
  const double half =
      z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / scale;
  // The clamps keep rounding from taking the limits outside 0 to 1.
  return {specPercent, successes, p, std::max(0.0, centre - half),
          std::min(1.0, centre + half)};
}

std::string_view WorstCaseMethodName(WorstCaseMethod method) {
  switch (method) {
    case WorstCaseMethod::kCornersAndInteriorSearch:
      return "corners and interior search";
    case WorstCaseMethod::kSensitivityCornerAndInteriorSearch:
      return "sensitivity corner and interior search";
  }
  return {};
}

std::variant<ToleranceSpread, AnalysisFault> SpreadOf(
    const CircuitParts& nominal, double resistorTolerancePercent,
    const SpreadSettings& settings) {
  if (auto fault = CheckParts(nominal, "chosen")) return *fault;
  return CascadeSpreadOf(CascadeOf(nominal), resistorTolerancePercent,
                         settings);
}

std::variant<ToleranceSpread, AnalysisFault> CascadeSpreadOf(
    const CascadeParts& nominal, double resistorTolerancePercent,
    const SpreadSettings& settings) {
  if (auto fault = CheckCascade(nominal, "chosen")) return *fault;
  // A single flag chooses the lower or the upper edge for the whole cascade, which a mixture would
  // leave undecided.
  if (!AllHighPass(nominal) && !AllLowPass(nominal)) {
    return AnalysisFault{"the cascade mixes high-pass and low-pass sections"};
  }
  if (auto fault = CheckTolerance(resistorTolerancePercent, "resistor")) {
    return *fault;
  }
  if (auto fault =
          CheckTolerance(settings.capacitorTolerancePercent, "capacitor")) {
    return *fault;
  }
  if (auto fault = CheckYieldBand(settings.yieldBand)) return *fault;
  if (settings.trials < 1 || settings.trials > kMaxSpreadTrials) {
    return AnalysisFault{
        "the number of trials " + std::to_string(settings.trials) +
        " is not from 1 to " + std::to_string(kMaxSpreadTrials)};
  }
  const std::vector<VariedPart> varied =
      VariedParts(nominal, resistorTolerancePercent / 100,
                  settings.capacitorTolerancePercent / 100);
  const bool highPass = AllHighPass(nominal);
  const std::optional<EdgeOfParts> edgeOf =
      EdgeOfParts::Of(nominal, highPass, kMinusThreeDbPowerRatio);
  if (!edgeOf) return NotComputable();

  ToleranceSpread spread;
  spread.trials = settings.trials;
  spread.seed = settings.seed;
  spread.resistorTolerancePercent = resistorTolerancePercent;
  spread.capacitorTolerancePercent = settings.capacitorTolerancePercent;

  Xoshiro256StarStar random(settings.seed);
  std::vector<double> edges(static_cast<std::size_t>(settings.trials));
  // Each trial overwrites every varied part from the nominal value, so nothing carries over from
  // the trial before; the other parts keep their nominal values.
  CascadeParts trial = nominal;
  double sum = 0;
  const std::optional<YieldBand>& band = settings.yieldBand;
  // The yield's own crossing, where the band's level is not -3 dB.
  const bool otherLevel =
      band && band->cutoffPowerRatio != kMinusThreeDbPowerRatio;
  const EdgeOfParts cutoffOf =
      otherLevel ? edgeOf->AtLevel(nominal, band->cutoffPowerRatio) : *edgeOf;
  int inSpec = 0;
  // The positions (-1 to 1 of each tolerance) of the lowest and the
  // highest trial: the worst case's search starts from them too.
  std::vector<double> position(varied.size());
  std::vector<double> lowestTrial;
  std::vector<double> highestTrial;
  double lowestHz = HUGE_VAL;
  double highestHz = 0;
  for (double& edge : edges) {
    for (std::size_t i = 0; i < varied.size(); ++i) {
      position[i] = Position(random, settings.distribution);
      ValueOf(trial, varied[i]) =
          ValueOf(nominal, varied[i]) * (1 + varied[i].tolerance * position[i]);
    }
    const auto transfer = CascadeTransferFunction(trial, std::nullopt);
    if (!transfer) return NotComputable();
    const std::optional<double> hertz = (*edgeOf)(*transfer);
    // A trial without a -3 dB point ends the whole calculation, whereas one that misses only the
    // yield's own level is counted as outside the band.
    if (!hertz) return NotComputable();
    edge = *hertz;
    // The deviation is relative to the band's cutoff: with 1000 Hz and 5 %, a board at 1040 Hz
    // deviates by 0.04 and counts, one at 1060 Hz by 0.06 and does not.
    if (band) {
      const std::optional<double> cutoffHz =
          otherLevel ? cutoffOf(*transfer) : hertz;
      // A board whose gain never reaches the level (an even-order
      // Chebyshev's peaks all below the followers' unity) has no cutoff,
      // and so none in the band.
      if (cutoffHz &&
          std::abs(*cutoffHz / band->cutoffHz - 1) <= band->percent / 100) {
        ++inSpec;
      }
    }
    // Added in the order of the trials, before the sorting, as another order could round the sum
    // differently.
    sum += edge;
    if (edge < lowestHz) {
      lowestHz = edge;
      lowestTrial = position;
    }
    if (edge > highestHz) {
      highestHz = edge;
      highestTrial = position;
    }
  }
  spread.meanHz = sum / settings.trials;
  spread.distribution = settings.distribution;
  if (band) {
    spread.yield = YieldOf(inSpec, settings.trials, band->percent);
    // The power ratio is 1 / |H|^2, so the sign turns around in decibels: a ratio of 4 gives about
    // -6.02 dB.
    if (otherLevel) {
      // 0 - x: an even Chebyshev's 0 dB stays +0.
      spread.yield->levelDb = 0.0 - 10 * std::log10(band->cutoffPowerRatio);
    }
  }
  // Sorting loses which trial gave which edge, so the positions of the two extreme trials are
  // saved in the loop above.
  std::sort(edges.begin(), edges.end());
  spread.p2_5Hz = Percentile(edges, 0.025);
  spread.p97_5Hz = Percentile(edges, 0.975);

  WorstCaseSearch search(nominal, varied, *edgeOf);
  std::vector<double> lowStart;
  std::vector<double> highStart;
  if (static_cast<int>(varied.size()) <= kMaxCornerParts) {
    // Must run before LowCorner and HighCorner are read, as it sets them.
    if (!search.Corners()) return NotComputable();
    lowStart = search.CornerOf(search.LowCorner());
    highStart = search.CornerOf(search.HighCorner());
    spread.worstCaseMethod = WorstCaseMethod::kCornersAndInteriorSearch;
  } else {
    // The corners double with each part, while this needs one evaluation for each part and one for
    // the nominal values.
    const auto signs = search.Sensitivities();
    if (!signs) return NotComputable();
    highStart = *signs;
    lowStart = *signs;
    // Where raising a part raises the edge, lowering it lowers the edge, so the low start is the
    // opposite corner.
    for (double& sign : lowStart) sign = -sign;
    spread.worstCaseMethod =
        WorstCaseMethod::kSensitivityCornerAndInteriorSearch;
  }
  const auto low = search.Extreme(lowStart, -1);
  const auto high = search.Extreme(highStart, +1);
  // Extreme never returns less than its starting point gives, so starting from the extreme trials
  // makes the worst case enclose the whole range of the trials, even where they beat the search
  // from the corner.
  const auto lowFromTrial = search.Extreme(lowestTrial, -1);
  const auto highFromTrial = search.Extreme(highestTrial, +1);
  if (!low || !high || !lowFromTrial || !highFromTrial) {
    return NotComputable();
  }
  spread.worstLowHz = std::min(*low, *lowFromTrial);
  spread.worstHighHz = std::max(*high, *highFromTrial);
  return spread;
}

}  // namespace kelvanor
