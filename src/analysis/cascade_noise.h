#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/analysis_fault.h"
#include "analysis/section_parts.h"
#include "analysis/stage_network.h"

namespace kelvanor {

// Resistors are taken at 300 K: each adds 4 k T R in V^2/Hz in series.
inline constexpr double kNoiseTemperatureKelvin = 300;
inline constexpr double kBoltzmannJoulesPerKelvin = 1.380649e-23;

// The band the noise is integrated over unless one is asked for.
inline constexpr std::pair<double, double> kDefaultNoiseBandHz = {10, 100e3};

// kDefaultNoiseBandHz narrowed to the passband where that is narrower: a
// high-pass's from its cutoff to the op-amp's upper edge (none: no edge), a
// low-pass's up to its cutoff; a decade beyond the cutoff when the two do
// not meet. Returns low < high for a positive finite cutoff.
std::pair<double, double> DefaultNoiseBandHz(bool highPass, double cutoffHz,
                                             std::optional<double> upperEdgeHz);

// One source's share of the output noise over a band.
struct NoiseContribution {
  std::string part;  // "R3", "IC2 en", "IC2 in"
  double voltsRms = 0;
  double share = 0;  // of the total noise power, 0 to 1
  bool operator==(const NoiseContribution&) const = default;
};

// The output noise over a band: every source's and their sum.
struct NoiseIntegral {
  double lowHz = 0;
  double highHz = 0;
  double totalVoltsRms = 0;
  // In the order of CascadeNoise::Sources.
  std::vector<NoiseContribution> contributions;
  // The part with the largest share.
  std::string dominant;
};

// The noise at the output of a cascade from every resistor (thermal, at
// kNoiseTemperatureKelvin) and from every stage's op-amp (its voltage noise
// in series with the non-inverting input, its current noise out of each
// input), each through its own transfer function to its stage's output and
// then through the gains of the stages after it. Sources are uncorrelated;
// the op-amp densities are flat (the table's 1 kHz figures).
class CascadeNoise {
 public:
  // A fault when the cascade is empty, a shaping part is not a positive
  // finite number, a feedback resistor is negative or not finite (0: none),
  // or a figure of `opAmp` is negative or not finite (its gain-bandwidth
  // and open-loop gain must be positive).
  static std::variant<CascadeNoise, AnalysisFault> Of(
      const CascadeParts& cascade, const StageOpAmp& opAmp);

  // The sources, named as the parts list names the parts: the resistors
  // R1, R2, ... in signal order (each section's shaping resistors, then its
  // feedback resistor), and after each section's resistors its op-amp's
  // "ICn en" and "ICn in".
  const std::vector<std::string>& Sources() const { return sources_; }

  // Each source's noise power density at the output, V^2/Hz, in the order
  // of Sources(), at a positive finite frequency.
  std::vector<double> PowerDensities(double frequencyHz) const;
  // The output noise density in V/sqrt(Hz): the root of their sum.
  double OutputDensity(double frequencyHz) const;

  // The noise from `lowHz` to `highHz` (0 < low < high, finite), integrated
  // to better than 1e-6 relative; a fault for any other band, and for one
  // where the densities overflow.
  std::variant<NoiseIntegral, AnalysisFault> Integrate(double lowHz,
                                                       double highHz) const;

 private:
  CascadeNoise(CascadeParts cascade, StageOpAmp opAmp,
               std::vector<std::string> sources);
  CascadeParts cascade_;
  StageOpAmp opAmp_;
  std::vector<std::string> sources_;
};

}  // namespace kelvanor
