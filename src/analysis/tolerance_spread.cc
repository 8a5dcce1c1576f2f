#include "analysis/tolerance_spread.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "analysis/random.h"
#include "analysis/transfer_function.h"

namespace kelvanor {

namespace {

std::optional<double> LowerEdgeHz(const CircuitParts& parts) {
  const auto transfer = CircuitTransferFunction(parts, std::nullopt);
  if (!transfer) return std::nullopt;
  return MinusThreeDbEdges(*transfer).lowerHz;
}

std::optional<AnalysisFault> CheckTolerance(double percent,
                                            std::string_view what) {
  if (percent >= 0 && percent < 100) return std::nullopt;
  return AnalysisFault{"the " + std::string(what) + " tolerance " +
                       ShortestText(percent) +
                       " % is not from 0 to under 100 %"};
}

// Sorted values; linear between the two nearest ranks.
double Percentile(const std::vector<double>& sorted, double fraction) {
  const double h = static_cast<double>(sorted.size() - 1) * fraction;
  const auto below = static_cast<std::size_t>(h);
  if (below + 1 >= sorted.size()) return sorted[below];
  return sorted[below] +
         (h - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

AnalysisFault NotComputable() {
  return {
      "the -3 dB point of the parts within their tolerances cannot be "
      "computed"};
}

}  // namespace

std::variant<ToleranceSpread, AnalysisFault> SpreadOf(
    const CircuitParts& nominal, double resistorTolerancePercent,
    const SpreadSettings& settings) {
  if (auto fault = CheckParts(nominal, "chosen")) return *fault;
  if (auto fault = CheckTolerance(resistorTolerancePercent, "resistor")) {
    return *fault;
  }
  if (auto fault =
          CheckTolerance(settings.capacitorTolerancePercent, "capacitor")) {
    return *fault;
  }
  if (settings.trials < 1 || settings.trials > kMaxSpreadTrials) {
    return AnalysisFault{
        "the number of trials " + std::to_string(settings.trials) +
        " is not from 1 to " + std::to_string(kMaxSpreadTrials)};
  }
  const ResponsePartList varied = ResponseParts(nominal.order);
  std::array<double, 6> tolerances{};
  for (int i = 0; i < varied.count; ++i) {
    tolerances[i] = (varied.indexes[i] < kFirstCapacitorIndex
                         ? resistorTolerancePercent
                         : settings.capacitorTolerancePercent) /
                    100;
  }

  ToleranceSpread spread;
  spread.trials = settings.trials;
  spread.seed = settings.seed;
  spread.resistorTolerancePercent = resistorTolerancePercent;
  spread.capacitorTolerancePercent = settings.capacitorTolerancePercent;

  Xoshiro256StarStar random(settings.seed);
  std::vector<double> edges(static_cast<std::size_t>(settings.trials));
  CircuitParts trial = nominal;
  double sum = 0;
  for (double& edge : edges) {
    for (int i = 0; i < varied.count; ++i) {
      const int index = varied.indexes[i];
      SetPartValue(trial, index,
                   PartValue(nominal, index) *
                       (1 + tolerances[i] * (2 * random.NextUnit() - 1)));
    }
    const std::optional<double> hertz = LowerEdgeHz(trial);
    if (!hertz) return NotComputable();
    edge = *hertz;
    sum += edge;
  }
  spread.meanHz = sum / settings.trials;
  std::sort(edges.begin(), edges.end());
  spread.p2_5Hz = Percentile(edges, 0.025);
  spread.p97_5Hz = Percentile(edges, 0.975);

  spread.worstLowHz = HUGE_VAL;
  spread.worstHighHz = 0;
  for (unsigned corner = 0; corner < (1u << varied.count); ++corner) {
    for (int i = 0; i < varied.count; ++i) {
      const int index = varied.indexes[i];
      const double sign = (corner >> i) & 1u ? 1.0 : -1.0;
      SetPartValue(trial, index,
                   PartValue(nominal, index) * (1 + sign * tolerances[i]));
    }
    const std::optional<double> hertz = LowerEdgeHz(trial);
    if (!hertz) return NotComputable();
    spread.worstLowHz = std::min(spread.worstLowHz, *hertz);
    spread.worstHighHz = std::max(spread.worstHighHz, *hertz);
  }
  return spread;
}

}  // namespace kelvanor
