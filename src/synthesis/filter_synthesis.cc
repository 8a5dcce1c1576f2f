#include "synthesis/filter_synthesis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "analysis/engineering_text.h"
#include "synthesis/polynomial_roots.h"

namespace kelvanor {

namespace {

constexpr double kPi = std::numbers::pi;

// The poles of the upper half plane, one of each conjugate pair and every
// real pole once, of the low-pass prototype.
using Poles = std::vector<std::complex<double>>;

// The Butterworth angle of the k-th pole from the imaginary axis,
// (2k - 1) pi / 2n; the real pole of an odd order is k = (n + 1) / 2.
double PoleAngle(int order, int k) { return (2 * k - 1) * kPi / (2 * order); }

Poles ButterworthPoles(int order) {
  Poles poles;
  for (int k = 1; 2 * k <= order + 1; ++k) {
    const double angle = PoleAngle(order, k);
    poles.emplace_back(-std::sin(angle),
                       2 * k == order + 1 ? 0 : std::cos(angle));
  }
  return poles;
}

// e^2 = 10^(ripple / 10) - 1 without the cancellation of a small ripple.
double RippleFactorSquared(double rippleDb) {
  return std::expm1(rippleDb * std::numbers::ln10 / 10);
}

Poles ChebyshevPoles(int order, double rippleDb) {
  const double a =
      std::asinh(1 / std::sqrt(RippleFactorSquared(rippleDb))) / order;
  Poles poles;
  for (int k = 1; 2 * k <= order + 1; ++k) {
    const double angle = PoleAngle(order, k);
    poles.emplace_back(-std::sinh(a) * std::sin(angle),
                       2 * k == order + 1 ? 0 : std::cosh(a) * std::cos(angle));
  }
  return poles;
}

// The reverse Bessel polynomial, a(k) = (2n - k)! / (2^(n-k) k! (n-k)!),
// whose roots are the poles of delay 1 at low frequencies; from a(n) = 1 by
// a(k - 1) / a(k) = k (2n - k + 1) / (2 (n - k + 1)).
std::vector<double> BesselPolynomial(int order) {
  std::vector<double> coefficients(order + 1);
  coefficients[order] = 1;
  for (int k = order; k >= 1; --k) {
    coefficients[k - 1] =
        coefficients[k] * k * (2 * order - k + 1) / (2.0 * (order - k + 1));
  }
  return coefficients;
}

// sum log(|jw - p|^2 / |p|^2) over every pole, both of each pair: the loss
// of an all-pole prototype at w as a natural logarithm of the power ratio.
double LossNepers(const Poles& poles, double w) {
  double loss = 0;
  for (const auto& p : poles) {
    const double below = w - p.imag();
    const double above = w + p.imag();
    const double size2 = std::norm(p);
    loss += std::log((p.real() * p.real() + below * below) / size2);
    if (p.imag() != 0) {
      loss += std::log((p.real() * p.real() + above * above) / size2);
    }
  }
  return loss;
}

// The Bessel poles scaled so that the loss is 3 dB (a power ratio of 2) at
// w = 1; the loss rises with w, so bisection finds the point to the last
// bit.
Poles BesselPoles(int order) {
  const std::vector<double> polynomial = BesselPolynomial(order);
  Poles poles;
  // The real pole of an odd order comes back with an imaginary part of
  // rounding size, of either sign.
  for (const auto& root : PolynomialRoots(polynomial)) {
    if (std::fabs(root.imag()) < 1e-9 * std::abs(root)) {
      poles.emplace_back(root.real(), 0);
    } else if (root.imag() > 0) {
      poles.push_back(root);
    }
  }
  double low = 0;
  double high = 1;
  while (LossNepers(poles, high) < std::numbers::ln2) high *= 2;
  for (int i = 0; i < 200 && high - low > 0; ++i) {
    const double middle = (low + high) / 2;
    if (middle == low || middle == high) break;
    (LossNepers(poles, middle) < std::numbers::ln2 ? low : high) = middle;
  }
  for (auto& p : poles) p /= high;
  return poles;
}

std::vector<PrototypeSection> SectionsOf(const Poles& poles) {
  std::vector<PrototypeSection> sections;
  for (const auto& p : poles) {
    const double f0 = std::abs(p);
    sections.push_back({f0, p.imag() == 0
                                ? std::nullopt
                                : std::optional(f0 / (-2 * p.real()))});
  }
  return sections;
}

// Each Butterworth section twice; the two real poles of an odd half order
// make one second-order section of Q 1/2.
std::vector<PrototypeSection> LinkwitzRileySections(int order) {
  std::vector<PrototypeSection> sections;
  for (const PrototypeSection& half : SectionsOf(ButterworthPoles(order / 2))) {
    if (half.q) {
      sections.push_back(half);
      sections.push_back(half);
    } else {
      sections.push_back({half.f0OverCutoff, 0.5});
    }
  }
  return sections;
}

void SortForTheCascade(std::vector<PrototypeSection>& sections) {
  std::stable_sort(sections.begin(), sections.end(),
                   [](const PrototypeSection& a, const PrototypeSection& b) {
                     return a.q.value_or(0) < b.q.value_or(0);
                   });
}

struct NamedFamily {
  FilterFamily family;
  std::string_view name;
};
constexpr std::array<NamedFamily, 4> kFamilyNames = {{
    {FilterFamily::kButterworth, "butterworth"},
    {FilterFamily::kBessel, "bessel"},
    {FilterFamily::kChebyshev, "chebyshev"},
    {FilterFamily::kLinkwitzRiley, "linkwitz-riley"},
}};

struct NamedKind {
  FilterKind kind;
  std::string_view name;
};
constexpr std::array<NamedKind, 2> kKindNames = {{
    {FilterKind::kHighPass, "highpass"},
    {FilterKind::kLowPass, "lowpass"},
}};

}  // namespace

std::string OrderRangeText() {
  return std::to_string(kMinFilterOrder) + " to " +
         std::to_string(kMaxFilterOrder);
}

std::string RippleRangeText() {
  return ShortestText(kMinRippleDb) + " to " + ShortestText(kMaxRippleDb) +
         " dB";
}

std::optional<SynthesisFault> CheckShape(const FilterShape& shape) {
  const bool linkwitzRiley = shape.family == FilterFamily::kLinkwitzRiley;
  if (linkwitzRiley && (shape.order < 2 || shape.order > kMaxFilterOrder ||
                        shape.order % 2 != 0)) {
    return SynthesisFault{"the order " + std::to_string(shape.order) +
                          " is not an even order from 2 to " +
                          std::to_string(kMaxFilterOrder) +
                          ", as a Linkwitz-Riley filter needs"};
  }
  if (shape.order < kMinFilterOrder || shape.order > kMaxFilterOrder) {
    return SynthesisFault{"the order " + std::to_string(shape.order) +
                          " is not " + OrderRangeText()};
  }
  const bool chebyshev = shape.family == FilterFamily::kChebyshev;
  if (chebyshev && !shape.rippleDb) {
    return SynthesisFault{"a Chebyshev filter needs its passband ripple"};
  }
  if (!chebyshev && shape.rippleDb) {
    return SynthesisFault{"only a Chebyshev filter has a passband ripple"};
  }
  if (chebyshev &&
      !(*shape.rippleDb >= kMinRippleDb && *shape.rippleDb <= kMaxRippleDb)) {
    return SynthesisFault{"the ripple " + ShortestText(*shape.rippleDb) +
                          " dB is not from " + RippleRangeText()};
  }
  return std::nullopt;
}

std::variant<std::vector<PrototypeSection>, SynthesisFault> PrototypeSections(
    const FilterShape& shape) {
  if (auto fault = CheckShape(shape)) return *fault;
  std::vector<PrototypeSection> sections;
  switch (shape.family) {
    case FilterFamily::kButterworth:
      sections = SectionsOf(ButterworthPoles(shape.order));
      break;
    case FilterFamily::kBessel:
      sections = SectionsOf(BesselPoles(shape.order));
      break;
    case FilterFamily::kChebyshev:
      sections = SectionsOf(ChebyshevPoles(shape.order, *shape.rippleDb));
      break;
    case FilterFamily::kLinkwitzRiley:
      sections = LinkwitzRileySections(shape.order);
      break;
  }
  SortForTheCascade(sections);
  return sections;
}

std::variant<std::vector<SectionTarget>, SynthesisFault> SectionTargets(
    const FilterShape& shape, FilterKind kind, double cutoffHz) {
  if (!(cutoffHz > 0) || !std::isfinite(cutoffHz)) {
    return SynthesisFault{"the cutoff is not a positive finite frequency"};
  }
  auto prototype = PrototypeSections(shape);
  if (auto* fault = std::get_if<SynthesisFault>(&prototype)) return *fault;
  const bool highPass = kind == FilterKind::kHighPass;
  std::vector<SectionTarget> targets;
  for (const PrototypeSection& section :
       std::get<std::vector<PrototypeSection>>(prototype)) {
    SectionKind sectionKind;
    if (section.q) {
      sectionKind = highPass ? SectionKind::kSallenKeyHighPass
                             : SectionKind::kSallenKeyLowPass;
    } else {
      sectionKind = highPass ? SectionKind::kFirstOrderHighPass
                             : SectionKind::kFirstOrderLowPass;
    }
    const double f0Hz = highPass ? cutoffHz / section.f0OverCutoff
                                 : cutoffHz * section.f0OverCutoff;
    targets.push_back({sectionKind, f0Hz, section.q});
  }
  return targets;
}

double CutoffPowerRatio(const FilterShape& shape) {
  switch (shape.family) {
    case FilterFamily::kButterworth:
    case FilterFamily::kBessel:
      return 2;
    case FilterFamily::kLinkwitzRiley:
      return 4;
    case FilterFamily::kChebyshev:
      if (shape.order % 2 == 0) return 1;
      return 1 + RippleFactorSquared(shape.rippleDb.value_or(0));
  }
  return 0;
}

std::string_view FamilyName(FilterFamily family) {
  for (const auto& entry : kFamilyNames) {
    if (entry.family == family) return entry.name;
  }
  return {};
}

std::optional<FilterFamily> FamilyNamed(std::string_view name) {
  for (const auto& entry : kFamilyNames) {
    if (entry.name == name) return entry.family;
  }
  return std::nullopt;
}

std::string_view KindName(FilterKind kind) {
  for (const auto& entry : kKindNames) {
    if (entry.kind == kind) return entry.name;
  }
  return {};
}

std::optional<FilterKind> KindNamed(std::string_view name) {
  for (const auto& entry : kKindNames) {
    if (entry.name == name) return entry.kind;
  }
  return std::nullopt;
}

}  // namespace kelvanor
