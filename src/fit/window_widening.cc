/*
 * Moves search limits outward step by step and puts into words which requested limits the chosen
 * parts pass. Repeated widening settles, because a limit at or beyond its widest value comes back
 * unchanged. The explanation takes the smallest and largest shaping parts, tests them against the
 * requested windows, and gives one reason drawn from the target's f0 and Q. No state is kept
 * between calls.
 */
#include "fit/window_widening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/engineering_text.h"
#include "fit/sold_value_text.h"

namespace kelvanor {
namespace {

constexpr double kWideningFactor = 10;
// Relative, so the same slack suits picofarads and megohms; without it, a part equal to an edge
// but for rounding would be reported as passing it.
constexpr double kEdgeSlack = 1e-9;

double Lowered(double limit, double widest) {
  // The first test keeps a limit requested beyond the widest from being pulled back inward by the
  // max. A floor of 100 pF goes to 10 pF, then to 5 pF rather than 1 pF, and stays there.
  return limit <= widest ? limit : std::max(limit / kWideningFactor, widest);
}

double Raised(double limit, double widest) {
  return limit >= widest ? limit : std::min(limit * kWideningFactor, widest);
}

// The time constant 1 / w0 as the section's parts make it: R C, C sqrt(Rf Rg)
// or R sqrt(Cf Cg).
double TimeConstantSeconds(const SectionTarget& target) {
  return 1 / (2 * std::numbers::pi * target.f0Hz);
}

std::string Ohms(double value) { return SoldValueText(value, "Ω"); }
std::string Farads(double value) { return SoldValueText(value, "F"); }

std::string WhyNothingFitted(const SectionTarget& target,
                             const PartWindows& w) {
  const std::string f0 = "f0 = " + SoldValueText(target.f0Hz, "Hz");
  const double tau = TimeConstantSeconds(target);
  // The time constant is a resistance times a capacitance, or a geometric mean of such values, so
  // it cannot fall below the product of the two floors. At 18 MHz it is about 8.8 ns, while 1 kΩ ×
  // 100 pF gives 100 ns.
  if (tau < w.resistorMinOhms * w.capacitorMinFarads) {
    return f0 + " is above what " + Ohms(w.resistorMinOhms) + " × " +
           Farads(w.capacitorMinFarads) + " reaches";
  }
  if (tau > w.resistorMaxOhms * w.capacitorMaxFarads) {
    return f0 + " is below what " + Ohms(w.resistorMaxOhms) + " × " +
           Farads(w.capacitorMaxFarads) + " reaches";
  }
  // Reached only when f0 alone is within reach, so the spread of parts is the next suspect. Q = 10
  // asks for a ratio of 400, but resistors from 1 kΩ to 100 kΩ span only 100.
  if (target.q) {
    const double q = *target.q;
    return "Q = " + ToEngineering(q, 3, 0, 0).mantissa +
           " needs parts in the ratio 4 Q² = " +
           ToEngineering(4 * q * q, 3, 0, 0).mantissa +
           ", which the windows do not hold at " + f0;
  }
  return "no standard values within the windows make " + f0;
}

struct Extremes {
  double smallest;
  double largest;
};

// Looks at the first `count` slots only, so a slot the section does not use cannot pose as its
// smallest part.
Extremes ExtremesOf(const std::array<double, 2>& values, int count) {
  const auto* end = values.begin() + count;
  return {*std::min_element(values.begin(), end),
          *std::max_element(values.begin(), end)};
}

}  // namespace

PartWindows WidenedOnce(const PartWindows& windows) {
  const PartWindows& widest = kWidestPartWindows;
  return {Lowered(windows.capacitorMinFarads, widest.capacitorMinFarads),
          Raised(windows.capacitorMaxFarads, widest.capacitorMaxFarads),
          Lowered(windows.resistorMinOhms, widest.resistorMinOhms),
          Raised(windows.resistorMaxOhms, widest.resistorMaxOhms)};
}

bool WithinWindow(double value, double min, double max) {
  return value >= min * (1 - kEdgeSlack) && value <= max * (1 + kEdgeSlack);
}

std::vector<std::string> PassedLimits(const SectionTarget& target,
                                      const SectionParts& parts,
                                      const PartWindows& requested) {
  const Extremes c =
      ExtremesOf(parts.capacitorsFarads, ShapingCapacitorCount(parts.kind));
  const Extremes r =
      ExtremesOf(parts.resistorsOhms, ShapingResistorCount(parts.kind));
  std::vector<std::string> lines;
  // Texts are made only for a limit passed: most choices pass none.
  const auto pass = [&](bool passed, const char* limit, double edge,
                        double part, const char* unit) {
    if (passed) {
      // The reason depends on the target and the requested windows, not on the limit, so several
      // lines for one choice end alike.
      lines.push_back(std::string(limit) + " " + SoldValueText(edge, unit) +
                      " passed (" + SoldValueText(part, unit) +
                      "): " + WhyNothingFitted(target, requested));
    }
  };
  const PartWindows& w = requested;
  // Each test leaves its other side open with 0 or infinity, so a part is reported only against
  // the limit it really passes.
  pass(!WithinWindow(c.smallest, w.capacitorMinFarads, INFINITY),
       "capacitor floor", w.capacitorMinFarads, c.smallest, "F");
  pass(!WithinWindow(c.largest, 0, w.capacitorMaxFarads), "capacitor ceiling",
       w.capacitorMaxFarads, c.largest, "F");
  pass(!WithinWindow(r.smallest, w.resistorMinOhms, INFINITY), "resistor floor",
       w.resistorMinOhms, r.smallest, "Ω");
  pass(!WithinWindow(r.largest, 0, w.resistorMaxOhms), "resistor ceiling",
       w.resistorMaxOhms, r.largest, "Ω");
  return lines;
}

}  // namespace kelvanor
