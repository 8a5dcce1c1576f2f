/*
 * Checks how one filter section gets real parts. ChooseSectionParts takes a target of kind, f0 and
 * Q, a resistor and a capacitor series, and the windows the parts should lie in, and returns
 * either a SectionChoice or a DesignFault. The helpers supply the shipped series and unwrap the
 * choice, so that most tests can go straight to the parts, the windows used and the widening
 * messages. The last test checks how FitClassicCircuit lays such sections out in whole circuits of
 * order one to three.
 */
#include "fit/section_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "fit/classic_fit.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const StandardValueFile& Capacitors() {
  return std::get<StandardValueFile>(testing::ShippedValueFiles().Capacitors());
}

const StandardValueFile& Resistors(float tolerancePercent) {
  return std::get<StandardValueFile>(
      testing::ShippedValueFiles().Resistors(tolerancePercent));
}

// EXPECT is used because a gtest ASSERT needs a function that returns void. After a fault std::get
// throws bad_variant_access, so a test never goes on without a choice.
SectionChoice Choose(const SectionTarget& target, float tolerancePercent,
                     const PartWindows& windows = {}) {
  auto chosen = ChooseSectionParts(target, Resistors(tolerancePercent),
                                   Capacitors(), windows);
  EXPECT_TRUE(std::holds_alternative<SectionChoice>(chosen))
      << std::get<DesignFault>(chosen).message;
  return std::get<SectionChoice>(chosen);
}

TEST(SectionChoice, PartsThatFitNeedNoWidening) {
  const SectionChoice choice =
      Choose({SectionKind::kSallenKeyHighPass, 1000, std::sqrt(0.5)}, 1);
  EXPECT_EQ(choice.windowsUsed, PartWindows{});
  EXPECT_TRUE(choice.widenings.empty());
  // Equal capacitors leave Q to the resistors, whose ratio is 4 Q² = 2 for this Q of √½.
  EXPECT_EQ(choice.parts.capacitorsFarads[0], choice.parts.capacitorsFarads[1]);
  // The follower mirrors the resistor to ground.
  EXPECT_EQ(choice.parts.feedbackOhms, choice.parts.resistorsOhms[1]);
  EXPECT_LT(std::fabs(choice.f0ErrorPercent), 1);
}

// A target the default windows cannot hold, with two fragments that the first widening message has
// to contain.
struct WideningCase {
  SectionTarget target;
  const char* passedLimit;
  const char* why;
};

TEST(SectionChoice, WidensOnlyAsFarAsNeededAndSaysWhy) {
  // The default 1 kΩ to 100 kΩ and 100 pF to 1 µF give R x C from 0.1 µs to 0.1 s, so a
  // first-order f0 from 1.59 MHz down to 1.59 Hz; 18 MHz and 0.5 Hz lie outside. Q = 8 fails on
  // the ratio instead, as 256 is more than the 100 between the resistor limits. That case asks
  // just for "resistor", so either resistor limit may be the one passed.
  const WideningCase cases[] = {
      {{SectionKind::kFirstOrderHighPass, 18e6, {}},
       "capacitor floor 100 pF passed",
       "f0 = 18 MHz is above what 1 kΩ × 100 pF reaches"},
      {{SectionKind::kFirstOrderLowPass, 0.5, {}},
       "capacitor ceiling 1 µF passed",
       "f0 = 500 mHz is below what 100 kΩ × 1 µF reaches"},
      {{SectionKind::kSallenKeyHighPass, 1000, 8.0},
       "resistor",
       "Q = 8 needs parts in the ratio 4 Q² = 256"},
  };
  for (const WideningCase& c : cases) {
    const SectionChoice choice = Choose(c.target, 1);
    ASSERT_FALSE(choice.widenings.empty()) << c.passedLimit;
    EXPECT_THAT(choice.widenings[0], HasSubstr(c.passedLimit));
    EXPECT_THAT(choice.widenings[0], HasSubstr(c.why));
    EXPECT_FALSE(choice.windowsUsed == PartWindows{});
  }
}

TEST(SectionChoice, WindowsAlreadyWiderThanTheWidestStay) {
  // 0.01 Hz needs R x C = 15.9 s, past the 10 s of the widest built-in windows, while 1 mF x 10 MΩ
  // allows 10000 s. The caller's windows must come back as given, not narrowed to the built-in
  // ones.
  const PartWindows wide{1e-12, 1e-3, 10, 10e6};
  const SectionChoice choice =
      Choose({SectionKind::kFirstOrderHighPass, 0.01, {}}, 5, wide);
  EXPECT_EQ(choice.windowsUsed, wide);
  EXPECT_TRUE(choice.widenings.empty());
}

TEST(SectionChoice, PastTheWidestWindowsTheSeriesServeWhole) {
  // 1 mHz needs R x C = 159 s: beyond 1 MΩ x 10 µF.
  const SectionChoice choice =
      Choose({SectionKind::kFirstOrderHighPass, 1e-3, {}}, 1);
  const double rc =
      choice.parts.resistorsOhms[0] * choice.parts.capacitorsFarads[0];
  // A product above both ceilings multiplied proves that at least one part lies outside the widest
  // windows.
  EXPECT_GT(rc, kWidestPartWindows.resistorMaxOhms *
                    kWidestPartWindows.capacitorMaxFarads);
  EXPECT_LT(std::fabs(choice.f0ErrorPercent), 1);
  EXPECT_FALSE(choice.widenings.empty());
}

TEST(SectionChoice, NoPartsWhenNoPairOfTheSeriesHasTheRatio) {
  // 4 Q^2 = 4e14: no two capacitors of 1 pF to 1 F are that far apart.
  auto chosen = ChooseSectionParts({SectionKind::kSallenKeyLowPass, 1e3, 1e7},
                                   Resistors(1), Capacitors(), PartWindows{});
  ASSERT_TRUE(std::holds_alternative<DesignFault>(chosen));
  EXPECT_EQ(std::get<DesignFault>(chosen).message, kNoPartsFit);
}

TEST(SectionChoice, FaultsForInputsItCannotSearch) {
  // The values fall from 2 to 1. The target below is a good one, so the fault can only come from
  // this file, whose name it carries.
  const StandardValueFile unsorted("BAD.DAT", testing::RecordBytes({2, 1}, 8),
                                   8);
  const SectionTarget firstOrder{SectionKind::kFirstOrderHighPass, 1000, {}};
  const auto message = [](const auto& result) {
    return std::get<DesignFault>(result).message;
  };
  const auto fault = ChooseSectionParts(firstOrder, unsorted, Capacitors(), {});
  EXPECT_EQ(std::get<DesignFault>(fault),
            (DesignFault{"Damaged standard-value file", "BAD.DAT"}));
  // A Sallen-Key section cannot do without a Q, which first-order targets leave empty, and an f0
  // of zero has no finite R x C.
  EXPECT_EQ(
      message(ChooseSectionParts({SectionKind::kSallenKeyLowPass, 1e3, {}},
                                 Resistors(1), Capacitors(), {})),
      "Bad section target");
  EXPECT_EQ(message(ChooseSectionParts({SectionKind::kFirstOrderLowPass, 0, {}},
                                       Resistors(1), Capacitors(), {})),
            "Bad section target");
  // The capacitor floor of 1 µF lies above its ceiling of 1 nF.
  EXPECT_EQ(message(ChooseSectionParts(firstOrder, Resistors(1), Capacitors(),
                                       PartWindows{1e-6, 1e-9, 1e3, 1e4})),
            "Bad part windows");
}

TEST(SectionChoice, LowPassPairOfTheExactRatioHasEqualResistors) {
  // Q 1/2: Cf / Cg = 1, so equal capacitors and equal resistors.
  const SectionChoice choice =
      Choose({SectionKind::kSallenKeyLowPass, 1591.549430918953, 0.5}, 1);
  EXPECT_EQ(choice.idealParts.capacitorsFarads[0],
            choice.idealParts.capacitorsFarads[1]);
  EXPECT_NEAR(choice.idealParts.resistorsOhms[0],
              choice.idealParts.resistorsOhms[1],
              1e-6 * choice.idealParts.resistorsOhms[0]);
  // The follower mirrors both series resistors, as a standard value.
  const double mirrored =
      choice.parts.resistorsOhms[0] + choice.parts.resistorsOhms[1];
  // Neighbouring E96 values lie about 2.4 % apart, so rounding the sum moves it by roughly half of
  // that.
  EXPECT_NEAR(choice.parts.feedbackOhms, mirrored, 0.013 * mirrored);
}

// The parts land in the circuits where CircuitParts names them.
TEST(ClassicFit, SectionsTakeTheirPlacesInTheCircuits) {
  for (int order = 1; order <= 3; ++order) {
    auto fitted =
        FitClassicCircuit(order, 1000, Resistors(1), Capacitors(), {});
    ASSERT_TRUE(std::holds_alternative<FittedCircuit>(fitted));
    const FittedCircuit& circuit = std::get<FittedCircuit>(fitted);
    const auto& r = circuit.chosen.resistorsOhms;
    const auto& c = circuit.chosen.capacitorsFarads;
    const SectionParts& first = circuit.sections[0].parts;
    EXPECT_EQ(circuit.chosen.order, order);
    // The ideal circuit is already built on standard capacitors, so the two can differ only in
    // their resistors.
    EXPECT_EQ(circuit.ideal.capacitorsFarads, circuit.chosen.capacitorsFarads);
    // The resistor to ground of each section stands twice, the second time as the follower's
    // feedback resistor of equal value. Places that an order does not use hold 0.
    if (order == 1) {
      EXPECT_THAT(r, ElementsAre(first.resistorsOhms[0], first.resistorsOhms[0],
                                 0, 0, 0));
      EXPECT_THAT(c, ElementsAre(first.capacitorsFarads[0], 0, 0));
    } else if (order == 2) {
      EXPECT_THAT(r, ElementsAre(first.resistorsOhms[0], first.resistorsOhms[1],
                                 first.resistorsOhms[1], 0, 0));
      EXPECT_THAT(c, ElementsAre(first.capacitorsFarads[0],
                                 first.capacitorsFarads[1], 0));
    } else {
      const SectionParts& pair = circuit.sections[1].parts;
      EXPECT_THAT(r, ElementsAre(first.resistorsOhms[0], first.resistorsOhms[0],
                                 pair.resistorsOhms[0], pair.resistorsOhms[1],
                                 pair.resistorsOhms[1]));
      EXPECT_THAT(
          c, ElementsAre(first.capacitorsFarads[0], pair.capacitorsFarads[0],
                         pair.capacitorsFarads[1]));
      EXPECT_EQ(circuit.sections[1].parts.kind,
                SectionKind::kSallenKeyHighPass);
    }
  }
  EXPECT_TRUE(std::holds_alternative<DesignFault>(
      FitClassicCircuit(4, 1000, Resistors(1), Capacitors(), {})));
}

}  // namespace
}  // namespace kelvanor
