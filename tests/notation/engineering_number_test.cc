/*
 * Checks ParseEngineeringNumber, which takes a text and a unit and gives either a double or a
 * NotationFault. One table lists texts with their values, the other texts with their faults, both
 * read with hertz as the unit. The remaining tests change the unit, to show how it interacts with
 * the multipliers, and check that the faults have descriptions.
 */
#include "notation/engineering_number.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>

namespace kelvanor {
namespace {

// The expected value is a double literal, rounded to the nearest double by the compiler, which is
// what an exact comparison needs.
struct NumberCase {
  std::string text;
  double value;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << "'" << c.text << "'";
}

class EngineeringNumberTest : public ::testing::TestWithParam<NumberCase> {};

// Each value is the double nearest the decimal written, so the comparison is
// exact: a multiplier applied by multiplication would miss some ("1.1k").
TEST_P(EngineeringNumberTest, ReadsTheValueWritten) {
  const auto parsed = ParseEngineeringNumber(GetParam().text, "Hz");
  // Stops the case here on a fault, since std::get would throw on the wrong alternative.
  ASSERT_TRUE(std::holds_alternative<double>(parsed));
  EXPECT_EQ(std::get<double>(parsed), GetParam().value);
}

// Letter case decides the meaning of m alone: "500m" is 0.5 and "2.2M" is 2.2e6, while "3N" equals
// "3n" and "meg" is mega in any case. The two byte pairs after 10 are the UTF-8 micro sign and
// Greek mu, both read as micro. An exponent and a multiplier combine, so "1e-3k" is 1. A zero
// stays 0 however large its exponent, where "1e99999999999999999999" is out of range.
INSTANTIATE_TEST_SUITE_P(
    Frequencies, EngineeringNumberTest,
    ::testing::Values(
        NumberCase{"1000", 1000}, NumberCase{"1e3", 1000},
        NumberCase{"1E3", 1000}, NumberCase{"1k", 1000}, NumberCase{"1K", 1000},
        NumberCase{"4.7k", 4700}, NumberCase{"1.1k", 1100},
        NumberCase{"2.2M", 2.2e6}, NumberCase{"2.2meg", 2.2e6},
        NumberCase{"2.2MEG", 2.2e6}, NumberCase{"2.2Meg", 2.2e6},
        NumberCase{"500m", 0.5}, NumberCase{"1kHz", 1000},
        NumberCase{"1khz", 1000}, NumberCase{"1 kHz", 1000},
        NumberCase{" 4.7k ", 4700}, NumberCase{"60Hz", 60},
        NumberCase{"60 HZ", 60}, NumberCase{"2.2megHz", 2.2e6},
        NumberCase{"36MHz", 36e6}, NumberCase{"1G", 1e9},
        NumberCase{"1T", 1e12}, NumberCase{"1g", 1e9}, NumberCase{"1t", 1e12},
        NumberCase{"2.2m", 0.0022}, NumberCase{"2.2mHz", 0.0022},
        NumberCase{"2.2MHz", 2.2e6}, NumberCase{"3N", 3e-9},
        NumberCase{"3P", 3e-12}, NumberCase{"3F", 3e-15},
        NumberCase{"10U", 1e-5}, NumberCase{"1 GHz", 1e9},
        NumberCase{"10u", 1e-5}, NumberCase{"10\xC2\xB5", 1e-5},
        NumberCase{"10\xCE\xBC", 1e-5}, NumberCase{"3n", 3e-9},
        NumberCase{"3p", 3e-12}, NumberCase{"3f", 3e-15},
        NumberCase{"1e-3k", 1}, NumberCase{"1.5e+2k", 150000},
        NumberCase{".5", 0.5}, NumberCase{"5.", 5}, NumberCase{"+5", 5},
        NumberCase{"-1", -1}, NumberCase{"-4.7k", -4700}, NumberCase{"0", 0},
        NumberCase{"0e99999999999999999999", 0}, NumberCase{"00012.50", 12.5}));

struct FaultCase {
  std::string text;
  NotationFault fault;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << "'" << c.text << "'";
}

class EngineeringNumberFaultTest : public ::testing::TestWithParam<FaultCase> {
};

// The kind of fault matters as well as the refusal, since the message shown to the user is chosen
// by it.
TEST_P(EngineeringNumberFaultTest, NamesTheFault) {
  const auto parsed = ParseEngineeringNumber(GetParam().text, "Hz");
  ASSERT_TRUE(std::holds_alternative<NotationFault>(parsed));
  EXPECT_EQ(std::get<NotationFault>(parsed), GetParam().fault);
}

// A text with no number at its start is kNoNumber; a number followed by anything but a multiplier
// and the unit, in that order, is kUnknownSuffix. So "1e" is 1 with the suffix "e", "0x10" is 0
// with "x10", and "1Hzk" has its parts reversed. Infinity has a fault of its own, but "infk" is no
// number. The range is judged with the multiplier applied: "1e308k" means 1e311, above the largest
// double. A value too small, such as "1e-400", is refused too, not rounded to 0.
INSTANTIATE_TEST_SUITE_P(
    Faults, EngineeringNumberFaultTest,
    ::testing::Values(FaultCase{"", NotationFault::kEmpty},
                      FaultCase{" \t ", NotationFault::kEmpty},
                      FaultCase{"k", NotationFault::kNoNumber},
                      FaultCase{"abc", NotationFault::kNoNumber},
                      FaultCase{"inf", NotationFault::kInfinite},
                      FaultCase{"-inf", NotationFault::kInfinite},
                      FaultCase{" +Infinity ", NotationFault::kInfinite},
                      FaultCase{"INF", NotationFault::kInfinite},
                      FaultCase{"infk", NotationFault::kNoNumber},
                      FaultCase{"nan", NotationFault::kNoNumber},
                      FaultCase{"-", NotationFault::kNoNumber},
                      FaultCase{".", NotationFault::kNoNumber},
                      FaultCase{"+-1", NotationFault::kNoNumber},
                      FaultCase{"Hz", NotationFault::kNoNumber},
                      FaultCase{"1x", NotationFault::kUnknownSuffix},
                      FaultCase{"1kx", NotationFault::kUnknownSuffix},
                      FaultCase{"1Hzk", NotationFault::kUnknownSuffix},
                      FaultCase{"1kk", NotationFault::kUnknownSuffix},
                      FaultCase{"1e", NotationFault::kUnknownSuffix},
                      FaultCase{"1e+", NotationFault::kUnknownSuffix},
                      FaultCase{"1.2.3", NotationFault::kUnknownSuffix},
                      FaultCase{"0x10", NotationFault::kUnknownSuffix},
                      FaultCase{"1,5", NotationFault::kUnknownSuffix},
                      FaultCase{"1 2", NotationFault::kUnknownSuffix},
                      FaultCase{"2.2mega", NotationFault::kUnknownSuffix},
                      FaultCase{"1e400", NotationFault::kOutOfRange},
                      FaultCase{"-1e400", NotationFault::kOutOfRange},
                      FaultCase{"1e-400", NotationFault::kOutOfRange},
                      FaultCase{"1e99999999999999999999",
                                NotationFault::kOutOfRange},
                      FaultCase{"1e308k", NotationFault::kOutOfRange}));

// A unit other than the one asked for is an unknown suffix. An empty unit allows no unit at all,
// yet multipliers still work, so "2k" is 2000.
TEST(EngineeringNumberUnitTest, TakesOnlyTheUnitAskedFor) {
  EXPECT_EQ(std::get<double>(ParseEngineeringNumber("10%", "%")), 10);
  EXPECT_EQ(std::get<NotationFault>(ParseEngineeringNumber("10Hz", "%")),
            NotationFault::kUnknownSuffix);
  EXPECT_EQ(std::get<NotationFault>(ParseEngineeringNumber("10Hz", "")),
            NotationFault::kUnknownSuffix);
  EXPECT_EQ(std::get<double>(ParseEngineeringNumber("2k", "")), 2000);
}

TEST(EngineeringNumberUnitTest, PrefersTheUnitToAMultiplierOfTheSameLetter) {
  // With farads as the unit, "1F" is one farad, "1fF" one femtofarad.
  EXPECT_EQ(std::get<double>(ParseEngineeringNumber("1F", "F")), 1);
  // Here the first letter is the multiplier, because the unit still follows it. With hertz as the
  // unit, "3F" in the table above is 3e-15.
  EXPECT_EQ(std::get<double>(ParseEngineeringNumber("1fF", "F")), 1e-15);
}

TEST(EngineeringNumberUnitTest, DescribesEveryFault) {
  // The faults are listed by hand, so a new one is covered only once it is added here.
  for (NotationFault fault :
       {NotationFault::kEmpty, NotationFault::kNoNumber,
        NotationFault::kUnknownSuffix, NotationFault::kInfinite,
        NotationFault::kOutOfRange}) {
    EXPECT_FALSE(DescribeNotationFault(fault).empty());
  }
  EXPECT_EQ(DescribeNotationFault(NotationFault::kUnknownSuffix),
            "has an unknown suffix");
}

}  // namespace
}  // namespace kelvanor
