/*
 * Computes the exact resistors that give a section its f0 and Q with given capacitors, before
 * rounding to standard values. IdealSection covers each kind and leaves the low-pass pair to
 * LowPassResistors, which finds two resistors from their sum and product as the roots of a
 * quadratic. The feedback resistance is then read from the resistors just found.
 */
#include "fit/ideal_section.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace kelvanor {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

}  // namespace

LowPassResistors::LowPassResistors(const SectionTarget& target, double cgFarads)
    : cgFarads_(cgFarads) {
  const double w0 = kTwoPi * target.f0Hz;
  const double q = target.q.value_or(0);
  w0Squared_ = w0 * w0;
  sumOhms_ = 1 / (w0 * q * cgFarads);
  sumSquared_ = sumOhms_ * sumOhms_;
  // Scaled by the squared sum, so the allowance stays relative whatever the size of the resistors.
  tolerance_ = 1e-12 * sumOhms_ * sumOhms_;
}

std::array<double, 2> LowPassResistors::For(double cfFarads) const {
  // With a sum of 10 and a product of 21 the discriminant is 100 - 84 = 16, and the pair comes out
  // as 7 and 3.
  const double product = 1 / (w0Squared_ * cfFarads * cgFarads_);
  // The equal pair of the exact ratio can come out a rounding below zero.
  const double discriminant = sumSquared_ - 4 * product;
  if (discriminant < -tolerance_) {
    return {std::numeric_limits<double>::quiet_NaN(),
            std::numeric_limits<double>::quiet_NaN()};
  }
  // Clamping a tolerated negative to zero keeps the square root real and gives two equal
  // resistors.
  const double larger = (sumOhms_ + std::sqrt(std::fmax(discriminant, 0))) / 2;
  // The smaller root from the product: no cancellation.
  return {larger, product / larger};
}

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
      // The ratio Rg / Rf is 4 Q^2 and the product 1 / (w0 C)^2, so Q 1 makes Rg four times Rf
      // without moving f0.
      parts.resistorsOhms = {1 / (2 * q * w0 * c), 2 * q / (w0 * c)};
      break;
    case SectionKind::kSallenKeyLowPass:
      // Index 1 is Cg, fixed in the constructor, and index 0 is Cf; swapping them would change the
      // ratio that decides whether real resistors exist.
      parts.resistorsOhms = LowPassResistors(target, capacitorsFarads[1])
                                .For(capacitorsFarads[0]);
      break;
  }
  parts.feedbackOhms = MirroredResistanceOhms(parts);
  return parts;
}

}  // namespace kelvanor
