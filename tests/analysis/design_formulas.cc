/*
 * Turns a cutoff frequency into resistor and capacitor values and, on request, snaps them to
 * standard series. IdealParts picks a formula, whose results are narrowed to float where a design
 * would store them. RoundedToSeries takes such a result and passes each part through Nearest,
 * which compares candidates built by Decimal. Nothing is kept between calls, and the cutoff must
 * be positive.
 */
#include "design_formulas.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace kelvanor::testing {

namespace {

constexpr float kBase = 1750;
constexpr float kFloor = 5e-12f;

// Narrowed where the designs store a value.
float F(double value) { return static_cast<float>(value); }

CircuitParts FirstOrder(double fc) {
  float r = kBase;
  float c = F(0.159f / (static_cast<double>(r) * fc));
  // Under the floor the capacitor is pinned and the resistor gives way: at 20 MHz c would be 4.54
  // pF, so it becomes 5 pF and r drops to 1590 ohms. Up to about 18.2 MHz r stays 1750.
  if (c < kFloor) {
    c = kFloor;
    r = F(0.159f / (static_cast<double>(c) * fc));
  }
  return {1, {r, r}, {c}};
}

CircuitParts SecondOrder(double fc) {
  // The first two resistors are r2 / 2 and r2, with geometric mean r2 / root2, which is how root2
  // gets into the numerator.
  const double root2 = std::sqrt(2.0);
  float r2 = kBase;
  float c = F((root2 / (static_cast<double>(r2) * fc)) * 0.159f);
  if (c < kFloor) {
    c = kFloor;
    r2 = F((root2 / (static_cast<double>(c) * fc)) * 0.159f);
  }
  return {2, {r2 / 2, r2, r2}, {c, c}};
}

CircuitParts ThirdOrderMended(double fc) {
  float r1 = kBase;
  float c = F(0.159f / (static_cast<double>(r1) * fc));
  if (c < kFloor) {
    c = kFloor;
    r1 = F(0.159f / (static_cast<double>(c) * fc));
  }
  return {3, {r1, r1, r1 / 2, 2 * r1, 2 * r1}, {c, c, c}};
}

// Has no floor, so r1 is 1750 ohms at any cutoff. The two constants multiply to about 1 and fc
// cancels, leaving r4 near root 2 times r1, about 2475 ohms.
CircuitParts ThirdOrderShipped(double fc) {
  const float r1 = kBase;
  const float c = F(0.48972195f / (static_cast<double>(r1) * fc));
  const float r4 =
      F(std::sqrt(2.0) / ((static_cast<double>(c) * fc) * 2.041975f));
  return {3, {r1, r1, r4 / 2, r4, r4}, {c, c, c}};
}

const std::vector<double> kE12 = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7,
                                  3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
const std::vector<double> kE24 = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0,
                                  2.2, 2.4, 2.7, 3.0, 3.3, 3.6, 3.9, 4.3,
                                  4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
const std::vector<double> kE96 = {
    1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30,
    1.33, 1.37, 1.40, 1.43, 1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74,
    1.78, 1.82, 1.87, 1.91, 1.96, 2.00, 2.05, 2.10, 2.15, 2.21, 2.26, 2.32,
    2.37, 2.43, 2.49, 2.55, 2.61, 2.67, 2.74, 2.80, 2.87, 2.94, 3.01, 3.09,
    3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74, 3.83, 3.92, 4.02, 4.12,
    4.22, 4.32, 4.42, 4.53, 4.64, 4.75, 4.87, 4.99, 5.11, 5.23, 5.36, 5.49,
    5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65, 6.81, 6.98, 7.15, 7.32,
    7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};

// mantissa x 10^exponent as the double nearest the decimal number, so that
// 8.2 x 10^-8 is the 8.2e-08 a netlist shows.
double Decimal(double mantissa, int exponent) {
  std::array<char, 64> buffer{};
  // The mantissa may use 32 of the 64 chars, which leaves room for the e and the exponent.
  // Multiplying by a power of ten could instead land one bit off the nearest double.
  char* end = std::to_chars(buffer.data(), buffer.data() + 32, mantissa).ptr;
  *end++ = 'e';
  end = std::to_chars(end, buffer.data() + buffer.size(), exponent).ptr;
  double value = 0;
  std::from_chars(buffer.data(), end, value);
  return value;
}

// Needs a positive, finite value. Distance is the log of the ratio, so 1.097 goes to 1.2 in E12
// although 1.0 is closer by difference. On a tie the candidate met first stays.
double Nearest(double value, const std::vector<double>& series) {
  const int decade = static_cast<int>(std::floor(std::log10(value)));
  double best = Decimal(series.front(), decade);
  // The neighbouring decades matter at the ends: 9.5 in E12 is nearer to 10, from the next decade,
  // than to 8.2.
  for (int exponent = decade - 1; exponent <= decade + 1; ++exponent) {
    for (double mantissa : series) {
      const double candidate = Decimal(mantissa, exponent);
      if (std::fabs(std::log(candidate / value)) <
          std::fabs(std::log(best / value))) {
        best = candidate;
      }
    }
  }
  return best;
}

}  // namespace

CircuitParts IdealParts(Formula formula, double cutoffHz) {
  switch (formula) {
    case Formula::kFirstOrder:
      return FirstOrder(cutoffHz);
    case Formula::kSecondOrder:
      return SecondOrder(cutoffHz);
    case Formula::kThirdOrderMended:
      return ThirdOrderMended(cutoffHz);
    case Formula::kThirdOrderShipped:
      return ThirdOrderShipped(cutoffHz);
  }
  return {};
}

CircuitParts RoundedToSeries(const CircuitParts& ideal, int tolerancePercent) {
  // Any tolerance other than 10 or 5 selects E96.
  const std::vector<double>& resistors = tolerancePercent == 10  ? kE12
                                         : tolerancePercent == 5 ? kE24
                                                                 : kE96;
  CircuitParts chosen = ideal;
  for (int i = 0; i < ResistorCount(ideal.order); ++i) {
    chosen.resistorsOhms[i] = Nearest(ideal.resistorsOhms[i], resistors);
  }
  for (int i = 0; i < CapacitorCount(ideal.order); ++i) {
    chosen.capacitorsFarads[i] = Nearest(ideal.capacitorsFarads[i], kE12);
  }
  return chosen;
}

}  // namespace kelvanor::testing
