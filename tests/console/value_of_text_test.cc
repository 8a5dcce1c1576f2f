/*
 * Pins how text is read as a number: exact doubles for a table of texts, then the overflow and
 * precision limits, then where ScanNumber stops. Text without a number gives 0, so hasNumber is
 * what tells it from a real zero.
 */
#include "console/value_of_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace kelvanor {
namespace {

struct ValueCase {
  std::string text;
  double value;
};

// GoogleTest finds this by argument-dependent lookup, so it stays in ValueCase's namespace.
void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << "'" << c.text << "'";
}

class ValueOfTextTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueOfTextTest, ReadsTheNumberAtTheStart) {
  EXPECT_EQ(ValueOfText(GetParam().text), GetParam().value)
      << "text: '" << GetParam().text << "'";
}

// Blanks inside a number are skipped, but a character that cannot continue it ends it: "&18" gives
// 1, as 8 is no octal digit. 36000003 would round to 36000004 in single precision.
INSTANTIATE_TEST_SUITE_P(
    NumberRule, ValueOfTextTest,
    ::testing::Values(
        ValueCase{"&H1F", 31}, ValueCase{"&h1f", 31}, ValueCase{"&17", 15},
        ValueCase{"&O17", 15}, ValueCase{"&o17", 15}, ValueCase{"&18", 1},
        ValueCase{"&H", 0}, ValueCase{"2.5E3", 2500}, ValueCase{"2.5d3", 2500},
        ValueCase{"2.5e+3", 2500}, ValueCase{"25E-1", 2.5},
        ValueCase{"1 2", 12}, ValueCase{" 1 . 5 ", 1.5}, ValueCase{"\t\n7", 7},
        ValueCase{"1abc", 1}, ValueCase{"5m", 5}, ValueCase{"-0.5", -0.5},
        ValueCase{"+3", 3}, ValueCase{".5", 0.5}, ValueCase{"5.", 5},
        ValueCase{"1.2.3", 1.2}, ValueCase{"", 0}, ValueCase{"abc", 0},
        ValueCase{"-", 0}, ValueCase{"+", 0}, ValueCase{".", 0},
        ValueCase{"1e", 1}, ValueCase{"1e+", 1}, ValueCase{"1ex", 1},
        ValueCase{"0.001", 0.001}, ValueCase{"36000003", 36000003},
        ValueCase{"1E-50", 1e-50}, ValueCase{"1E-400", 0}, ValueCase{"M", 0},
        ValueCase{"\"5\"", 0}));

TEST(ValueOfTextTest, OverflowBecomesInfiniteOfItsSign) {
  EXPECT_EQ(ValueOfText("1E400"), HUGE_VAL);
  EXPECT_EQ(ValueOfText("-1E400"), -HUGE_VAL);
  EXPECT_EQ(ValueOfText("0E400"), 0);
}

TEST(ValueOfTextTest, ValuesBeyondSinglePrecisionStayDoubles) {
  // The largest float is about 3.4e38, so narrowing would give infinity here.
  EXPECT_EQ(ValueOfText("1E39"), 1e39);
  EXPECT_EQ(ValueOfText("-1E39"), -1e39);
}

TEST(ScanNumberTest, ReportsWhereReadingStopped) {
  EXPECT_EQ(ScanNumber("7x").end, 1u);
  // The trailing blank counts as read.
  EXPECT_EQ(ScanNumber("7 ").end, 2u);
  EXPECT_EQ(ScanNumber("-3.5").end, 4u);
  EXPECT_FALSE(ScanNumber("-").hasNumber);
  EXPECT_FALSE(ScanNumber(".").hasNumber);
  EXPECT_TRUE(ScanNumber("&H1F").hasNumber);
}

}  // namespace
}  // namespace kelvanor
