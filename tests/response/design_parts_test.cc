#include "response/design_parts.h"

#include <gtest/gtest.h>

#include <string>

#include "response_fixture.h"

namespace kelvanor {
namespace {

using testing::ShippedDesign;

// Each part of the circuit of the order, the one capacitance on every
// capacitor, nothing on the parts the order lacks.
TEST(DesignPartsTest, TakesEveryPartOfTheOrderAsItStands) {
  for (const FilterOrder order : kFilterOrders) {
    const FilterDesign design = ShippedDesign(order, 2200, 5);
    const DesignParts parts = DesignPartsOf(design);
    const std::string what = std::to_string(static_cast<int>(order));
    EXPECT_EQ(parts.cutoffHz, 2200) << what;
    for (const CircuitParts* set : {&parts.ideal, &parts.chosen}) {
      EXPECT_EQ(set->order, static_cast<int>(order)) << what;
      const bool chosen = set == &parts.chosen;
      const auto resistors =
          chosen ? ChosenResistors(design) : IdealResistors(design);
      for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(set->resistorsOhms[i],
                  i < ResistorCount(order) ? resistors[i] : 0.0f)
            << what << " R" << i + 1;
      }
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(set->capacitorsFarads[i],
                  i < CapacitorCount(order)
                      ? (chosen ? design.chosenC : design.idealC)
                      : 0.0f)
            << what << " C" << i + 1;
      }
    }
  }
}

// The tolerance of the series the resistors came from: any tolerance but 5
// and 10 takes the 1 % series.
TEST(DesignPartsTest, TakesTheToleranceOfTheResistorSeries) {
  const struct {
    float typedPercent;
    double seriesPercent;
  } cases[] = {{1, 1}, {5, 5}, {10, 10}, {0, 1}, {7, 1}, {10.5f, 1}};
  for (const auto& c : cases) {
    FilterDesign design = ShippedDesign(FilterOrder::kSecond, 1000, 1);
    design.request.tolerancePercent = c.typedPercent;
    EXPECT_EQ(DesignPartsOf(design).resistorTolerancePercent, c.seriesPercent)
        << c.typedPercent;
  }
}

}  // namespace
}  // namespace kelvanor
