/*
 * Brackets the crossing by coarse steps out of the stopband, then bisects between the two ends.
 * The first section's kind sets the direction, so the cascade must hold at least one section and
 * be of one kind.
 */
#include "cascade_cutoff.h"

#include <cmath>
#include <complex>

namespace kelvanor::testing {

namespace {
double PowerGain(const CascadeParts& cascade, double hertz) {
  double power = 1;
  for (const SectionParts& parts : cascade) {
    power *= std::norm(SectionGain(parts, hertz));
  }
  return power;
}
}  // namespace

double CascadeCrossingHz(const CascadeParts& cascade, double powerGain) {
  const bool highPass = IsHighPass(cascade.front().kind);
  // Step a twentieth of a decade from far in the stopband to the crossing.
  double stop = highPass ? 1e-6 : 1e12;
  const double step = std::pow(10.0, highPass ? 0.05 : -0.05);
  while (PowerGain(cascade, stop * step) < powerGain) {
    stop *= step;
  }
  double inStop = stop, inPass = stop * step;
  for (int i = 0; i < 200; ++i) {
    const double middle = std::sqrt(inStop * inPass);
    // The mean rounds onto an end once no double lies between them, so nothing is left to halve.
    if (middle == inStop || middle == inPass) break;
    (PowerGain(cascade, middle) < powerGain ? inStop : inPass) = middle;
  }
  return std::sqrt(inStop * inPass);
}

}  // namespace kelvanor::testing
