#include "fit/ideal_section.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace kelvanor {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

void SetSallenKeyLowPassResistors(double w0, double q, SectionParts& parts) {
  const double cf = parts.capacitorsFarads[0];
  const double cg = parts.capacitorsFarads[1];
  const double sum = 1 / (w0 * q * cg);
  const double product = 1 / (w0 * w0 * cf * cg);
  // The equal pair of the exact ratio can come out a rounding below zero.
  const double discriminant = sum * sum - 4 * product;
  const double tolerance = 1e-12 * sum * sum;
  if (discriminant < -tolerance) {
    parts.resistorsOhms = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::quiet_NaN()};
    return;
  }
  const double larger = (sum + std::sqrt(std::fmax(discriminant, 0))) / 2;
  // The smaller root from the product: no cancellation.
  parts.resistorsOhms = {larger, product / larger};
}

}  // namespace

double MirroredResistanceOhms(const SectionParts& parts) {
  const auto& r = parts.resistorsOhms;
  switch (parts.kind) {
    case SectionKind::kFirstOrderHighPass:
    case SectionKind::kFirstOrderLowPass:
      return r[0];
    case SectionKind::kSallenKeyHighPass:
      return r[1];
    case SectionKind::kSallenKeyLowPass:
      return r[0] + r[1];
  }
  return 0;
}

SectionParts IdealSection(const SectionTarget& target,
                          const std::array<double, 2>& capacitorsFarads) {
  const double w0 = kTwoPi * target.f0Hz;
  const double q = target.q.value_or(0);
  SectionParts parts{target.kind, {}, capacitorsFarads, 0};
  const double c = capacitorsFarads[0];
  switch (target.kind) {
    case SectionKind::kFirstOrderHighPass:
    case SectionKind::kFirstOrderLowPass:
      parts.capacitorsFarads[1] = 0;
      parts.resistorsOhms = {1 / (w0 * c), 0};
      break;
    case SectionKind::kSallenKeyHighPass:
      parts.capacitorsFarads = {c, c};
      parts.resistorsOhms = {1 / (2 * q * w0 * c), 2 * q / (w0 * c)};
      break;
    case SectionKind::kSallenKeyLowPass:
      SetSallenKeyLowPassResistors(w0, q, parts);
      break;
  }
  parts.feedbackOhms = MirroredResistanceOhms(parts);
  return parts;
}

}  // namespace kelvanor
