#include "design/designs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "dialogue.h"
#include "values/value_file_fixture.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

class DesignTest : public ::testing::Test {
 protected:
  DesignTest() { SetDataDirectory(testing::ShippedDataDirectory()); }

  // Runs `design` at the cutoff and tolerance given; returns the exit
  // status, -1 when the design returned.
  int Run(void (*design)(), float cutoffHz, float tolerancePercent = 5) {
    ResetDesignRecord();
    record.cutoffHz = cutoffHz;
    record.tolerancePercent = tolerancePercent;
    return dialogue.Run(design);
  }

  Dialogue dialogue;
  DesignRecord& record = Design();
};

TEST_F(DesignTest, FirstOrderIdealValues) {
  const struct {
    float cutoffHz, resistanceOhms, capacitanceFarads;
  } cases[] = {
      {1, 1750, 9.08571383e-05f},
      {1000, 1750, 9.08571423e-08f},
      {18'000'000, 1750, 5.04761901e-12f},
      // Exactly the floor, which stands; the next cutoff falls below it.
      {18'171'428, 1750, 5e-12f},
      {18'171'430, 1749.99976f, 5e-12f},
      {20'000'000, 1590, 5e-12f},
      {36'000'000, 883.333313f, 5e-12f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoffHz);
    ASSERT_EQ(Run(DesignFirstOrder, c.cutoffHz), -1) << dialogue.endMessage;
    EXPECT_EQ(record.idealR1, c.resistanceOhms);
    EXPECT_EQ(record.idealR2, c.resistanceOhms);
    EXPECT_EQ(record.idealC, c.capacitanceFarads);
    EXPECT_EQ(record.chosenR1, record.chosenR2);
    for (float unused : {record.idealR3, record.idealR4, record.idealR5,
                         record.chosenR3, record.chosenR4, record.chosenR5}) {
      EXPECT_EQ(unused, 0);
    }
  }
}

TEST_F(DesignTest, SecondOrderIdealValues) {
  const struct {
    float cutoffHz, r1Ohms, r2Ohms, capacitanceFarads;
  } cases[] = {
      {1, 875, 1750, 1.28491403e-04f},
      {1000, 875, 1750, 1.28491394e-07f},
      {20'000'000, 875, 1750, 6.42457008e-12f},
      {25'000'000, 875, 1750, 5.13965606e-12f},
      {25'698'280, 875, 1750, 5e-12f},
      {25'698'282, 874.999939f, 1749.99988f, 5e-12f},
      {30'000'000, 749.533142f, 1499.06628f, 5e-12f},
      {36'000'000, 624.610962f, 1249.22192f, 5e-12f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoffHz);
    ASSERT_EQ(Run(DesignSecondOrder, c.cutoffHz), -1) << dialogue.endMessage;
    EXPECT_EQ(record.idealR1, c.r1Ohms);
    EXPECT_EQ(record.idealR2, c.r2Ohms);
    EXPECT_EQ(record.idealR3, c.r2Ohms);
    EXPECT_EQ(record.idealC, c.capacitanceFarads);
    EXPECT_EQ(record.chosenR2, record.chosenR3);
    EXPECT_EQ(record.idealR4, 0);
    EXPECT_EQ(record.chosenR4, 0);
  }
}

TEST_F(DesignTest, ThirdOrderIdealValues) {
  const struct {
    float cutoffHz, r3Ohms, r4Ohms, capacitanceFarads;
  } cases[] = {
      {1, 1237.43677f, 2474.87354f, 2.79841130e-04f},
      {1000, 1237.43689f, 2474.87378f, 2.79841117e-07f},
      {1'000'000, 1237.43689f, 2474.87378f, 2.79841122e-10f},
      {36'000'000, 1237.43689f, 2474.87378f, 7.77336442e-12f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoffHz);
    ASSERT_EQ(Run(DesignThirdOrder, c.cutoffHz), -1) << dialogue.endMessage;
    EXPECT_EQ(record.idealR1, 1750);
    EXPECT_EQ(record.idealR2, 1750);
    EXPECT_EQ(record.idealR3, c.r3Ohms);
    EXPECT_EQ(record.idealR4, c.r4Ohms);
    EXPECT_EQ(record.idealR5, c.r4Ohms);
    EXPECT_EQ(record.idealC, c.capacitanceFarads);
    EXPECT_EQ(record.chosenR1, record.chosenR2);
    EXPECT_EQ(record.chosenR4, record.chosenR5);
  }
}

// The shipped series at 1000 Hz: E96, E24 and E12 for 1, 5 and 10 %, and
// the 1 % series for any other tolerance.
TEST_F(DesignTest, ChoosesFromTheSeriesOfTheTolerance) {
  const struct {
    float tolerancePercent;
    float r1Ohms, r3Ohms, r4Ohms;
  } cases[] = {
      {1, 1740, 1240, 2490}, {5, 1800, 1200, 2400},     {10, 1800, 1200, 2700},
      {0, 1740, 1240, 2490}, {10.5f, 1740, 1240, 2490},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerancePercent);
    ASSERT_EQ(Run(DesignThirdOrder, 1000, c.tolerancePercent), -1)
        << dialogue.endMessage;
    EXPECT_EQ(record.chosenR1, c.r1Ohms);
    EXPECT_EQ(record.chosenR3, c.r3Ohms);
    EXPECT_EQ(record.chosenR4, c.r4Ohms);
    EXPECT_EQ(record.chosenC, static_cast<float>(2.7e-7));
  }
}

TEST_F(DesignTest, ChoosesEachPartOfTheFirstAndSecondOrder) {
  ASSERT_EQ(Run(DesignFirstOrder, 1000, 5), -1);
  EXPECT_EQ(record.chosenR1, 1800);
  EXPECT_EQ(record.chosenC, static_cast<float>(8.2e-8));

  ASSERT_EQ(Run(DesignSecondOrder, 1000, 1), -1);
  EXPECT_EQ(record.chosenR1, 866);
  EXPECT_EQ(record.chosenR2, 1740);
  EXPECT_EQ(record.chosenC, static_cast<float>(1.2e-7));

  ASSERT_EQ(Run(DesignFirstOrder, 36'000'000, 10), -1);
  EXPECT_EQ(record.chosenR1, 820);
  EXPECT_EQ(record.chosenC, static_cast<float>(4.7e-12));
}

TEST_F(DesignTest, ShowsTheNoticeOnAClearedScreen) {
  for (void (*design)() :
       {DesignFirstOrder, DesignSecondOrder, DesignThirdOrder}) {
    Console().SetTextColours(0, 7);
    Console().PrintAt(7, 18, "The cutoff frequency (in hertz)=");
    Console().SetTextColours(15, 1);
    ASSERT_EQ(Run(design, 1000), -1);
    for (int row = 1; row <= 24; ++row) {
      const std::string expected =
          row == 12
              ? std::string(31, ' ') + "COMPUTING VALUES" + std::string(33, ' ')
              : std::string(80, ' ');
      EXPECT_EQ(dialogue.Text(row, 1, 80), expected) << row;
      EXPECT_EQ(dialogue.Colours(row, 1, 80), "15/1*80") << row;
    }
    EXPECT_EQ(dialogue.screen().cursorRow(), 13);
    EXPECT_EQ(dialogue.screen().cursorColumn(), 1);
  }
}

TEST_F(DesignTest, AnAbandonedPassDoesNothing) {
  SetDataDirectory("/nonexistent/kelvanor");
  for (void (*design)() :
       {DesignFirstOrder, DesignSecondOrder, DesignThirdOrder}) {
    Console().PrintAt(7, 18, "The cutoff frequency (in hertz)=");
    ResetDesignRecord();
    record.abandonFlag = kAbandoned;
    record.cutoffHz = 1000;
    EXPECT_EQ(dialogue.Run(design), -1) << dialogue.endMessage;
    EXPECT_EQ(dialogue.Text(7, 18, 32), "The cutoff frequency (in hertz)=");
    for (float field : {record.idealR1, record.idealR2, record.idealC,
                        record.chosenR1, record.chosenR2, record.chosenC}) {
      EXPECT_EQ(field, 0);
    }
  }
}

// The last capacitor value, 1 F, bounds the cutoff from below: under these
// cutoffs the ideal capacitance reaches 1 F and no record lies above it.
TEST_F(DesignTest, LowestCutoffsOfTheShippedCapacitorSeries) {
  const struct {
    void (*design)();
    float lowestCutoffHz;
  } cases[] = {
      {DesignFirstOrder, 9.08571456e-05f},
      {DesignSecondOrder, 1.28491403e-04f},
      {DesignThirdOrder, 2.79841130e-04f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lowestCutoffHz);
    ASSERT_EQ(Run(c.design, c.lowestCutoffHz), -1) << dialogue.endMessage;
    EXPECT_EQ(record.chosenC, 1);
    EXPECT_EQ(Run(c.design, std::nextafter(c.lowestCutoffHz, 0.0f)),
              kExitFatalError);
    EXPECT_EQ(dialogue.endMessage,
              "kelvanor: Input past end of file in module KELVANOR at address "
              "CAPTRARY.DAT record 146");
  }
}

}  // namespace
}  // namespace kelvanor
