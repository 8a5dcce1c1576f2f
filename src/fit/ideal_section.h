#pragma once

#include "analysis/section_parts.h"

namespace kelvanor {

// The section of `target`'s kind with the capacitors of `capacitors` and the
// resistors that meet its f0 and Q exactly (with 1/(2 pi) as it is):
//   first order     R = 1 / (w0 C);
//   Sallen-Key HP   Rf = 1 / (2 Q w0 C), Rg = 2 Q / (w0 C), Ca = Cb = C
//                   (capacitors[0] is used for both);
//   Sallen-Key LP   Ra + Rb = 1 / (w0 Q Cg), Ra Rb = 1 / (w0^2 Cf Cg),
//                   Ra >= Rb; Ra = Rb when Cf / Cg is 4 Q^2, and a pair
//                   below that ratio has no real resistors: both are NaN.
// The feedback resistor is the DC resistance the follower's input sees.
// The target's f0, Q and the capacitors are taken as they are.
SectionParts IdealSection(const SectionTarget& target,
                          const std::array<double, 2>& capacitorsFarads);

// IdealSection's resistors for the Sallen-Key low-pass pairs of one Cg,
// worked out a Cf at a time from what they share: the same values.
class LowPassResistors {
 public:
  LowPassResistors(const SectionTarget& target, double cgFarads);

  // Ra + Rb, the same for every Cf; Ra is never below half of it.
  double SumOhms() const { return sumOhms_; }

  // {Ra, Rb} for `cfFarads`, both NaN below the ratio 4 Q^2.
  std::array<double, 2> For(double cfFarads) const;

 private:
  double cgFarads_;
  double w0Squared_;
  double sumOhms_;
  double sumSquared_;
  // How far below zero the discriminant of the exact ratio may come out.
  double tolerance_;
};

// The DC resistance a follower's non-inverting input sees in `parts`: the
// resistor to ground of a high-pass section, the series resistors of a
// low-pass one.
double MirroredResistanceOhms(const SectionParts& parts);

}  // namespace kelvanor
