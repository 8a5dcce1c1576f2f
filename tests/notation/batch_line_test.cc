#include "notation/batch_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelvanor {
namespace {

struct SplitCase {
  std::string line;
  SplitBatchLineResult result;
};

void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << "'" << c.line << "'";
}

class SplitBatchLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBatchLineTest, SplitsTheFields) {
  EXPECT_EQ(SplitBatchLine(GetParam().line, false), GetParam().result);
}

BatchFields Fields(std::string order, std::string cutoff,
                   std::string tolerance) {
  return {std::move(order), std::move(cutoff), std::move(tolerance)};
}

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

TEST(SplitBatchLineHeaderTest, SkipsAHeaderWhereOneIsAllowed) {
  for (const char* header :
       {"order,cutoff,tolerance", "Order,Cutoff (Hz)",
        "\"ORDER\",\"CUTOFF\",\"TOLERANCE\"", "order,cutoff,tolerance,notes"}) {
    EXPECT_EQ(SplitBatchLine(header, true),
              SplitBatchLineResult{BatchLineSkipped{}})
        << header;
  }
  EXPECT_EQ(SplitBatchLine("2,1k,5", true),
            SplitBatchLineResult{Fields("2", "1k", "5")});
}

}  // namespace
}  // namespace kelvanor
