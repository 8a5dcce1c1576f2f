/*
 * Checks the relative sensitivities of a filter's cutoff, and of each section's f0 and Q, to its
 * resistors and capacitors. One test moves each part slightly, solves for the crossing again and
 * compares the slope with the computed figure; another sums the figures against scaling laws; the
 * last expects faults. The helpers list parts section by section, resistors before capacitors, and
 * this order must match that of PartSensitivities, because results are paired by index alone.
 */
#include "analysis/part_sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cascade_cutoff.h"
#include "cascade_fixtures.h"

namespace kelvanor {
namespace {

using testing::CascadeCrossingHz;
using testing::CascadeOf;
using testing::CascadesOfEveryOrderAndKind;
using testing::NamedCascade;

// Every shaping part of a cascade as a place to move it, in the order
// PartSensitivities lists them.
std::vector<double*> ShapingParts(CascadeParts& cascade) {
  // The pointers lead into the caller's cascade, so they hold only while it lives and its sections
  // are not added, removed or reallocated.
  std::vector<double*> parts;
  for (SectionParts& section : cascade) {
    for (int k = 0; k < ShapingResistorCount(section.kind); ++k) {
      parts.push_back(&section.resistorsOhms[k]);
    }
    for (int k = 0; k < ShapingCapacitorCount(section.kind); ++k) {
      parts.push_back(&section.capacitorsFarads[k]);
    }
  }
  return parts;
}

// (f(x (1 + h)) - f(x (1 - h))) / (2 h f(x)).
double CentralDifference(CascadeParts cascade, std::size_t part,
                         const std::function<double(const CascadeParts&)>& f) {
  // The error of the formula shrinks with h squared, about 1e-10 here, while rounding in f is
  // magnified by 1 / h. This step keeps both far below the 1e-6 the test allows.
  constexpr double h = 1e-5;
  // The cascade was passed by value, so moving the part through this pointer leaves the caller's
  // design as it was.
  double* value = ShapingParts(cascade)[part];
  const double nominal = *value;
  const double at = f(cascade);
  *value = nominal * (1 + h);
  const double up = f(cascade);
  *value = nominal * (1 - h);
  const double down = f(cascade);
  // Dividing by f as well makes the result relative: percent of change in f per percent of change
  // in the part. For f = 1 / x it gives -1 / (1 - h * h), which is -1 to within 1e-10.
  return (up - down) / (2 * h * at);
}

// The section a part belongs to, in the same order.
std::vector<std::size_t> SectionOfEachPart(const CascadeParts& cascade) {
  std::vector<std::size_t> sections;
  for (std::size_t i = 0; i < cascade.size(); ++i) {
    const int count = ShapingResistorCount(cascade[i].kind) +
                      ShapingCapacitorCount(cascade[i].kind);
    // Repeats the index once per part: sections with 2 and 4 shaping parts give 0, 0, 1, 1, 1, 1.
    sections.insert(sections.end(), count, i);
  }
  return sections;
}

TEST(PartSensitivity, AgreesWithCentralDifferencesForEveryOrderAndKind) {
  for (NamedCascade design : CascadesOfEveryOrderAndKind()) {
    // Unequal parts, so that no two sensitivities are equal by symmetry.
    for (SectionParts& section : design.cascade) {
      // The two factors cancel in the product of resistances and capacitances, so each section
      // keeps its f0 while the symmetry between its parts is broken.
      section.resistorsOhms[0] *= 1.3;
      section.capacitorsFarads[0] /= 1.3;
    }
    // Solved after the parts were changed, since the sensitivities have to be taken at the
    // crossing of this very cascade.
    const double cutoff = CascadeCrossingHz(design.cascade);
    const auto result = PartSensitivities(design.cascade, cutoff);
    ASSERT_TRUE(std::holds_alternative<std::vector<PartSensitivity>>(result))
        << design.name;
    const auto& sensitivities = std::get<std::vector<PartSensitivity>>(result);
    const std::vector<std::size_t> sections = SectionOfEachPart(design.cascade);
    // A missing or extra part would shift the pairing by index, so the test stops here instead of
    // comparing the wrong parts.
    ASSERT_EQ(sensitivities.size(), sections.size());
    for (std::size_t p = 0; p < sensitivities.size(); ++p) {
      const PartSensitivity& s = sensitivities[p];
      const std::size_t i = sections[p];
      const std::string what = design.name + " " + s.part;
      EXPECT_NEAR(s.cutoff,
                  CentralDifference(design.cascade, p,
                                    [](const CascadeParts& c) {
                                      // Solves for the crossing afresh with the part moved; the
                                      // gain at the old cutoff would not show how far the cutoff
                                      // shifts.
                                      return CascadeCrossingHz(c);
                                    }),
                  1e-6)
          << what;
      EXPECT_NEAR(s.f0,
                  CentralDifference(design.cascade, p,
                                    [i](const CascadeParts& c) {
                                      // Only the section that holds the part is looked at, as f0
                                      // and Q belong to a section and not to the whole cascade.
                                      return SectionOf(c[i]).f0Hz;
                                    }),
                  1e-6)
          << what;
      // Q exists for second-order sections only. Asserting this first makes it sound to
      // dereference the Q of the same section below.
      ASSERT_EQ(s.q.has_value(), IsSecondOrder(design.cascade[i].kind));
      if (s.q) {
        EXPECT_NEAR(*s.q,
                    CentralDifference(design.cascade, p,
                                      [i](const CascadeParts& c) {
                                        return *SectionOf(c[i]).q;
                                      }),
                    1e-6)
            << what;
      }
    }
  }
}

// Scaling every resistor (or every capacitor) by k scales every frequency
// by 1 / k and keeps every Q: the sensitivities over the resistors, and
// over the capacitors, sum to -1 for the cutoff and 0 for each Q.
TEST(PartSensitivity, ScalingLawsHoldOverEveryResistorAndCapacitor) {
  const CascadeParts cascade = CascadeOf(false, 2e3, true, {0.6, 1.3, 4});
  const auto result = PartSensitivities(cascade, CascadeCrossingHz(cascade));
  const auto& sensitivities = std::get<std::vector<PartSensitivity>>(result);
  double cutoffOverR = 0, cutoffOverC = 0, qOverR = 0, qOverC = 0;
  for (const PartSensitivity& s : sensitivities) {
    // Part names start with their kind, as in R1 and C1, so the first letter picks the sum. A part
    // of a section without Q adds 0 to the Q sums.
    const bool resistor = s.part.front() == 'R';
    (resistor ? cutoffOverR : cutoffOverC) += s.cutoff;
    (resistor ? qOverR : qOverC) += s.q.value_or(0);
  }
  // The laws are exact and no finite step is involved, so the tolerance can be far tighter than in
  // the test above.
  EXPECT_NEAR(cutoffOverR, -1, 1e-12);
  EXPECT_NEAR(cutoffOverC, -1, 1e-12);
  EXPECT_NEAR(qOverR, 0, 1e-12);
  EXPECT_NEAR(qOverC, 0, 1e-12);
  EXPECT_EQ(sensitivities.front().part, "R1");
  EXPECT_EQ(sensitivities[1].part, "C1");
  EXPECT_EQ(sensitivities[2].part, "R3");  // R2 is IC1's feedback resistor
}

TEST(PartSensitivity, FaultsForNoSectionBadPartsAndAFlatGain) {
  CascadeParts zero = CascadeOf(true, 1e3, false, {0.7071});
  zero[0].capacitorsFarads[1] = 0;
  // An empty cascade, a zero capacitor, and a negative or NaN cutoff must all be refused. In the
  // last case the high-pass is nine decades above its corner: its gain differs from 1 by far less
  // than a double can hold, so it has no slope from which to tell how a crossing would move.
  const std::pair<CascadeParts, double> bad[] = {
      {{}, 1e3},
      {zero, 1e3},
      {CascadeOf(true, 1e3, false, {0.7071}), -1},
      {CascadeOf(true, 1e3, false, {0.7071}), NAN},
      // Far in the passband the gain no longer moves.
      {CascadeOf(true, 1e3, false, {0.7071}), 1e12},
  };
  for (const auto& [cascade, cutoff] : bad) {
    EXPECT_TRUE(std::holds_alternative<AnalysisFault>(
        PartSensitivities(cascade, cutoff)))
        << cutoff;
  }
}

}  // namespace
}  // namespace kelvanor
