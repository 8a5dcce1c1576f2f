/*
 * Turns the part values of filter sections into gains, natural frequencies and Qs, numbers the
 * parts and checks their values. The gain and the f0 and Q of a section are read off the same
 * transfer function, so the two switches must keep matching formulas. The arithmetic takes values
 * unchecked; CheckCascade is the separate test for values that can be analysed, and it reports
 * parts under the numbers PartNames gives them. Nothing is kept between calls.
 */
#include "analysis/section_parts.h"

#include <cmath>
#include <numbers>

#include "analysis/engineering_text.h"

namespace kelvanor {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

std::complex<double> Laplace(double frequencyHz) {
  return {0, kTwoPi * frequencyHz};
}

// The unity-gain second-order response with its natural frequency and Q.
std::complex<double> SecondOrderGain(bool highPass, double f0Hz, double q,
                                     double frequencyHz) {
  // The 2 pi cancels, leaving p = j f / f0. At f = f0, p * p is -1 and cancels the 1.0, so the
  // denominator is j / q and the gain's magnitude is q for either kind.
  const std::complex<double> p = Laplace(frequencyHz) / (kTwoPi * f0Hz);
  const std::complex<double> denominator = p * p + p / q + 1.0;
  return (highPass ? p * p : 1.0) / denominator;
}

}  // namespace

bool IsSecondOrder(SectionKind kind) {
  return kind == SectionKind::kSallenKeyHighPass ||
         kind == SectionKind::kSallenKeyLowPass;
}

bool IsHighPass(SectionKind kind) {
  return kind == SectionKind::kFirstOrderHighPass ||
         kind == SectionKind::kSallenKeyHighPass;
}

int ShapingResistorCount(SectionKind kind) {
  return IsSecondOrder(kind) ? 2 : 1;
}

int ShapingCapacitorCount(SectionKind kind) {
  return IsSecondOrder(kind) ? 2 : 1;
}

std::complex<double> SectionGain(const SectionParts& parts,
                                 double frequencyHz) {
  const std::complex<double> s = Laplace(frequencyHz);
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  switch (parts.kind) {
    case SectionKind::kFirstOrderHighPass: {
      const std::complex<double> st = s * (r[0] * c[0]);
      return st / (1.0 + st);
    }
    case SectionKind::kFirstOrderLowPass:
      return 1.0 / (1.0 + s * (r[0] * c[0]));
    case SectionKind::kSallenKeyHighPass: {
      const double a = c[0] * c[1] * r[0] * r[1];
      const std::complex<double> s2a = s * s * a;
      return s2a / (s2a + s * (r[0] * (c[0] + c[1])) + 1.0);
    }
    case SectionKind::kSallenKeyLowPass: {
      const double a = r[0] * r[1] * c[0] * c[1];
      return 1.0 / (s * s * a + s * (c[1] * (r[0] + r[1])) + 1.0);
    }
  }
  // Reached only by a kind that is none of the enumerators.
  return 0;
}

SectionTarget SectionOf(const SectionParts& parts) {
  const auto& r = parts.resistorsOhms;
  const auto& c = parts.capacitorsFarads;
  // A first-order section leaves q empty; the Sallen-Key cases fill it.
  SectionTarget target{parts.kind, 0, std::nullopt};
  switch (parts.kind) {
    case SectionKind::kFirstOrderHighPass:
    case SectionKind::kFirstOrderLowPass:
      target.f0Hz = 1 / (kTwoPi * r[0] * c[0]);
      break;
    case SectionKind::kSallenKeyHighPass: {
      // Matching s^2 a + s b + 1 with (s / w0)^2 + s / (w0 Q) + 1 gives w0 = 1 / sqrt(a) and Q =
      // sqrt(a) / b. With equal capacitors and r[1] = 2 r[0], Q is sqrt(2) / 2, about 0.707.
      const double rootA = std::sqrt(c[0] * c[1] * r[0] * r[1]);
      target.f0Hz = 1 / (kTwoPi * rootA);
      target.q = rootA / (r[0] * (c[0] + c[1]));
      break;
    }
    case SectionKind::kSallenKeyLowPass: {
      // The same match with the roles of the parts exchanged: equal resistors and c[0] = 2 c[1]
      // give a Q of about 0.707.
      const double rootA = std::sqrt(r[0] * r[1] * c[0] * c[1]);
      target.f0Hz = 1 / (kTwoPi * rootA);
      target.q = rootA / (c[1] * (r[0] + r[1]));
      break;
    }
  }
  return target;
}

std::complex<double> TargetGain(const SectionTarget& target,
                                double frequencyHz) {
  const bool highPass = IsHighPass(target.kind);
  if (!IsSecondOrder(target.kind)) {
    const std::complex<double> p =
        Laplace(frequencyHz) / (kTwoPi * target.f0Hz);
    return (highPass ? p : 1.0) / (1.0 + p);
  }
  // A missing Q counts as 0.5, which makes the denominator (p + 1)^2, two equal real poles.
  return SecondOrderGain(highPass, target.f0Hz, target.q.value_or(0.5),
                         frequencyHz);
}

std::vector<SectionPartNames> PartNames(const CascadeParts& parts) {
  std::vector<SectionPartNames> names;
  // Both counters run on through the whole cascade. A first-order section followed by a Sallen-Key
  // one gets R1, feedback R2, C1, then R3, R4, feedback R5, C2, C3.
  int resistor = 0;
  int capacitor = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SectionPartNames section;
    const SectionKind kind = parts[i].kind;
    for (int k = 0; k < ShapingResistorCount(kind); ++k) {
      section.resistors[k] = "R" + std::to_string(++resistor);
    }
    section.feedback = "R" + std::to_string(++resistor);
    for (int k = 0; k < ShapingCapacitorCount(kind); ++k) {
      section.capacitors[k] = "C" + std::to_string(++capacitor);
    }
    section.opAmp = "IC" + std::to_string(i + 1);
    names.push_back(std::move(section));
  }
  return names;
}

std::optional<AnalysisFault> CheckPartValue(std::string_view which,
                                            const std::string& name,
                                            double value,
                                            std::string_view unit) {
  std::string what;
  // NaN has to be caught by name: it fails the comparisons below and would otherwise pass as a
  // good value. Infinity is tested before the sign so that minus infinity gets its own wording,
  // and the test for 0 also catches negative zero.
  if (std::isnan(value)) {
    what = "is not a number";
  } else if (std::isinf(value)) {
    what = value > 0 ? "is infinite" : "is minus infinity";
  } else if (value == 0) {
    what = "is 0 " + std::string(unit);
  } else if (value < 0) {
    what =
        "is negative (" + ShortestText(value) + " " + std::string(unit) + ")";
  } else {
    return std::nullopt;
  }
  return AnalysisFault{std::string(which) + " " + name + " " + what};
}

std::optional<AnalysisFault> CheckCascade(const CascadeParts& parts,
                                          std::string_view which) {
  if (parts.empty()) return AnalysisFault{"the cascade has no section"};
  const std::vector<SectionPartNames> names = PartNames(parts);
  // Stops at the first fault, going through the parts in the order of their numbering.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SectionParts& section = parts[i];
    // Bounded by the kind's count, since a part the kind does not have is 0 and would be reported
    // as a fault.
    for (int k = 0; k < ShapingResistorCount(section.kind); ++k) {
      if (auto fault = CheckPartValue(which, names[i].resistors[k],
                                      section.resistorsOhms[k], "ohms")) {
        return fault;
      }
    }
    if (auto fault = CheckPartValue(which, names[i].feedback,
                                    section.feedbackOhms, "ohms")) {
      return fault;
    }
    for (int k = 0; k < ShapingCapacitorCount(section.kind); ++k) {
      if (auto fault = CheckPartValue(which, names[i].capacitors[k],
                                      section.capacitorsFarads[k], "F")) {
        return fault;
      }
    }
  }
  return std::nullopt;
}

std::vector<SectionTarget> SectionsOf(const CascadeParts& parts) {
  std::vector<SectionTarget> sections;
  for (const SectionParts& section : parts) {
    sections.push_back(SectionOf(section));
  }
  return sections;
}

}  // namespace kelvanor
