/*
 * Checks what SplitBatchLine makes of one line: fields, a header, a skipped line or a fault. Two
 * tables pair a line with its expected result, the first where no header may stand, the second
 * where one may. The result is compared whole, so the wrong kind of outcome fails just as a wrong
 * text does. The last tests pass a column order of their own, as a header read earlier would
 * supply it.
 */
#include "notation/batch_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelvanor {
namespace {

// The result converts from fields, a skip or a fault, so a row states just the outcome it expects.
struct SplitCase {
  std::string line;
  SplitBatchLineResult result;
};

// GoogleTest finds this through the parameter's namespace and uses it to show the line of a
// failing case.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << "'" << c.line << "'";
}

class SplitBatchLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBatchLineTest, SplitsTheFields) {
  // With false, even "order,cutoff,tolerance" comes back as three ordinary fields.
  EXPECT_EQ(SplitBatchLine(GetParam().line, false), GetParam().result);
}

// Sets the three columns of the default order. The other members keep their defaults, so the
// comparison also demands that the split leaves them alone.
BatchFields Fields(std::string order, std::string cutoff,
                   std::string tolerance) {
  BatchFields fields;
  fields.order = std::move(order);
  fields.cutoff = std::move(cutoff);
  fields.tolerance = std::move(tolerance);
  return fields;
}

// Blanks around a field go, those inside it stay, as in "4.7 kHz". A missing tolerance equals an
// empty one, so two or three fields pass while one or four are faults. Inside quotes a comma or
// '#' is plain text and a doubled quote stands for one. Note that ",," is a line of three empty
// fields, not a skipped one.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitBatchLineTest,
    ::testing::Values(
        SplitCase{"2,1k,5", Fields("2", "1k", "5")},
        SplitCase{" 2 , 4.7 kHz ,\t10 ", Fields("2", "4.7 kHz", "10")},
        SplitCase{"3,2.2meg", Fields("3", "2.2meg", "")},
        SplitCase{"3,2.2meg,", Fields("3", "2.2meg", "")},
        SplitCase{"1,1000,1\r", Fields("1", "1000", "1")},
        SplitCase{"1,1000,1 # the reference design", Fields("1", "1000", "1")},
        SplitCase{"\"2\",\"1k\",\"5\"", Fields("2", "1k", "5")},
        SplitCase{"\"a,b\",1k", Fields("a,b", "1k", "")},
        SplitCase{"\"say \"\"hi\"\"\",1k", Fields("say \"hi\"", "1k", "")},
        SplitCase{"\"#\",1k", Fields("#", "1k", "")},
        SplitCase{",,", Fields("", "", "")}, SplitCase{"", BatchLineSkipped{}},
        SplitCase{"   \t", BatchLineSkipped{}},
        SplitCase{"\r", BatchLineSkipped{}},
        SplitCase{"# order,cutoff,tolerance", BatchLineSkipped{}},
        SplitCase{"  #", BatchLineSkipped{}},
        SplitCase{"order,cutoff,tolerance",
                  Fields("order", "cutoff", "tolerance")},
        SplitCase{"2", BatchLineFault{"expected order,cutoff,tolerance, "
                                      "found 1 field"}},
        SplitCase{"2,1k,5,7", BatchLineFault{"expected order,cutoff,"
                                             "tolerance, found 4 fields"}},
        SplitCase{"2;1k;5", BatchLineFault{"expected order,cutoff,"
                                           "tolerance, found 1 field"}},
        SplitCase{"\"2,1k,5", BatchLineFault{"a quoted field is not closed, "
                                             "or text follows its closing "
                                             "quote"}},
        SplitCase{"\"2\"x,1k,5", BatchLineFault{"a quoted field is not "
                                                "closed, or text follows its "
                                                "closing quote"}}));

using enum BatchColumn;

struct HeaderCase {
  std::string line;
  SplitBatchLineResult result;
};

void PrintTo(const HeaderCase& c, std::ostream* out) {
  *out << "'" << c.line << "'";
}

class SplitBatchLineHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

// Where a header is allowed, a line naming any column is one.
TEST_P(SplitBatchLineHeaderTest, ReadsTheColumnsOrWhyNot) {
  EXPECT_EQ(SplitBatchLine(GetParam().line, true), GetParam().result);
}

// Column names match in any letter case, with a unit in parentheses ignored, and keep the order
// written. "2,1k,5" names no column, so it is data even here. Once a line counts as a header, an
// unknown name, a repeated one, or a missing order or cutoff is a fault. In the echoed name the
// escape takes 4 characters, the n's 33 and the dots 3, which makes the limit of 40.
INSTANTIATE_TEST_SUITE_P(
    Headers, SplitBatchLineHeaderTest,
    ::testing::Values(
        HeaderCase{"order,cutoff,tolerance",
                   BatchHeader{{kOrder, kCutoff, kTolerance}}},
        HeaderCase{"Order,Cutoff (Hz)", BatchHeader{{kOrder, kCutoff}}},
        HeaderCase{"\"ORDER\",\"CUTOFF\",\"TOLERANCE\"",
                   BatchHeader{{kOrder, kCutoff, kTolerance}}},
        HeaderCase{"opamp, Ripple (dB),fit,family,kind,tolerance (%),cutoff,"
                   "order",
                   BatchHeader{{kOpAmp, kRipple, kFit, kFamily, kKind,
                                kTolerance, kCutoff, kOrder}}},
        HeaderCase{"2,1k,5", Fields("2", "1k", "5")},
        HeaderCase{"order,cutoff,tolerance,notes",
                   BatchHeaderFault{"the column 'notes' is none of order, "
                                    "cutoff, tolerance, kind, family, ripple, "
                                    "fit, opamp"}},
        // Echoed as every fault echoes a text: cut, its controls escaped.
        HeaderCase{"order,cutoff,\x01" + std::string(60, 'n'),
                   BatchHeaderFault{"the column '\\x01" + std::string(33, 'n') +
                                    "...' is none of order, cutoff, "
                                    "tolerance, kind, family, ripple, fit, "
                                    "opamp"}},
        HeaderCase{"order,cutoff,Order",
                   BatchHeaderFault{"the column 'order' is named twice"}},
        HeaderCase{"order,kind,family",
                   BatchHeaderFault{"the header has no column 'cutoff'; every "
                                    "design needs its order and cutoff"}},
        HeaderCase{"cutoff", BatchHeaderFault{"the header has no column "
                                              "'order'; every design needs "
                                              "its order and cutoff"}}));

TEST(SplitBatchLineHeaderTest, AHeaderIsNoHeaderWhereNoneIsAllowed) {
  // Without a third argument the columns are order, cutoff and tolerance, so the last stays empty.
  EXPECT_EQ(SplitBatchLine("order,cutoff", false),
            SplitBatchLineResult{Fields("order", "cutoff", "")});
}

// The fields go to the columns the header named, in its order; a line may
// leave out the columns after the last of order and cutoff.
TEST(SplitBatchLineColumnsTest, PutsEachFieldInItsColumn) {
  // Order, the later of the two required columns, is third here, so a line needs at least three
  // fields and may have at most five.
  const BatchColumns columns = {kFamily, kCutoff, kOrder, kKind, kOpAmp};
  BatchFields all;
  all.family = "bessel";
  all.cutoff = "1k";
  all.order = "6";
  all.kind = "lowpass";
  all.opAmp = "TL072";
  EXPECT_EQ(SplitBatchLine("bessel,1k,6,lowpass,TL072", false, columns),
            SplitBatchLineResult{all});
  BatchFields shortest;
  shortest.cutoff = "1k";
  shortest.order = "6";
  // The empty first field still counts: it leaves family empty and keeps 1k and 6 in their
  // columns.
  EXPECT_EQ(SplitBatchLine(",1k,6", false, columns),
            SplitBatchLineResult{shortest});
  // Two fields end before order and six overrun the columns. The message lists the columns in this
  // header's order, not the default one.
  for (const auto& [line, found] :
       {std::pair{"bessel,1k", "2 fields"},
        std::pair{"bessel,1k,6,lowpass,TL072,x", "6 fields"}}) {
    EXPECT_EQ(SplitBatchLine(line, false, columns),
              SplitBatchLineResult{BatchLineFault{
                  std::string("expected family,cutoff,order,kind,opamp, "
                              "found ") +
                  found}})
        << line;
  }
}

}  // namespace
}  // namespace kelvanor
