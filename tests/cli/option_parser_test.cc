/*
 * Checks that OptionParser gives one meaning to a command line however it is spelled, and a fixed
 * message to each line it cannot read. ParseWith runs every case through a fresh parser with two
 * options and one operand and flattens the result into a Read. The first test compares pairs of
 * Reads field by field; the second compares outcome texts word for word.
 */
#include "cli/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvanor {
namespace {

struct Read {
  std::string order, cutoff, operand;
  bool orderGiven = false, cutoffGiven = false;
  std::string outcome;  // "" when read, else the help's first line or fault
};

// The slots are read only after Parse, which fills them, so the reference to the first must
// survive the second Add. The operand goes straight into the Read.
Read ParseWith(const std::vector<std::string>& arguments) {
  OptionParser parser("try", "Try the options.", "");
  const OptionSlot& order = parser.Add("--order", "N", "2", "the order");
  const OptionSlot& cutoff = parser.Add("--cutoff", "FREQ", "1k", "the cut");
  Read read;
  parser.AddOperand("FILE", read.operand, "the input");
  if (const auto end = parser.Parse(arguments)) {
    if (const auto* help = std::get_if<HelpRequested>(&*end)) {
      // The help opens with the description given to the constructor, so "Try the options." as
      // outcome means that help was asked for.
      read.outcome = help->text.substr(0, help->text.find('\n'));
    } else {
      read.outcome = std::get<UsageFault>(*end).message;
    }
  }
  read.order = order.text;
  read.cutoff = cutoff.text;
  read.orderGiven = order.Given();
  read.cutoffGiven = cutoff.Given();
  return read;
}

// Command lines of distinct options with values are read without CLI11;
// the same meaning in a shape only CLI11 reads (an option given twice, the
// last counting; an operand) must come out the same.
TEST(OptionParser, PlainOptionsReadAsCli11ReadsThem) {
  // In the first pair "--order 9 --order=3" must leave "3", as the plain line does. "-inf" must be
  // taken as a value despite its dash.
  const std::vector<
      std::pair<std::vector<std::string>, std::vector<std::string>>>
      same = {
          {{"--order", "3", "--cutoff", "1k"},
           {"--order", "9", "--order=3", "--cutoff", "1k"}},
          {{"--cutoff=-inf"}, {"--cutoff", "2", "--cutoff", "-inf"}},
          {{"--order=3=4"}, {"--order=1", "--order=3=4"}},
          {{"--cutoff", "[1,2]"}, {"--cutoff=0", "--cutoff", "[1,2]"}},
          {{"--order", " 3 "}, {"--order", "1", "--order", " 3 "}},
          {{"--order=3"}, {"in.csv", "--order", "3"}},
      };
  for (const auto& [plain, cli11] : same) {
    const Read a = ParseWith(plain), b = ParseWith(cli11);
    EXPECT_EQ(a.order, b.order) << plain.size();
    EXPECT_EQ(a.cutoff, b.cutoff) << plain.size();
    EXPECT_EQ(a.orderGiven, b.orderGiven) << plain.size();
    EXPECT_EQ(a.cutoffGiven, b.cutoffGiven) << plain.size();
    EXPECT_EQ(a.outcome, b.outcome) << plain.size();
  }
  // The pairs only show that both shapes agree; this pins the value itself, brackets kept as
  // typed, and that an option left out does not count as given.
  const Read plain = ParseWith({"--cutoff", "[1,2]"});
  EXPECT_EQ(plain.cutoff, "[1,2]");
  EXPECT_TRUE(plain.cutoffGiven);
  EXPECT_FALSE(plain.orderGiven);
}

// What is not plain still meets CLI11 and the parser's own words.
TEST(OptionParser, OtherShapesGiveTheHelpOrTheirFault) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--order=3", "--help"}, "Try the options."},
      {{"-h"}, "Try the options."},
      {{"--order=3", "--bogus=1"},
       "kelvanor try: unrecognized option '--bogus=1'; see 'kelvanor try "
       "--help' for the options"},
      {{"--cutoff"},
       "kelvanor try: --cutoff needs a value; give --cutoff FREQ, for "
       "example --cutoff 1k"},
      {{"--cutoff="},
       "kelvanor try: --cutoff needs a value; give --cutoff FREQ, for "
       "example --cutoff 1k"},
      {{"in.csv", "more.csv"},
       "kelvanor try: extra operand 'more.csv'; see 'kelvanor try --help' "
       "for the options"},
  };
  for (const auto& [arguments, outcome] : cases) {
    EXPECT_EQ(ParseWith(arguments).outcome, outcome) << arguments.back();
  }
  // The word after a complete "--order=2" is the operand, not another value.
  const Read operand = ParseWith({"--order=2", "in.csv"});
  EXPECT_EQ(operand.operand, "in.csv");
  EXPECT_EQ(operand.order, "2");
}

}  // namespace
}  // namespace kelvanor
