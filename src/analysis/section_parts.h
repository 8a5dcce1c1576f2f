#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analysis_fault.h"

namespace kelvanor {

// The sections a cascade is built from: unity-gain op-amp followers fed by
// an RC network, each driving the next from an output without resistance.
enum class SectionKind {
  kFirstOrderHighPass,  // C in series, R to ground
  kSallenKeyHighPass,   // Ca, Cb in series; Rf from between them to the
                        // output, Rg to ground
  kFirstOrderLowPass,   // R in series, C to ground
  kSallenKeyLowPass,    // Ra, Rb in series; Cf from between them to the
                        // output, Cg to ground
};

bool IsSecondOrder(SectionKind kind);
bool IsHighPass(SectionKind kind);

// The parts of one section, in ohms and farads, indexed in the order the
// SectionKind comments name them: high-pass first order C = capacitors[0],
// R = resistors[0]; high-pass Sallen-Key Ca, Cb = capacitors[0], [1] and
// Rf, Rg = resistors[0], [1]; low-pass first order R = resistors[0],
// C = capacitors[0]; low-pass Sallen-Key Ra, Rb = resistors[0], [1] and
// Cf, Cg = capacitors[0], [1]. Parts the kind does not have are 0.
// `feedbackOhms` is the follower's resistor from its output to its
// inverting input: it carries no signal current into an ideal input and
// shapes nothing.
struct SectionParts {
  SectionKind kind = SectionKind::kFirstOrderHighPass;
  std::array<double, 2> resistorsOhms{};
  std::array<double, 2> capacitorsFarads{};
  double feedbackOhms = 0;
  bool operator==(const SectionParts&) const = default;
};

// What a section is to be: its natural frequency and, for a Sallen-Key
// section, its Q (none for a first-order one).
struct SectionTarget {
  SectionKind kind = SectionKind::kFirstOrderHighPass;
  double f0Hz = 0;
  std::optional<double> q;
  bool operator==(const SectionTarget&) const = default;
};

// The sections in the order the signal meets them.
using CascadeParts = std::vector<SectionParts>;

// How many resistors and capacitors shape a section of `kind` (1 or 2).
int ShapingResistorCount(SectionKind kind);
int ShapingCapacitorCount(SectionKind kind);

// The gain of `parts` with an ideal follower at a frequency in hertz:
//   first-order high-pass  sT / (1 + sT),  low-pass 1 / (1 + sT), T = RC;
//   Sallen-Key high-pass   s^2 a / (s^2 a + s Rf (Ca + Cb) + 1),
//                          a = Ca Cb Rf Rg;
//   Sallen-Key low-pass    1 / (s^2 a + s Cg (Ra + Rb) + 1),
//                          a = Ra Rb Cf Cg.
// Parts are taken as they are: a zero or infinite part gives what IEEE
// arithmetic makes of it.
std::complex<double> SectionGain(const SectionParts& parts, double frequencyHz);

// The natural frequency and Q that `parts` give with an ideal follower (the
// corner of a first-order section, no Q).
SectionTarget SectionOf(const SectionParts& parts);

// The ideal response of a section of the target's kind, f0 and Q, at a
// frequency in hertz: what SectionGain gives for parts that meet the target
// exactly.
std::complex<double> TargetGain(const SectionTarget& target,
                                double frequencyHz);

// The names of a cascade's parts as the schematics and the exports number
// them, in the order the signal meets them: in each section its shaping
// resistors (in the SectionParts order), then its follower's feedback
// resistor; its capacitors; its op-amp IC1, IC2, ...
struct SectionPartNames {
  std::array<std::string, 2> resistors;  // empty where the kind has none
  std::string feedback;
  std::array<std::string, 2> capacitors;
  std::string opAmp;
};
std::vector<SectionPartNames> PartNames(const CascadeParts& parts);

// A fault when the cascade has no section, or a part of its sections (the
// shaping ones and the feedback resistors) that is not a positive finite
// number of ohms or farads, named as PartNames names it; nothing when it can
// be analysed. `which` names the set in the reason ("ideal", "chosen").
std::optional<AnalysisFault> CheckCascade(const CascadeParts& parts,
                                          std::string_view which);

// A fault "<which> <name> is 0 F" (or "is not a number", "is infinite",
// "is minus infinity", "is negative (-3 ohms)") when `value` is not a
// positive finite number; `unit` is "ohms" or "F".
std::optional<AnalysisFault> CheckPartValue(std::string_view which,
                                            const std::string& name,
                                            double value,
                                            std::string_view unit);

// The f0 and Q of every section of `parts`, in order (SectionOf).
std::vector<SectionTarget> SectionsOf(const CascadeParts& parts);

}  // namespace kelvanor
