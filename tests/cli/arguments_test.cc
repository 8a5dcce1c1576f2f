/*
 * Checks how the command lines of `design` and `batch` are parsed from a vector of strings,
 * without running either command. Each parser returns a variant whose alternatives include the
 * parsed arguments and a usage fault; the tests find out which one it holds, then compare fields
 * or the exact message. The design parser also takes the shipped value files. Its faults form a
 * table run by one parameterized test, while those of batch go through a lambda.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using Arguments = std::vector<std::string>;

// Returns the arguments of a command line that should be accepted. On a fault it records the
// message as a failure and hands back default arguments, so the calling test goes on and its own
// expectations may fail too.
DesignArguments DesignOf(const Arguments& arguments) {
  auto parsed = ParseDesignArguments(arguments, testing::ShippedValueFiles());
  if (auto* fault = std::get_if<UsageFault>(&parsed)) {
    ADD_FAILURE() << fault->message;
  }
  // A help request is no UsageFault, so it is caught here. This is an EXPECT because gtest's
  // ASSERT macros return without a value and do not compile in a function that returns one.
  EXPECT_TRUE(std::holds_alternative<DesignArguments>(parsed));
  return std::holds_alternative<DesignArguments>(parsed)
             ? std::get<DesignArguments>(parsed)
             : DesignArguments{};
}

TEST(DesignArgumentsTest, TakesTheRequestWithItsDefaults) {
  // 4.7k is read as 4700 Hz; the 1 in the expected request is the tolerance in percent when
  // --tolerance is absent.
  const DesignArguments parsed = DesignOf({"--order", "2", "--cutoff", "4.7k"});
  EXPECT_EQ(parsed.request, (DesignRequest{FilterOrder::kSecond, 4700, 1}));
  EXPECT_EQ(parsed.format, DesignFormat::kText);
  EXPECT_EQ(parsed.analysis.opAmp.gainBandwidthHz, 1e6);
  EXPECT_EQ(parsed.analysis.spread.capacitorTolerancePercent, 10);
  EXPECT_EQ(parsed.analysis.spread.trials, 2000);
  EXPECT_EQ(parsed.exports.scale, 1);
  EXPECT_TRUE(parsed.exports.spicePath.empty());
}

TEST(DesignArgumentsTest, TakesEveryOption) {
  // --order=3 is joined to its value while the other options stand apart from theirs, so both
  // spellings are covered. The notations are mixed too: 2.2meg is 2.2e6, 10meg is 1e7, and 5% is
  // read as plain 5.
  const DesignArguments parsed = DesignOf(
      {"--order=3", "--cutoff", "2.2meg", "--tolerance", "10",
       "--format",  "json",     "--gbw",  "10meg",       "--cap-tolerance",
       "5%",        "--trials", "0",      "--seed",      "42",
       "--spice",   "a.cir",    "--bom",  "b.csv",       "--scale",
       "2",         "--plot",   "d.svg",  "--response",  "e.csv"});
  EXPECT_EQ(parsed.request, (DesignRequest{FilterOrder::kThird, 2.2e6f, 10}));
  EXPECT_EQ(parsed.format, DesignFormat::kJson);
  EXPECT_EQ(parsed.analysis.opAmp.gainBandwidthHz, 1e7);
  EXPECT_EQ(parsed.analysis.spread.capacitorTolerancePercent, 5);
  EXPECT_EQ(parsed.analysis.spread.trials, 0);
  EXPECT_EQ(parsed.analysis.spread.seed, 42u);
  EXPECT_EQ(parsed.exports.spicePath, "a.cir");
  EXPECT_EQ(parsed.exports.bomPath, "b.csv");
  EXPECT_EQ(parsed.exports.scale, 2);
  EXPECT_EQ(parsed.exports.plotPath, "d.svg");
  EXPECT_EQ(parsed.exports.plotFormat, PlotFormat::kSvg);
  EXPECT_EQ(parsed.exports.responsePath, "e.csv");
}

TEST(DesignArgumentsTest, TheLastOfARepeatedOptionCounts) {
  // The second --order, 3, replaces the 1 given first, and the repetition is no fault.
  EXPECT_EQ(DesignOf({"--order", "1", "--cutoff", "1k", "--order", "3"})
                .request.order,
            FilterOrder::kThird);
}

TEST(DesignArgumentsTest, ShowsHelp) {
  // Help is asked for alone, so it must win over the faults for the missing --order and --cutoff.
  for (const char* flag : {"--help", "-h"}) {
    auto parsed = ParseDesignArguments({flag}, testing::ShippedValueFiles());
    ASSERT_TRUE(std::holds_alternative<HelpRequested>(parsed));
    const std::string& text = std::get<HelpRequested>(parsed).text;
    EXPECT_NE(text.find("kelvanor design"), std::string::npos);
    EXPECT_NE(text.find("--cutoff FREQ"), std::string::npos);
    EXPECT_NE(text.find("Examples:"), std::string::npos);
  }
}

struct FaultCase {
  Arguments arguments;
  std::string message;
};

// gtest finds this by argument-dependent lookup and prints the parameter with it; otherwise a
// failed case would be shown as raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
  for (const std::string& argument : c.arguments) *out << argument << ' ';
}

class DesignArgumentsFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DesignArgumentsFaultTest, NamesTheProblemAndTheForm) {
  auto parsed =
      ParseDesignArguments(GetParam().arguments, testing::ShippedValueFiles());
  // ASSERT ends the test here if another alternative is held, where std::get would throw
  // std::bad_variant_access.
  ASSERT_TRUE(std::holds_alternative<UsageFault>(parsed));
  EXPECT_EQ(std::get<UsageFault>(parsed).message, GetParam().message);
}

// Advice shared by the faults for a frequency that cannot be read, such as 1x and 1e400. A cutoff
// that can be read but lies outside the range gets advice about the range instead.
const std::string kHertz =
    "give hertz as 1000, 1e3, 4.7k, 2.2M, 2.2meg, 500m (milli) or 1kHz";

// Several cases lie outside a limit: order 11 of 10, scale 0 and 17 of 1 to 16, 40M (4e7 Hz) above
// 36 MHz, and 50u (5e-5 Hz) below 9.0857146e-05 Hz. A word with a dash can still be a value, so
// --cutoff -1 is refused as negative. In --order --cutoff 1k, however, the next option is not
// taken as the order, and --order is reported as lacking its value.
INSTANTIATE_TEST_SUITE_P(
    Faults, DesignArgumentsFaultTest,
    ::testing::Values(
        FaultCase{{"--order", "11", "--cutoff", "1k"},
                  "kelvanor design: --order '11' is not an order; give a "
                  "whole number from 1 to 10"},
        FaultCase{{"--order", "4", "--cutoff", "1k", "--fit", "nearest"},
                  "kelvanor design: --fit nearest gives the screens' parts, "
                  "which only the three classic circuits have (orders 1 to "
                  "3, Butterworth, high-pass); give --fit best"},
        FaultCase{{"--order", "4", "--cutoff", "1k", "--ripple", "1"},
                  "kelvanor design: --ripple is the passband ripple of a "
                  "Chebyshev filter; give --family chebyshev with it"},
        FaultCase{{"--order", "3", "--cutoff", "1k", "--family", "linkwitz"},
                  "kelvanor design: --family 'linkwitz' is not a family; give "
                  "butterworth, bessel, chebyshev or linkwitz-riley"},
        FaultCase{
            {"--order", "1", "--cutoff", "1x"},
            "kelvanor design: --cutoff '1x' has an unknown suffix; " + kHertz},
        FaultCase{{"--order", "1", "--cutoff", "0"},
                  "kelvanor design: --cutoff '0' is not above 0; give a "
                  "cutoff above 0 Hz and at most 36 MHz"},
        FaultCase{{"--order", "1", "--cutoff", "-1"},
                  "kelvanor design: --cutoff '-1' is negative; give a cutoff "
                  "above 0 Hz and at most 36 MHz"},
        FaultCase{{"--order", "2", "--cutoff", "40M"},
                  "kelvanor design: --cutoff '40M' is beyond the design "
                  "range; give a cutoff above 0 Hz and at most 36 MHz"},
        FaultCase{{"--order", "1", "--cutoff", "50u"},
                  "kelvanor design: --cutoff '50u' is below what the "
                  "capacitor series can serve for a first-order filter; give "
                  "9.0857146e-05 Hz or more"},
        FaultCase{
            {"--order", "1", "--cutoff", "1e400"},
            "kelvanor design: --cutoff '1e400' is out of range; " + kHertz},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--tolerance", "7"},
                  "kelvanor design: --tolerance '7' is not a tolerance of the "
                  "resistor series; give 1, 5 or 10 (percent)"},
        FaultCase{{"--order", "1"},
                  "kelvanor design: --cutoff is missing; give --cutoff FREQ, "
                  "for example --cutoff 4.7k"},
        FaultCase{{"--cutoff", "1k"},
                  "kelvanor design: --order is missing; give --order N, for "
                  "example --order 2"},
        FaultCase{{"--order", "1", "--cutoff"},
                  "kelvanor design: --cutoff needs a value; give --cutoff "
                  "FREQ, for example --cutoff 4.7k"},
        FaultCase{{"--order", "--cutoff", "1k"},
                  "kelvanor design: --order needs a value; give --order N, "
                  "for example --order 2"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--foo"},
                  "kelvanor design: unrecognized option '--foo'; see 'kelvanor "
                  "design --help' for the options"},
        FaultCase{
            {"--order", "1", "--cutoff", "1k", "-x"},
            "kelvanor design: unrecognized option '-x'; see 'kelvanor design "
            "--help' for the options"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "extra"},
                  "kelvanor design: extra operand 'extra'; see "
                  "'kelvanor design --help' for the options"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--format", "xml"},
                  "kelvanor design: --format 'xml' is not a format; give "
                  "text, json or csv"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--trials", "-1"},
                  "kelvanor design: --trials '-1' is not a whole number in "
                  "range; give a whole number from 0 to 10000000"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--gbw", "0"},
                  "kelvanor design: --gbw '0' is not above 0; give a "
                  "frequency above 0 Hz"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--cap-tolerance", "200"},
                  "kelvanor design: --cap-tolerance '200' is not a "
                  "percentage; give a percentage of 0 or more and below 100"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--scale", "0"},
                  "kelvanor design: --scale '0' is not a whole number in "
                  "range; give a whole number from 1 to 16"},
        FaultCase{{"--order", "1", "--cutoff", "1k", "--scale", "17"},
                  "kelvanor design: --scale '17' is not a whole number in "
                  "range; give a whole number from 1 to 16"}));

TEST(BatchArgumentsTest, ReadsTheFileAndTheFormat) {
  // Giving no operand is no fault: the path stays empty and the format is JSON lines.
  auto fromInput = ParseBatchArguments({});
  ASSERT_TRUE(std::holds_alternative<BatchArguments>(fromInput));
  EXPECT_EQ(std::get<BatchArguments>(fromInput).inputPath, "");
  EXPECT_EQ(std::get<BatchArguments>(fromInput).format,
            BatchFormat::kJsonLines);

  // The file stands ahead of the options here, so an operand does not end the reading of options.
  auto fromFile =
      ParseBatchArguments({"designs.csv", "--format", "csv", "--trials", "0"});
  ASSERT_TRUE(std::holds_alternative<BatchArguments>(fromFile));
  EXPECT_EQ(std::get<BatchArguments>(fromFile).inputPath, "designs.csv");
  EXPECT_EQ(std::get<BatchArguments>(fromFile).format, BatchFormat::kCsv);
  EXPECT_EQ(std::get<BatchArguments>(fromFile).analysis.spread.trials, 0);

  // A lone dash is an operand, not an option, and is kept as given rather than turned into the
  // empty path.
  auto dash = ParseBatchArguments({"-"});
  ASSERT_TRUE(std::holds_alternative<BatchArguments>(dash));
  EXPECT_EQ(std::get<BatchArguments>(dash).inputPath, "-");

  // "--" ends the options: a FILE may then begin with a dash.
  auto afterSeparator = ParseBatchArguments({"--trials", "0", "--", "-d.csv"});
  ASSERT_TRUE(std::holds_alternative<BatchArguments>(afterSeparator));
  EXPECT_EQ(std::get<BatchArguments>(afterSeparator).inputPath, "-d.csv");
  EXPECT_EQ(std::get<BatchArguments>(afterSeparator).analysis.spread.trials, 0);
}

TEST(BatchArgumentsTest, RefusesWhatItCannotRun) {
  // Gives the fault's message, or a word that matches none of the expected texts, so a line
  // accepted by mistake shows up as a plain mismatch.
  const auto messageOf = [](const Arguments& arguments) {
    auto parsed = ParseBatchArguments(arguments);
    return std::holds_alternative<UsageFault>(parsed)
               ? std::get<UsageFault>(parsed).message
               : std::string("accepted");
  };
  EXPECT_EQ(messageOf({"a.csv", "b.csv"}),
            "kelvanor batch: extra operand 'b.csv'; see 'kelvanor batch "
            "--help' for the options");
  // After -- even --format is an operand, and a.csv has already filled the one place for a file.
  EXPECT_EQ(messageOf({"a.csv", "--", "--format"}),
            "kelvanor batch: extra operand '--format'; see 'kelvanor batch "
            "--help' for the options");
  // design accepts json but batch has jsonl in its place, so the two lists of formats must stay
  // apart.
  EXPECT_EQ(messageOf({"--format", "json"}),
            "kelvanor batch: --format 'json' is not a format; give jsonl or "
            "csv");
  // design requires --order, whereas a batch reads the order from each line of its input, so the
  // option is unknown here.
  EXPECT_EQ(
      messageOf({"--order", "1"}),
      "kelvanor batch: unrecognized option '--order'; see 'kelvanor batch "
      "--help' for the options");
}

}  // namespace
}  // namespace kelvanor
