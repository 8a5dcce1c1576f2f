#include "values/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "dialogue.h"
#include "values/value_file_fixture.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

using testing::Dialogue;
using testing::ScratchDirectory;
using testing::WriteValueFile;

class RoundingTest : public ::testing::Test {
 protected:
  RoundingTest() { SetDataDirectory(scratch.path()); }

  // The result of one search for `target` in a file of `values`, or NaN
  // when the program ended; the end's report is left in `dialogue`.
  float Round(const std::vector<double>& values, float target,
              std::size_t recordBytes = 8, unsigned char filler = 0) {
    const auto path = scratch.path() / "SERIES.DAT";
    WriteValueFile(path, values, recordBytes, filler);
    float result = std::numeric_limits<float>::quiet_NaN();
    status = dialogue.Run([&] {
      const auto file = StandardValueFile::Open(path, recordBytes);
      result = RoundToStandard(file, target);
    });
    return result;
  }

  ScratchDirectory scratch;
  Dialogue dialogue;
  int status = 0;
};

struct NearestCase {
  std::vector<double> values;
  float target;
  float expected;
};

TEST_F(RoundingTest, ChoosesTheNearerNeighbourAndTheLowerOnATie) {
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
    EXPECT_EQ(status, -1);
  }
}

TEST_F(RoundingTest, FivePicofaradDoubleMeetsTheSinglePrecisionTarget) {
  const float target = 5e-12f;
  ASSERT_LT(double{target}, 5e-12);
  EXPECT_EQ(Round({5e-12, 1e-11, 1e-10}, target, 12), target);
  EXPECT_EQ(status, -1);
}

TEST_F(RoundingTest, CapacitorRecordTailsHaveNoEffect) {
  const std::vector<double> series = {1e-12, 4.7e-12, 1e-11, 2.2e-11, 1e-9};
  for (float target : {1e-12f, 5e-12f, 7.4e-12f, 1.6e-11f, 9.9e-10f}) {
    SCOPED_TRACE(target);
    const float withZeros = Round(series, target, 12, 0x00);
    EXPECT_EQ(Round(series, target, 12, 0xFF), withZeros);
    EXPECT_EQ(Round(series, target, 12, 0x7F), withZeros);
    EXPECT_EQ(status, -1);
  }
}

struct EndCase {
  const char* title;
  std::vector<double> values;
  float target;
  const char* report;
};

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
    Round(c.values, c.target);
    EXPECT_EQ(status, kExitFatalError);
    EXPECT_EQ(dialogue.endMessage, std::string("kelvanor: ") + c.report);
  }
}

TEST(SelectResistorFileTest, MatchesTheToleranceExactly) {
  SetDataDirectory("/data");
  const struct {
    float tolerancePercent;
    const char* path;
  } cases[] = {
      {1, "/data/1RESARY.DAT"},   {5, "/data/5RESARY.DAT"},
      {10, "/data/10RESARY.DAT"}, {0, "/data/1RESARY.DAT"},
      {2, "/data/1RESARY.DAT"},   {10.5f, "/data/1RESARY.DAT"},
      {-5, "/data/1RESARY.DAT"},  {5.0000005f, "/data/1RESARY.DAT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SelectResistorFile(c.tolerancePercent), c.path)
        << c.tolerancePercent;
  }
}

class BatchTest : public RoundingTest {
 protected:
  BatchTest() {
    WriteValueFile(scratch.path() / "5RESARY.DAT",
                   {1000, 1200, 1500, 1800, 2200, 2700, 3300}, 8);
    WriteValueFile(scratch.path() / "CAPTRARY.DAT",
                   {1e-9, 2.2e-9, 4.7e-9, 1e-8}, 12);
  }
  DesignRecord& record = Design();
};

TEST_F(BatchTest, EachSearchOfABatchStartsAtTheFirstRecord) {
  record.idealR1 = 1750;
  record.idealR2 = 1750;
  record.idealR3 = 1237.43689f;
  record.idealR4 = 2474.87378f;
  record.idealR5 = 1001;
  record.idealC = 3e-9f;
  EXPECT_EQ(dialogue.Run([&] {
    RoundResistors(scratch.path() / "5RESARY.DAT", 5);
    RoundCapacitor();
  }),
            -1);
  EXPECT_EQ(record.chosenR1, 1800);
  EXPECT_EQ(record.chosenR2, 1800);
  EXPECT_EQ(record.chosenR3, 1200);
  EXPECT_EQ(record.chosenR4, 2700);
  EXPECT_EQ(record.chosenR5, 1000);
  EXPECT_EQ(record.chosenC, static_cast<float>(2.2e-9));
}

TEST_F(BatchTest, FillsOnlyTheSlotsCounted) {
  record.idealR1 = 1750;
  record.idealR2 = 1750;
  record.idealR3 = 1250;
  EXPECT_EQ(
      dialogue.Run([&] { RoundResistors(scratch.path() / "5RESARY.DAT", 2); }),
      -1);
  EXPECT_EQ(record.chosenR1, 1800);
  EXPECT_EQ(record.chosenR2, 1800);
  EXPECT_EQ(record.chosenR3, 0);
  EXPECT_EQ(record.chosenC, 0);
}

TEST_F(BatchTest, AnAbandonedPassTouchesNoFileAndNoField) {
  SetDataDirectory(scratch.path() / "missing");
  record.abandonFlag = kAbandoned;
  record.idealR1 = 1750;
  record.idealC = 3e-9f;
  EXPECT_EQ(dialogue.Run([&] {
    RoundResistors(SelectResistorFile(5), 2);
    RoundCapacitor();
  }),
            -1);
  EXPECT_EQ(record.chosenR1, 0);
  EXPECT_EQ(record.chosenC, 0);
}

}  // namespace
}  // namespace kelvanor
