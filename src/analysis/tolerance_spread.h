#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "analysis/analysis_fault.h"
#include "analysis/circuit_parts.h"
#include "analysis/section_parts.h"
#include "analysis/transfer_function.h"

namespace kelvanor {

// The seed of the spread unless one is given.
inline constexpr std::uint64_t kDefaultSpreadSeed = 1;

// How a part's value is drawn within its tolerance t: uniform on
// nominal x (1 +- t), or normal with t as 3 sigma, truncated at t.
enum class SpreadDistribution { kUniform, kNormal };

// "uniform", "normal".
std::string_view SpreadDistributionName(SpreadDistribution distribution);

// The band a board must meet: its cutoff within +-percent of
// `cutoffHz` (which AnalyseDesign and AnalyseCascadeDesign set to the
// cutoff asked for). The board's cutoff is where its gain crosses the level
// that defines the cutoff, given as the power ratio 1 / |H|^2 (2 for -3 dB,
// AnalyseCascadeDesign sets the family's), at the edge of the band.
struct YieldBand {
  double percent = 0;
  double cutoffHz = 0;
  double cutoffPowerRatio = kMinusThreeDbPowerRatio;
  bool operator==(const YieldBand&) const = default;
};

struct SpreadSettings {
  // 0 leaves the Monte-Carlo out of AnalyseDesign; SpreadOf needs 1 or
  // more.
  int trials = 2000;
  std::uint64_t seed = kDefaultSpreadSeed;
  double capacitorTolerancePercent = 10;
  SpreadDistribution distribution = SpreadDistribution::kUniform;
  std::optional<YieldBand> yieldBand = std::nullopt;
  bool operator==(const SpreadSettings&) const = default;
};

// The share of the trials within the yield band, with its 95 %
// confidence interval (Wilson's score interval).
struct SpreadYield {
  double specPercent = 0;
  int inSpec = 0;
  double share = 0;
  double low = 0;
  double high = 0;
  // The gain in dB, against the followers' unity gain, at which each
  // board's cutoff was measured; none for the -3 dB point the spread
  // measures (power ratio 2).
  std::optional<double> levelDb = std::nullopt;
  bool operator==(const SpreadYield&) const = default;
};

// Wilson's 95 % interval of `successes` out of `trials` (1 or more).
SpreadYield YieldOf(int successes, int trials, double specPercent);

inline constexpr int kMaxSpreadTrials = 10'000'000;

// How the worst case was found. Both end with a search inside the box,
// from the extreme corner and from the Monte-Carlo's most extreme trial:
// each part in turn over its whole tolerance (a golden section where a
// small step moves the point the right way), sweep after sweep while the
// extreme grows, so that a point stationary in a part inside its
// tolerance is found; the worst case is never inside the trials' range.
enum class WorstCaseMethod {
  // Every corner of the box: up to kMaxCornerParts parts.
  kCornersAndInteriorSearch,
  // More parts: the corner each part's sensitivity at the nominal values
  // points to, for the low and for the high extreme.
  kSensitivityCornerAndInteriorSearch,
};
inline constexpr int kMaxCornerParts = 10;

// The method as the outputs name it: "corners and interior search",
// "sensitivity corner and interior search".
std::string_view WorstCaseMethodName(WorstCaseMethod method);

// The -3 dB frequency of the parts as built, with ideal op-amps.
struct ToleranceSpread {
  int trials = 0;
  std::uint64_t seed = 0;
  double resistorTolerancePercent = 0;
  double capacitorTolerancePercent = 0;
  // Over the trials: the mean, and the 2.5 % and 97.5 % points (linear
  // between the two nearest of the sorted trials, h = (trials - 1) p).
  double meanHz = 0;
  double p2_5Hz = 0;
  double p97_5Hz = 0;
  // The lowest and highest over the box in which each part that shapes the
  // response lies within its tolerance.
  double worstLowHz = 0;
  double worstHighHz = 0;
  WorstCaseMethod worstCaseMethod = WorstCaseMethod::kCornersAndInteriorSearch;
  SpreadDistribution distribution = SpreadDistribution::kUniform;
  // With a yield band in the settings.
  std::optional<SpreadYield> yield = std::nullopt;
  bool operator==(const ToleranceSpread&) const = default;
};

// The spread of `nominal` (parts that CheckParts passes): a seeded
// Monte-Carlo in which every part that shapes the response is drawn on its
// own, uniform within its tolerance (the resistors' tolerance, or
// `settings.capacitorTolerancePercent`): R1, R2, ... then C1, C2, ... of
// ResponseParts, trial after trial, each value nominal x (1 + t x) with x
// from Xoshiro256StarStar(seed).NextUnit() u: uniform x = 2u - 1; normal,
// x = 2u - 1 kept when a second u lies below exp(-(3x)^2 / 2), else drawn
// again (the exponential by its own series, IEEE operations alone). Every
// step is an IEEE operation or a square root, so the results are the same
// to the bit on every machine. With `settings.yieldBand`, the yield: the trials
// whose cutoff, at the band's level, lies within the band (a trial whose
// gain never crosses that level has no cutoff, and is not). A fault for
// tolerances outside [0, 100) %, trials outside 1 to kMaxSpreadTrials, a
// band's power ratio that is not a positive finite number, or parts whose
// response cannot be computed.
std::variant<ToleranceSpread, AnalysisFault> SpreadOf(
    const CircuitParts& nominal, double resistorTolerancePercent,
    const SpreadSettings& settings);

// The same for a cascade (parts that CheckCascade passes, all of them
// high-pass or all low-pass sections): the -3 dB point is the lower edge
// of a high-pass, the upper edge of a low-pass; the parts are drawn in the
// order of the cascade's shaping resistors, then of its shaping capacitors,
// each in signal order (for the three circuits the same order as above).
std::variant<ToleranceSpread, AnalysisFault> CascadeSpreadOf(
    const CascadeParts& nominal, double resistorTolerancePercent,
    const SpreadSettings& settings);

}  // namespace kelvanor
