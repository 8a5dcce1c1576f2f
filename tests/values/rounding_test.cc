/*
 * Checks how a calculated value is rounded to a standard one by searching a file of ascending
 * records. The search tests build their files in memory and go through the fixture, which turns a
 * fault into NaN and a report text. Further tests cover the largest value of a sound series and
 * the choice of resistor file by tolerance. The last one writes real files, loads them and runs a
 * whole design, so that several searches follow each other on the same data.
 */
#include "values/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "design/filter_design.h"
#include "values/value_file_fixture.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

class RoundingTest : public ::testing::Test {
 protected:
  // The result of one search for `target` in a file of `values`, or NaN
  // when the search faulted; the fault's report is left in `report`.
  float Round(const std::vector<double>& values, float target,
              std::size_t recordBytes = 8, unsigned char filler = 0) {
    // With 8 bytes a record is just the double; with 12 the value is followed by four tail bytes,
    // set to the filler.
    const StandardValueFile file(
        "SERIES.DAT", testing::RecordBytes(values, recordBytes, filler),
        recordBytes);
    auto rounded = RoundToStandard(file, target);
    if (const auto* fault = std::get_if<DesignFault>(&rounded)) {
      report =
          fault->message + " in module KELVANOR at address " + fault->place;
      return std::numeric_limits<float>::quiet_NaN();
    }
    // Clears what an earlier search left, so an empty report means that the latest one succeeded.
    report.clear();
    return std::get<float>(rounded);
  }

  std::string report;
};

struct NearestCase {
  std::vector<double> values;
  float target;
  float expected;
};

// The search takes the records on either side of the target and compares distances. For 1750
// between 1500 and 1800 these are 250 and 50, which gives 1800; for 1650 between 1600 and 1700
// both are 50, and the lower wins.
TEST_F(RoundingTest, ChoosesTheNearerNeighbourAndTheLowerOnATie) {
  // In this range doubles are far closer together than floats, so the next double above 1750
  // narrows back to exactly 1750.
  const double justAbove1750 = std::nextafter(1750.0, 2000.0);
  const NearestCase cases[] = {
      {{1000, 1500, 1800, 2200}, 1750, 1800},
      {{1000, 1740, 1780, 2200}, 1750, 1740},
      {{1000, 1600, 1700, 2200}, 1650, 1600},
      {{1000, 1500, 1800, 2200}, 1800, 1800},
      {{1000, 1500, 1800, 2200}, 1000, 1000},
      {{1000, 1500, 1800, 2200}, 2199, 2200},
      // Equal neighbours.
      {{1000, 1500, 1500, 2200}, 1600, 1500},
      {{1000, 1500, 1500, 2200}, 1500, 1500},
      {{1000, 1800, 1800, 2200}, 1790, 1800},
      // Above the target as a double, equal to it once narrowed.
      {{1000, justAbove1750, 2200}, 1750, 1750},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(Round(c.values, c.target), c.expected);
    EXPECT_EQ(report, "");
  }
}

TEST_F(RoundingTest, FivePicofaradDoubleMeetsTheSinglePrecisionTarget) {
  const float target = 5e-12f;
  // The case depends on the float lying below the double; otherwise the comparison would not be
  // put to the test.
  ASSERT_LT(double{target}, 5e-12);
  // Compared as doubles, the first record would be above the target and the search would fault
  // with record 0. The expected answer needs the record narrowed to float first, where the two are
  // equal.
  EXPECT_EQ(Round({5e-12, 1e-11, 1e-10}, target, 12), target);
  EXPECT_EQ(report, "");
}

TEST_F(RoundingTest, CapacitorRecordTailsHaveNoEffect) {
  const std::vector<double> series = {1e-12, 4.7e-12, 1e-11, 2.2e-11, 1e-9};
  for (float target : {1e-12f, 5e-12f, 7.4e-12f, 1.6e-11f, 9.9e-10f}) {
    SCOPED_TRACE(target);
    // The result with zero tails is the reference; other fillers must not change it, as only the
    // first 8 bytes hold the value.
    const float withZeros = Round(series, target, 12, 0x00);
    EXPECT_EQ(Round(series, target, 12, 0xFF), withZeros);
    EXPECT_EQ(Round(series, target, 12, 0x7F), withZeros);
    EXPECT_EQ(report, "");
  }
}

struct EndCase {
  const char* title;
  std::vector<double> values;
  float target;
  const char* report;
};

// An answer needs a record above the target and one before it. A first record already above leaves
// record 0 as the lower neighbour; running out of records reports the count plus one, so 3 for two
// values and 1 for an empty file. A target equal to the last record also runs out, since equality
// does not stop the search. NaN is not symmetric: a NaN target ends at record 0, while NaN records
// are passed over to the end.
TEST_F(RoundingTest, SearchesWithoutAnAnswerEndTheProgram) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const EndCase cases[] = {
      {"below the first record",
       {1000, 2000},
       999,
       "Bad record number in module KELVANOR at address SERIES.DAT record 0"},
      {"at the last record",
       {1000, 2000},
       2000,
       "Input past end of file in module KELVANOR at address SERIES.DAT "
       "record 3"},
      {"above the last record",
       {1000, 2000},
       1e9,
       "Input past end of file in module KELVANOR at address SERIES.DAT "
       "record 3"},
      {"empty file",
       {},
       1000,
       "Input past end of file in module KELVANOR at address SERIES.DAT "
       "record 1"},
      {"infinite target",
       {1000, 2000},
       infinity,
       "Input past end of file in module KELVANOR at address SERIES.DAT "
       "record 3"},
      {"NaN target",
       {1000, 2000},
       std::nanf(""),
       "Bad record number in module KELVANOR at address SERIES.DAT record 0"},
      {"NaN records",
       {nan, nan, nan},
       1000,
       "Input past end of file in module KELVANOR at address SERIES.DAT "
       "record 4"},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_TRUE(std::isnan(Round(c.values, c.target)));
    EXPECT_EQ(report, c.report);
  }
}

// Only a sound series bounds the designs; the searches in a damaged one
// give their own faults.
TEST(SoundSeriesTest, TheLargestValueOfASoundSeries) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* title;
    std::vector<unsigned char> bytes;
    std::optional<float> largest;
  } cases[] = {
      {"ascending", testing::RecordBytes({1e-12, 1e-9, 1}, 12), 1.0f},
      {"equal neighbours", testing::RecordBytes({1e-12, 1e-9, 1e-9}, 12),
       static_cast<float>(1e-9)},
      {"empty", {}, std::nullopt},
      {"cut inside a record",
       [] {
         auto bytes = testing::RecordBytes({1e-12, 1}, 12);
         // Leaves 23 bytes, one short of two records of 12.
         bytes.resize(bytes.size() - 1);
         return bytes;
       }(),
       std::nullopt},
      {"descending", testing::RecordBytes({1, 1e-9}, 12), std::nullopt},
      {"NaN", testing::RecordBytes({1e-12, nan, 1}, 12), std::nullopt},
      {"infinity", testing::RecordBytes({1e-12, infinity}, 12), std::nullopt},
      {"zero", testing::RecordBytes({0, 1}, 12), std::nullopt},
  };
  for (const auto& c : cases) {
    const StandardValueFile file("CAPTRARY.DAT", c.bytes, 12);
    EXPECT_EQ(LargestValueOfSoundSeries(file), c.largest) << c.title;
  }
}

// Only exactly 5 and exactly 10 select their own files; any other tolerance here, even 0 or -5,
// falls to the 1 % file. 5.0000005f is the float next above 5, so a comparison with some leeway
// would fail.
TEST(SelectResistorFileTest, MatchesTheToleranceExactly) {
  const struct {
    float tolerancePercent;
    const char* file;
    const char* series;
  } cases[] = {
      {1, "1RESARY.DAT", "E96"},   {5, "5RESARY.DAT", "E24"},
      {10, "10RESARY.DAT", "E12"}, {0, "1RESARY.DAT", "E96"},
      {2, "1RESARY.DAT", "E96"},   {10.5f, "1RESARY.DAT", "E96"},
      {-5, "1RESARY.DAT", "E96"},  {5.0000005f, "1RESARY.DAT", "E96"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectResistorFile(c.tolerancePercent), c.file)
        << c.tolerancePercent;
    EXPECT_EQ(ResistorSeriesName(c.tolerancePercent), c.series)
        << c.tolerancePercent;
  }
}

// Each search of a design starts at the first record, and each part takes
// its own slot.
TEST(DesignSearchTest, EachSearchStartsAtTheFirstRecord) {
  testing::ScratchDirectory scratch;
  // All three files hold the same series, so the values expected below do not depend on which one
  // the tolerance selects.
  for (const char* name : {"1RESARY.DAT", "5RESARY.DAT", "10RESARY.DAT"}) {
    testing::WriteValueFile(
        scratch.path() / name,
        {820, 1000, 1200, 1500, 1800, 2200, 2700, 3300, 3900}, 8);
  }
  testing::WriteValueFile(scratch.path() / "CAPTRARY.DAT",
                          {4.7e-10, 1e-9, 2.2e-9, 4.7e-9, 1e-8, 1}, 12);
  const ValueFiles files = ValueFiles::Load(scratch.path());
  // R1 = R2 = 1750, R3 = 875, R4 = R5 = 3500, C = 0.159 / (1750 x 100 kHz).
  const auto designed = DesignFilter({FilterOrder::kThird, 100'000, 5}, files);
  const FilterDesign& design = std::get<FilterDesign>(designed);
  // 1750 lies 250 above 1500 and 50 below 1800.
  EXPECT_EQ(design.chosenR1, 1800);
  EXPECT_EQ(design.chosenR2, 1800);
  // 875 is nearer to 820 than to 1000. Its records come before those used for R1 and R2, so a
  // search that went on from where the last one stopped could not find it.
  EXPECT_EQ(design.chosenR3, 820);
  // 3500 is 200 from 3300 and 400 from 3900.
  EXPECT_EQ(design.chosenR4, 3300);
  EXPECT_EQ(design.chosenR5, design.chosenR4);
  // The target is about 9.09e-10, between 4.7e-10 and 1e-9 and much nearer to the upper one.
  EXPECT_EQ(design.chosenC, static_cast<float>(1e-9));
}

}  // namespace
}  // namespace kelvanor
