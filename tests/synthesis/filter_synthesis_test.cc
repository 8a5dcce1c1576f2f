/*
 * Checks the synthesis of filter sections against a reference table and against rules that hold
 * without one. The table is read into a map from shape to rows, and each shape is turned into a
 * FilterShape, synthesized and compared row by row. The other tests cover the step from prototype
 * to low-pass and high-pass targets, the gain of the whole cascade, the refused shapes and the
 * names. Results are variants of sections or a fault, so the alternative held matters before the
 * sections are used.
 */
#include "synthesis/filter_synthesis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

namespace kelvanor {
namespace {

// The reference table: family, ripple_db, order, section, kind (1 or 2, the
// section's order), f0_over_fc, q; one row per section of the low-pass
// prototype, in the cascade's order.
struct TableRow {
  int sectionOrder = 0;
  double f0OverCutoff = 0;
  // Empty for a first-order section, whose row has nothing in the q column.
  std::optional<double> q;
};
using ShapeKey = std::tuple<std::string, std::string, int>;

// Groups the rows by shape and keeps their order in the file; the section column is not read, as
// the position in the vector stands for it. The ripple stays text in the key, empty where the
// family has none. A file that does not open gives an empty map, which the size check in the table
// test catches.
std::map<ShapeKey, std::vector<TableRow>> ReadTable() {
  std::ifstream file(KELVANOR_SECTION_TABLE);
  std::string line;
  std::getline(file, line);  // the header
  std::map<ShapeKey, std::vector<TableRow>> table;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) {
      fields.push_back(field);
    }
    // std::getline yields no field after a trailing comma, so a row with an empty q splits into
    // six fields. The added empty one makes fields[6] valid for every such row.
    if (fields.size() == 6) fields.emplace_back();
    TableRow row{std::stoi(fields[4]), std::stod(fields[5]), std::nullopt};
    if (!fields[6].empty()) row.q = std::stod(fields[6]);
    table[{fields[0], fields[1], std::stoi(fields[2])}].push_back(row);
  }
  return table;
}

// The family column must hold a name that FamilyNamed knows, since the optional is dereferenced
// here.
FilterShape ShapeOf(const ShapeKey& key) {
  const auto& [family, ripple, order] = key;
  FilterShape shape{*FamilyNamed(family), order, std::nullopt};
  // Without a ripple the optional must stay empty: a Butterworth shape that carries one is
  // refused.
  if (!ripple.empty()) shape.rippleDb = std::stod(ripple);
  return shape;
}

// The table carries twelve significant digits.
void ExpectNear(double actual, double expected, const std::string& what) {
  // The tolerance is relative: rounding to twelve digits shifts a value by at most 5e-12 of
  // itself, far inside the 1e-9 allowed. An expected 0 would have to be met exactly.
  EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected)) << what;
}

TEST(FilterSynthesis, EverySectionOfTheReferenceTable) {
  const auto table = ReadTable();
  // 10 Butterworth, 10 Bessel, 5 ripples x 10 Chebyshev, 5 Linkwitz-Riley
  ASSERT_EQ(table.size(), 75u);
  for (const auto& [key, rows] : table) {
    const std::string name = std::get<0>(key) + " " + std::get<1>(key) +
                             " order " + std::to_string(std::get<2>(key));
    const auto result = PrototypeSections(ShapeOf(key));
    ASSERT_TRUE(std::holds_alternative<std::vector<PrototypeSection>>(result))
        << name;
    const auto& sections = std::get<std::vector<PrototypeSection>>(result);
    // The loop indexes both vectors by the same i, so unequal lengths have to stop the test here.
    ASSERT_EQ(sections.size(), rows.size()) << name;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string what = name + " section " + std::to_string(i + 1);
      EXPECT_EQ(sections[i].q.has_value(), rows[i].sectionOrder == 2) << what;
      ExpectNear(sections[i].f0OverCutoff, rows[i].f0OverCutoff, what);
      // A missing q on one side is already reported by the has_value check; testing both keeps an
      // empty optional from being dereferenced.
      if (sections[i].q && rows[i].q)
        ExpectNear(*sections[i].q, *rows[i].q, what);
    }
  }
}

// The ripples include both ends of the accepted range, 0.01 and 3 dB, and values between them that
// are not round.
TEST(FilterSynthesis, EveryChebyshevRippleInTheRangeMakesSections) {
  for (double ripple : {0.01, 0.0137, 0.25, 1.5, 3.0}) {
    for (int order = 1; order <= 10; ++order) {
      const auto result =
          PrototypeSections({FilterFamily::kChebyshev, order, ripple});
      ASSERT_TRUE(
          std::holds_alternative<std::vector<PrototypeSection>>(result));
      const auto& sections = std::get<std::vector<PrototypeSection>>(result);
      // Each pair of orders takes one section and an odd order one more: order 4 gives 2 sections,
      // order 5 gives (5 + 1) / 2 = 3.
      EXPECT_EQ(sections.size(), static_cast<std::size_t>((order + 1) / 2));
      for (std::size_t i = 1; i < sections.size(); ++i) {
        // Sections come in order of rising q. A first-order section counts as 0 and so has to
        // stand first.
        EXPECT_LE(sections[i - 1].q.value_or(0), sections[i].q.value_or(0));
      }
    }
  }
}

TEST(FilterSynthesis, HighPassAndLowPassTargetsMirrorThePrototype) {
  const FilterShape shape{FilterFamily::kBessel, 3, std::nullopt};
  const auto prototype =
      std::get<std::vector<PrototypeSection>>(PrototypeSections(shape));
  const auto low = std::get<std::vector<SectionTarget>>(
      SectionTargets(shape, FilterKind::kLowPass, 1000));
  const auto high = std::get<std::vector<SectionTarget>>(
      SectionTargets(shape, FilterKind::kHighPass, 1000));
  ASSERT_EQ(low.size(), 2u);
  ASSERT_EQ(high.size(), 2u);
  EXPECT_EQ(low[0].kind, SectionKind::kFirstOrderLowPass);
  EXPECT_EQ(low[1].kind, SectionKind::kSallenKeyLowPass);
  EXPECT_EQ(high[0].kind, SectionKind::kFirstOrderHighPass);
  EXPECT_EQ(high[1].kind, SectionKind::kSallenKeyHighPass);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(low[i].f0Hz, 1000 * prototype[i].f0OverCutoff);
    // The high-pass divides by the ratio where the low-pass multiplies: a ratio of 1.25 at 1000 Hz
    // would give 1250 Hz for the low-pass and 800 Hz for the high-pass. The q is the same in both.
    EXPECT_DOUBLE_EQ(high[i].f0Hz, 1000 / prototype[i].f0OverCutoff);
    EXPECT_EQ(low[i].q, prototype[i].q);
    EXPECT_EQ(high[i].q, prototype[i].q);
  }
}

// The product of the sections' ideal gains at the cutoff is the gain the
// family is defined by there.
TEST(FilterSynthesis, TheCascadeHasTheFamilysGainAtTheCutoff) {
  const FilterShape shapes[] = {
      {FilterFamily::kButterworth, 7, std::nullopt},
      {FilterFamily::kBessel, 10, std::nullopt},
      {FilterFamily::kBessel, 1, std::nullopt},
      {FilterFamily::kChebyshev, 5, 0.5},
      {FilterFamily::kChebyshev, 6, 2.0},
      {FilterFamily::kLinkwitzRiley, 6, std::nullopt},
  };
  for (const FilterShape& shape : shapes) {
    for (FilterKind kind : {FilterKind::kHighPass, FilterKind::kLowPass}) {
      const auto targets = std::get<std::vector<SectionTarget>>(
          SectionTargets(shape, kind, 50e3));
      std::complex<double> gain = 1;
      for (const auto& target : targets) gain *= TargetGain(target, 50e3);
      // The power ratio is turned into an amplitude by the square root, so a ratio of 2 would
      // expect a magnitude of 0.7071. Targets are made for 50 kHz and evaluated at 50 kHz, and the
      // phase is dropped by std::abs.
      EXPECT_NEAR(std::abs(gain), 1 / std::sqrt(CutoffPowerRatio(shape)), 1e-12)
          << FamilyName(shape.family) << " " << shape.order << " "
          << KindName(kind);
    }
  }
}

TEST(FilterSynthesis, ShapesThatCannotBeMade) {
  struct Case {
    FilterShape shape;
    std::string reason;
  };
  const Case cases[] = {
      {{FilterFamily::kButterworth, 0, std::nullopt},
       "the order 0 is not 1 to 10"},
      {{FilterFamily::kBessel, 11, std::nullopt},
       "the order 11 is not 1 to 10"},
      {{FilterFamily::kLinkwitzRiley, 3, std::nullopt},
       "the order 3 is not an even order from 2 to 10, as a Linkwitz-Riley "
       "filter needs"},
      {{FilterFamily::kChebyshev, 4, std::nullopt},
       "a Chebyshev filter needs its passband ripple"},
      {{FilterFamily::kChebyshev, 4, 3.5},
       "the ripple 3.5 dB is not from 0.01 to 3 dB"},
      {{FilterFamily::kChebyshev, 4, 0.005},
       "the ripple 0.005 dB is not from 0.01 to 3 dB"},
      {{FilterFamily::kButterworth, 4, 1.0},
       "only a Chebyshev filter has a passband ripple"},
  };
  for (const Case& c : cases) {
    const auto result = PrototypeSections(c.shape);
    ASSERT_TRUE(std::holds_alternative<SynthesisFault>(result)) << c.reason;
    EXPECT_EQ(std::get<SynthesisFault>(result).reason, c.reason);
  }
  // The shape itself is valid, so the fault can only come from the cutoff of 0.
  const auto badCutoff = SectionTargets(
      {FilterFamily::kButterworth, 2, std::nullopt}, FilterKind::kLowPass, 0);
  EXPECT_TRUE(std::holds_alternative<SynthesisFault>(badCutoff));
}

TEST(FilterSynthesis, NamesBothWays) {
  for (auto family : {FilterFamily::kButterworth, FilterFamily::kBessel,
                      FilterFamily::kChebyshev, FilterFamily::kLinkwitzRiley}) {
    EXPECT_EQ(FamilyNamed(FamilyName(family)), family);
  }
  for (auto kind : {FilterKind::kHighPass, FilterKind::kLowPass}) {
    EXPECT_EQ(KindNamed(KindName(kind)), kind);
  }
  // Names match by exact spelling. The capitalized form is not one of them, although the fault
  // texts use it.
  EXPECT_EQ(FamilyNamed("Butterworth"), std::nullopt);
  EXPECT_EQ(KindNamed("bandpass"), std::nullopt);
}

}  // namespace
}  // namespace kelvanor
