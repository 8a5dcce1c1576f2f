#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/filter_design.h"
#include "values/value_file_fixture.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

using testing::ShippedValueFiles;

class DesignTest : public ::testing::Test {
 protected:
  // Designs `order` at the cutoff and tolerance given from the shipped
  // series; a fault fails the test and leaves an empty design.
  FilterDesign Run(FilterOrder order, float cutoffHz,
                   float tolerancePercent = 5) {
    auto designed =
        DesignFilter({order, cutoffHz, tolerancePercent}, ShippedValueFiles());
    if (const auto* fault = std::get_if<DesignFault>(&designed)) {
      ADD_FAILURE() << fault->message << " at " << fault->place;
      return {};
    }
    return std::get<FilterDesign>(designed);
  }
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
    const FilterDesign record = Run(FilterOrder::kFirst, c.cutoffHz);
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
    const FilterDesign record = Run(FilterOrder::kSecond, c.cutoffHz);
    EXPECT_EQ(record.idealR1, c.r1Ohms);
    EXPECT_EQ(record.idealR2, c.r2Ohms);
    EXPECT_EQ(record.idealR3, c.r2Ohms);
    EXPECT_EQ(record.idealC, c.capacitanceFarads);
    EXPECT_EQ(record.chosenR2, record.chosenR3);
    EXPECT_EQ(record.idealR4, 0);
    EXPECT_EQ(record.chosenR4, 0);
  }
}

// A first-order section and a pair of Q 1 at the cutoff: R1 and C as in the
// first order, floor included, R3 half of R1 and R4 twice R1.
TEST_F(DesignTest, ThirdOrderIdealValues) {
  const struct {
    float cutoffHz, r1Ohms, r3Ohms, r4Ohms, capacitanceFarads;
  } cases[] = {
      {1, 1750, 875, 3500, 9.08571383e-05f},
      {1000, 1750, 875, 3500, 9.08571423e-08f},
      {1'000'000, 1750, 875, 3500, 9.08571423e-11f},
      {18'171'428, 1750, 875, 3500, 5e-12f},
      {20'000'000, 1590, 795, 3180, 5e-12f},
      {36'000'000, 883.333313f, 441.666656f, 1766.66663f, 5e-12f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cutoffHz);
    const FilterDesign record = Run(FilterOrder::kThird, c.cutoffHz);
    EXPECT_EQ(record.idealR1, c.r1Ohms);
    EXPECT_EQ(record.idealR2, c.r1Ohms);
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
      {1, 1740, 866, 3480}, {5, 1800, 910, 3600},     {10, 1800, 820, 3300},
      {0, 1740, 866, 3480}, {10.5f, 1740, 866, 3480},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tolerancePercent);
    const FilterDesign record =
        Run(FilterOrder::kThird, 1000, c.tolerancePercent);
    EXPECT_EQ(record.chosenR1, c.r1Ohms);
    EXPECT_EQ(record.chosenR3, c.r3Ohms);
    EXPECT_EQ(record.chosenR4, c.r4Ohms);
    EXPECT_EQ(record.chosenC, static_cast<float>(8.2e-8));
  }
}

TEST_F(DesignTest, ChoosesEachPartOfTheFirstAndSecondOrder) {
  const FilterDesign first = Run(FilterOrder::kFirst, 1000, 5);
  EXPECT_EQ(first.chosenR1, 1800);
  EXPECT_EQ(first.chosenC, static_cast<float>(8.2e-8));
  EXPECT_EQ(first.resistorFile, "5RESARY.DAT");
  EXPECT_EQ(first.capacitorFile, "CAPTRARY.DAT");

  const FilterDesign second = Run(FilterOrder::kSecond, 1000, 1);
  EXPECT_EQ(second.chosenR1, 866);
  EXPECT_EQ(second.chosenR2, 1740);
  EXPECT_EQ(second.chosenC, static_cast<float>(1.2e-7));
  EXPECT_EQ(second.resistorFile, "1RESARY.DAT");

  const FilterDesign high = Run(FilterOrder::kFirst, 36'000'000, 10);
  EXPECT_EQ(high.chosenR1, 820);
  EXPECT_EQ(high.chosenC, static_cast<float>(4.7e-12));
}

// The last capacitor value, 1 F, bounds the cutoff from below: under these
// cutoffs the ideal capacitance reaches 1 F and no record lies above it.
TEST_F(DesignTest, LowestCutoffsOfTheShippedCapacitorSeries) {
  const struct {
    FilterOrder order;
    float lowestCutoffHz;
  } cases[] = {
      {FilterOrder::kFirst, 9.08571456e-05f},
      {FilterOrder::kSecond, 1.28491403e-04f},
      {FilterOrder::kThird, 9.08571456e-05f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lowestCutoffHz);
    EXPECT_EQ(LowestCutoffHz(c.order, ShippedValueFiles()), c.lowestCutoffHz);
    EXPECT_EQ(Run(c.order, c.lowestCutoffHz).chosenC, 1);
    const float below = std::nextafter(c.lowestCutoffHz, 0.0f);
    const auto designed =
        DesignFilter({c.order, below, 5}, ShippedValueFiles());
    EXPECT_EQ(
        std::get<DesignFault>(designed),
        (DesignFault{"Input past end of file", "CAPTRARY.DAT record 146"}));
    EXPECT_EQ(CheckCutoff(c.order, below, ShippedValueFiles()),
              CutoffCheck::kTooLow);
    EXPECT_EQ(CheckCutoff(c.order, c.lowestCutoffHz, ShippedValueFiles()),
              CutoffCheck::kAccepted);
  }
}

TEST(CheckCutoffTest, RefusesWhatNoDesignCanServe) {
  const struct {
    float cutoffHz;
    CutoffCheck check;
  } cases[] = {
      {-1, CutoffCheck::kNegative},         {0, CutoffCheck::kZero},
      {36'000'000, CutoffCheck::kAccepted}, {36'000'004, CutoffCheck::kTooHigh},
      {1, CutoffCheck::kAccepted},          {1e-5f, CutoffCheck::kTooLow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckCutoff(FilterOrder::kFirst, c.cutoffHz, ShippedValueFiles()),
              c.check)
        << c.cutoffHz;
  }
}

// Faults come in the order the files are needed: the resistor file of the
// tolerance, its searches, then the capacitor file and its search. A file
// that the design does not need is never the cause.
TEST(DesignFaultTest, TheFirstFileNeededDecides) {
  testing::ScratchDirectory scratch;
  const auto shipped = testing::ShippedDataDirectory();
  std::filesystem::copy_file(shipped / "5RESARY.DAT",
                             scratch.path() / "5RESARY.DAT");
  const ValueFiles files = ValueFiles::Load(scratch.path());
  EXPECT_EQ(std::get<DesignFault>(
                DesignFilter({FilterOrder::kFirst, 1000, 1}, files)),
            (DesignFault{"File not found", "1RESARY.DAT"}));
  EXPECT_EQ(std::get<DesignFault>(
                DesignFilter({FilterOrder::kFirst, 1000, 5}, files)),
            (DesignFault{"File not found", "CAPTRARY.DAT"}));
  EXPECT_FALSE(LowestCutoffHz(FilterOrder::kFirst, files).has_value());
  EXPECT_EQ(CheckCutoff(FilterOrder::kFirst, 1e-9f, files),
            CutoffCheck::kAccepted);
}

}  // namespace
}  // namespace kelvanor
