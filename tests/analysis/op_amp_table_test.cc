/*
 * Checks that an op-amp table, read from a file or parsed from text, becomes a list of parts in SI
 * units, and that bad input becomes a fault with an exact message. Loading and parsing both return
 * a variant holding either the table or an AnalysisFault, so a test asserts which one it has
 * before reading it. The first and last tests go through the file system; the two between hand
 * their text straight to the parser.
 */
#include "analysis/op_amp_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace kelvanor {
namespace {

// Thirteen columns, the count that the "12 fields, not 13" message below refers to. The closing
// newline lets a test append a row directly.
constexpr std::string_view kHeader =
    "name maker use gbw_MHz slew_V/us en_nV/rtHz in_pA/rtHz cin_pF "
    "supply_min_V supply_max_V rail_in rail_out packages\n";

std::filesystem::path ShippedTable() {
  const char* build = std::getenv("KELVANOR_BUILD_DIR");
  // With the variable unset the path is relative to the working directory, so the test must then
  // run from the build directory.
  return std::filesystem::path(build ? build : ".") / "share" / "kelvanor" /
         std::string(kOpAmpTableFile);
}

TEST(OpAmpTable, ShippedTableHoldsEveryKindOfPartWithTheClassicOne) {
  const LoadedOpAmpTable loaded = LoadOpAmpTable(ShippedTable());
  // The streamed std::get runs only when the assertion fails, that is, when the variant does hold
  // a fault; on a good table it would throw.
  ASSERT_TRUE(std::holds_alternative<OpAmpTable>(loaded))
      << std::get<AnalysisFault>(loaded).reason;
  const OpAmpTable& table = std::get<OpAmpTable>(loaded);
  EXPECT_GE(table.parts().size(), 24u);
  std::set<std::string> uses;
  int withNoise = 0;
  for (const OpAmpPart& part : table.parts()) {
    uses.insert(part.use);
    withNoise += part.voltageNoiseVoltsPerRootHz.has_value();
  }
  EXPECT_EQ(uses, (std::set<std::string>{"audio", "fast", "general",
                                         "precision", "rail"}));
  EXPECT_GE(withNoise, 24);
  // The classic panel's part with the figure its parameter screen gives.
  const OpAmpPart* classic = table.Find("ne531n");
  // Asserted, not expected, since the lines after it dereference the pointer. The lookup in lower
  // case must find the name stored in upper case.
  ASSERT_NE(classic, nullptr);
  EXPECT_EQ(classic->name, "NE531N");
  EXPECT_EQ(classic->gainBandwidthHz, 1e6);
  EXPECT_EQ(classic->supplyMinVolts, 10);
  EXPECT_EQ(classic->supplyMaxVolts, 44);
}

TEST(OpAmpTable, FiguresComeInSiUnitsAndMissingOnesAsNone) {
  // The comment and the blank line come before the header, so the parser has to skip both to find
  // the columns.
  const std::string text = "# a comment\n\n" + std::string(kHeader) +
                           "OPX maker audio 8 20 4.5 0.5 - 5 36 no yes "
                           "PDIP-8,SOIC-8\n";
  const LoadedOpAmpTable loaded = ParseOpAmpTable(text, "t.txt");
  ASSERT_TRUE(std::holds_alternative<OpAmpTable>(loaded))
      << std::get<AnalysisFault>(loaded).reason;
  const OpAmpPart& part = std::get<OpAmpTable>(loaded).parts().at(0);
  EXPECT_DOUBLE_EQ(part.gainBandwidthHz, 8e6);
  EXPECT_DOUBLE_EQ(part.slewRateVoltsPerSecond, 20e6);
  // 4.5 nV is 4.5e-9 V; this figure is optional, hence the dereference, while gain-bandwidth and
  // slew rate are plain numbers.
  EXPECT_DOUBLE_EQ(*part.voltageNoiseVoltsPerRootHz, 4.5e-9);
  EXPECT_DOUBLE_EQ(*part.currentNoiseAmpsPerRootHz, 0.5e-12);
  // The row has "-" for cin_pF, which reads as no value, not as zero.
  EXPECT_FALSE(part.inputCapacitanceFarads);
  EXPECT_FALSE(part.railToRailInput);
  EXPECT_TRUE(part.railToRailOutput);
  EXPECT_EQ(part.packages, (std::vector<std::string>{"PDIP-8", "SOIC-8"}));
}

TEST(OpAmpTable, DamagedTablesSayWhereAndWhat) {
  const std::string good = "OPX m general 1 1 1 1 1 5 36 no no DIP-8\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "t.txt: no op-amp in the table"},
      {"name maker\n" + good,
       "t.txt line 1: the header is not the columns of an op-amp table"},
      {std::string(kHeader) + "OPX m general 1 1 1 1 1 5 36 no no\n",
       "t.txt line 2: 12 fields, not 13"},
      {std::string(kHeader) + "OPX m general 1 fast 1 1 1 5 36 no no DIP-8\n",
       "t.txt line 2: the slew rate \"fast\" is not a positive number"},
      {std::string(kHeader) + "OPX m general 0 1 1 1 1 5 36 no no DIP-8\n",
       "t.txt line 2: the gain-bandwidth \"0\" is not a positive number"},
      {std::string(kHeader) + "OPX m general - 1 1 1 1 5 36 no no DIP-8\n",
       "t.txt line 2: the gain-bandwidth \"-\" is not a positive number"},
      {std::string(kHeader) + "OPX m general 1 1 1 1 1 5 36 maybe no DIP-8\n",
       "t.txt line 2: the rail_in field \"maybe\" is neither yes nor no"},
      {std::string(kHeader) + "OPX m general 1 1 1 1 1 36 5 no no DIP-8\n",
       "t.txt line 2: the lowest supply is above the highest"},
      {std::string(kHeader) + good + "opx m general 1 1 1 1 1 5 36 no no D\n",
       "t.txt line 3: opx comes twice"},
  };
  for (const auto& [text, reason] : cases) {
    const LoadedOpAmpTable loaded = ParseOpAmpTable(text, "t.txt");
    ASSERT_TRUE(std::holds_alternative<AnalysisFault>(loaded)) << reason;
    EXPECT_EQ(std::get<AnalysisFault>(loaded).reason, reason);
  }
}

TEST(OpAmpTable, MissingFileIsAFaultNamingIt) {
  const LoadedOpAmpTable loaded =
      LoadOpAmpTable("/nonexistent-kelvanor-dir/opamps.txt");
  ASSERT_TRUE(std::holds_alternative<AnalysisFault>(loaded));
  // rfind from position 0 can match only at the start, so this tests a prefix: the file's name
  // without its directory. The rest of the message is left open.
  EXPECT_EQ(std::get<AnalysisFault>(loaded).reason.rfind("opamps.txt: ", 0),
            0u);
}

}  // namespace
}  // namespace kelvanor
