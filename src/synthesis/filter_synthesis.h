#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/section_parts.h"

namespace kelvanor {

// The families of all-pole responses a cascade of unity-gain sections makes.
enum class FilterFamily {
  kButterworth,    // maximally flat, -3 dB at the cutoff
  kBessel,         // maximally flat delay, normalised to -3 dB at the cutoff
  kChebyshev,      // type I: equal ripple in the passband, which ends at the
                   // cutoff
  kLinkwitzRiley,  // two Butterworths of half the order in cascade, -6 dB
                   // at the cutoff
};

enum class FilterKind { kHighPass, kLowPass };

inline constexpr int kMinFilterOrder = 1;
inline constexpr int kMaxFilterOrder = 10;
inline constexpr double kMinRippleDb = 0.01;
inline constexpr double kMaxRippleDb = 3;

// Those ranges as the program's texts name them: "1 to 10" and
// "0.01 to 3 dB".
std::string OrderRangeText();
std::string RippleRangeText();

// The shape of a response, without its frequency: its family, its order and,
// for the Chebyshev family only, the passband ripple in dB.
struct FilterShape {
  FilterFamily family = FilterFamily::kButterworth;
  int order = 1;
  std::optional<double> rippleDb;
  bool operator==(const FilterShape&) const = default;
};

// Why a shape has no sections; `reason` is a phrase without a capital or a
// full stop, for example "the order 11 is not 1 to 10".
struct SynthesisFault {
  std::string reason;
  bool operator==(const SynthesisFault&) const = default;
};

// A fault when the order is not 1 to 10 (an even 2 to 10 for
// Linkwitz-Riley), or when a Chebyshev shape has no ripple or one outside
// 0.01 to 3 dB, or another family has one; nothing when the shape can be
// made.
std::optional<SynthesisFault> CheckShape(const FilterShape& shape);

// One section of the low-pass prototype whose cutoff is 1: its natural
// frequency as a multiple of the cutoff and, for a second-order section,
// its Q.
struct PrototypeSection {
  double f0OverCutoff = 0;
  std::optional<double> q;
  bool operator==(const PrototypeSection&) const = default;
};

// The prototype's sections computed from the family's formulas: the first-
// order section first when there is one, then ascending Q. A fault as
// CheckShape gives it.
std::variant<std::vector<PrototypeSection>, SynthesisFault> PrototypeSections(
    const FilterShape& shape);

// The sections of a high-pass or low-pass with its cutoff at `cutoffHz` (a
// positive finite frequency): the prototype's, each f0 the cutoff times the
// prototype's for a low-pass and divided by it for a high-pass, Q the same.
// A fault for a cutoff that is no positive finite frequency, or as
// CheckShape gives it.
std::variant<std::vector<SectionTarget>, SynthesisFault> SectionTargets(
    const FilterShape& shape, FilterKind kind, double cutoffHz);

// The gain of the family's ideal response at its cutoff, against the unity
// gain of the sections, as the power ratio 1 / |H|^2 it stands for: 2
// (-3 dB) for Butterworth and Bessel, 4 (-6 dB) for Linkwitz-Riley; for
// Chebyshev 1 + e^2, e^2 = 10^(ripple/10) - 1, at an odd order and 1 at an
// even one, whose sections raise the ripple band above the unity gain. For
// a shape that CheckShape passes.
double CutoffPowerRatio(const FilterShape& shape);

// The names the command line and the exports use: "butterworth", "bessel",
// "chebyshev", "linkwitz-riley"; "highpass", "lowpass".
std::string_view FamilyName(FilterFamily family);
std::optional<FilterFamily> FamilyNamed(std::string_view name);
std::string_view KindName(FilterKind kind);
std::optional<FilterKind> KindNamed(std::string_view name);

}  // namespace kelvanor
