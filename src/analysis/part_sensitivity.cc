#include "analysis/part_sensitivity.h"

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>

#include "analysis/cascade_part_names.h"
#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

// A section's gain as a ratio of polynomials in s whose terms are products
// of its parts: term = s^sPower x R0^e[0] R1^e[1] C0^e[2] C1^e[3]. The
// logarithmic derivative of a term in a part (or in s) is its exponent, so
// the derivatives of the gain come from the exponents alone.
constexpr int kPartSlots = 4;  // R0, R1, C0, C1
struct Term {
  int sPower;
  std::array<int, kPartSlots> exponents;
};
struct GainTerms {
  std::span<const Term> numerator;
  std::span<const Term> denominator;
};

// The gains SectionGain gives, term by term.
constexpr Term kOne = {0, {0, 0, 0, 0}};
constexpr std::array<Term, 1> kUnity = {kOne};
constexpr std::array<Term, 1> kFirstOrderHighPassTop = {{{1, {1, 0, 1, 0}}}};
constexpr std::array<Term, 2> kFirstOrderBottom = {{{1, {1, 0, 1, 0}}, kOne}};
constexpr std::array<Term, 1> kSallenKeyHighPassTop = {{{2, {1, 1, 1, 1}}}};
constexpr std::array<Term, 4> kSallenKeyHighPassBottom = {{
    {2, {1, 1, 1, 1}},
    {1, {1, 0, 1, 0}},  // s Rf Ca
    {1, {1, 0, 0, 1}},  // s Rf Cb
    kOne,
}};
constexpr std::array<Term, 4> kSallenKeyLowPassBottom = {{
    {2, {1, 1, 1, 1}},
    {1, {1, 0, 0, 1}},  // s Ra Cg
    {1, {0, 1, 0, 1}},  // s Rb Cg
    kOne,
}};

GainTerms TermsOf(SectionKind kind) {
  switch (kind) {
    case SectionKind::kFirstOrderHighPass:
      return {kFirstOrderHighPassTop, kFirstOrderBottom};
    case SectionKind::kFirstOrderLowPass:
      return {kUnity, kFirstOrderBottom};
    case SectionKind::kSallenKeyHighPass:
      return {kSallenKeyHighPassTop, kSallenKeyHighPassBottom};
    case SectionKind::kSallenKeyLowPass:
      break;
  }
  return {kUnity, kSallenKeyLowPassBottom};
}

std::array<double, kPartSlots> SlotValues(const SectionParts& parts) {
  return {parts.resistorsOhms[0], parts.resistorsOhms[1],
          parts.capacitorsFarads[0], parts.capacitorsFarads[1]};
}

std::complex<double> TermValue(const Term& term,
                               const std::array<double, kPartSlots>& values,
                               std::complex<double> s) {
  std::complex<double> value = std::pow(s, term.sPower);
  for (int k = 0; k < kPartSlots; ++k) {
    if (term.exponents[k] != 0) value *= std::pow(values[k], term.exponents[k]);
  }
  return value;
}

// d ln P / d ln x of a polynomial, x the part in `slot` or, with slot -1, s.
std::complex<double> LogSlope(std::span<const Term> terms,
                              const std::array<double, kPartSlots>& values,
                              std::complex<double> s, int slot) {
  std::complex<double> sum = 0, weighted = 0;
  for (const Term& term : terms) {
    const std::complex<double> value = TermValue(term, values, s);
    sum += value;
    weighted += value * static_cast<double>(slot < 0 ? term.sPower
                                                     : term.exponents[slot]);
  }
  return weighted / sum;
}

std::complex<double> GainLogSlope(const SectionParts& parts,
                                  std::complex<double> s, int slot) {
  const GainTerms terms = TermsOf(parts.kind);
  const auto values = SlotValues(parts);
  return LogSlope(terms.numerator, values, s, slot) -
         LogSlope(terms.denominator, values, s, slot);
}

// d ln c / d ln x of the sum of the denominator's terms in s^power (its
// coefficient c), evaluated at the part values.
double CoefficientLogSlope(const SectionParts& parts, int power, int slot) {
  const auto values = SlotValues(parts);
  double sum = 0, weighted = 0;
  for (const Term& term : TermsOf(parts.kind).denominator) {
    if (term.sPower != power) continue;
    const double value = TermValue(term, values, 1).real();
    sum += value;
    weighted += value * term.exponents[slot];
  }
  return weighted / sum;
}

// The section's denominator is 1 + b s (first order: w0 = 1 / b) or
// 1 + b s + a s^2 (w0 = a^-1/2, Q = a^1/2 / b).
void SectionSensitivities(const SectionParts& parts, int slot,
                          PartSensitivity& out) {
  const double b = CoefficientLogSlope(parts, 1, slot);
  if (!IsSecondOrder(parts.kind)) {
    out.f0 = -b;
    return;
  }
  const double a = CoefficientLogSlope(parts, 2, slot);
  out.f0 = -a / 2;
  out.q = a / 2 - b;
}

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

std::variant<std::vector<PartSensitivity>, AnalysisFault> PartSensitivities(
    const CascadeParts& cascade, double cutoffHz) {
  if (cascade.empty()) return AnalysisFault{"the cascade has no section"};
  if (!PositiveFinite(cutoffHz)) {
    return AnalysisFault{"the cutoff " + ShortestText(cutoffHz) +
                         " Hz is not a positive frequency"};
  }
  const std::vector<SectionNames> names = CascadePartNames(cascade);
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    const auto values = SlotValues(cascade[i]);
    const int resistors = ShapingResistorCount(cascade[i].kind);
    for (int k = 0; k < kPartSlots; ++k) {
      const bool used = k < 2 ? k < resistors
                              : k - 2 < ShapingCapacitorCount(cascade[i].kind);
      if (used && !PositiveFinite(values[k])) {
        return AnalysisFault{
            (k < 2 ? names[i].resistors[k] : names[i].capacitors[k - 2]) +
            " is " + ShortestText(values[k]) + (k < 2 ? " ohms" : " F") +
            ", not a positive finite value"};
      }
    }
  }
  const std::complex<double> s(0, 2 * std::numbers::pi * cutoffHz);
  // d ln |H| / d ln f: the real part of d ln H / d ln s, as s = j 2 pi f.
  double slope = 0;
  for (const SectionParts& parts : cascade) {
    slope += GainLogSlope(parts, s, -1).real();
  }
  if (!std::isfinite(slope) || std::abs(slope) < 1e-12) {
    return AnalysisFault{"the gain is flat at the cutoff " +
                         ShortestText(cutoffHz) + " Hz"};
  }
  std::vector<PartSensitivity> sensitivities;
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    const SectionParts& parts = cascade[i];
    const auto add = [&](const std::string& name, int slot) {
      PartSensitivity part{name, -GainLogSlope(parts, s, slot).real() / slope,
                           0, std::nullopt};
      SectionSensitivities(parts, slot, part);
      sensitivities.push_back(part);
    };
    for (std::size_t k = 0; k < names[i].resistors.size(); ++k) {
      add(names[i].resistors[k], static_cast<int>(k));
    }
    for (std::size_t k = 0; k < names[i].capacitors.size(); ++k) {
      add(names[i].capacitors[k], static_cast<int>(2 + k));
    }
  }
  return sensitivities;
}

}  // namespace kelvanor
