/*
 * Checks the readers that turn one typed text into an order, a cutoff, a tolerance, a frequency, a
 * percentage or a count, or else into a FieldFault with the problem and the form accepted. FaultOf
 * unwraps the refusals for comparison. ReadShippedCutoffHz supplies the cutoff limits computed
 * from the shipped value files, so a change to those files can change the limits expected here.
 * EchoedText and DescribeFieldFault cover how a refused text appears in a message.
 */
#include "notation/request_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "notation/single_precision.h"
#include "values/value_file_fixture.h"

namespace kelvanor {

// Must stand outside the unnamed namespace: GoogleTest looks it up in the namespace of FieldFault,
// which is kelvanor itself.
void PrintTo(const FieldFault& fault, std::ostream* out) {
  *out << "'" << fault.problem << "; " << fault.acceptedForm << "'";
}

namespace {

// Value is deduced from the reader's result. If the text was accepted after all, the failure is
// recorded and an empty fault returned, so that std::get does not throw and the remaining texts
// are still tried.
template <typename Value>
FieldFault FaultOf(const std::variant<Value, FieldFault>& read) {
  EXPECT_TRUE(std::holds_alternative<FieldFault>(read));
  return std::holds_alternative<FieldFault>(read) ? std::get<FieldFault>(read)
                                                  : FieldFault{};
}

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// What a message shows of a text it echoes: at most 40 characters, cut at
// the end with "...", control characters and broken bytes escaped whole.
TEST(EchoedTextTest, ShowsAtMostFortyCharactersEachOnOneLine) {
  // The limit counts characters, not bytes: 40 two-byte omegas pass whole, while 41 become 37 and
  // three dots. An escape counts at its written length. After 36 nines, "\n" would end at 38, past
  // the 37 left beside the dots, so it goes; after 35 nines, "\x01" ends at 39 and nothing is cut.
  // A valid control character is escaped as one code point, invalid UTF-8 byte by byte.
  const struct {
    std::string text;
    std::string echo;
  } cases[] = {
      {"", ""},
      {"4.7k", "4.7k"},
      {Repeated("9", 40), Repeated("9", 40)},
      {Repeated("9", 41), Repeated("9", 37) + "..."},
      {Repeated("9", 10'000'000), Repeated("9", 37) + "..."},
      {"1\nk", "1\\nk"},
      {"\r\t\x01\x1f\x7f", "\\r\\t\\x01\\x1f\\x7f"},
      {"1 K\xCE\xA9", "1 K\xCE\xA9"},
      {Repeated("\xCE\xA9", 40), Repeated("\xCE\xA9", 40)},
      {Repeated("\xCE\xA9", 41), Repeated("\xCE\xA9", 37) + "..."},
      {"\xC2\x85", "\\u0085"},
      {"\xff\xCE", "\\xff\\xce"},
      {"\xC0\x81", "\\xc0\\x81"},
      // An escape that would cross the 40th character is left out whole.
      {Repeated("9", 36) + "\n" + Repeated("9", 5), Repeated("9", 36) + "..."},
      {Repeated("9", 35) + "\x01", Repeated("9", 35) + "\\x01"},
  };
  for (const auto& c : cases) {
    // Labels a failure with the short echo, because one of the texts is ten million characters
    // long.
    EXPECT_EQ(EchoedText(c.text), c.echo) << c.echo;
  }
}

TEST(ReadOrderTest, TakesTheThreeOrders) {
  EXPECT_EQ(std::get<FilterOrder>(ReadOrder("1")), FilterOrder::kFirst);
  EXPECT_EQ(std::get<FilterOrder>(ReadOrder("2")), FilterOrder::kSecond);
  EXPECT_EQ(std::get<FilterOrder>(ReadOrder(" 3 ")), FilterOrder::kThird);
  // "1.0" is refused although it equals 1, and an empty text gets this same fault, not "is empty".
  for (const char* text : {"0", "4", "1.0", "", "x", "12", "-1"}) {
    EXPECT_EQ(FaultOf(ReadOrder(text)),
              (FieldFault{"is not an order", "give 1, 2 or 3"}))
        << text;
  }
}

std::variant<float, FieldFault> ReadShippedCutoffHz(std::string_view text,
                                                    FilterOrder order) {
  return ReadCutoffHz(text, order, LowestCutoffs(testing::ShippedValueFiles()));
}

const std::string kRange = "give a cutoff above 0 Hz and at most 36 MHz";

TEST(ReadCutoffTest, NarrowsAsTheScreensDo) {
  EXPECT_EQ(std::get<float>(ReadShippedCutoffHz("4.7k", FilterOrder::kFirst)),
            4700.0f);
  // Floats near 36 million are 4 apart, so 36000001 narrows to exactly 36000000 and is accepted.
  EXPECT_EQ(
      std::get<float>(ReadShippedCutoffHz("36000001", FilterOrder::kFirst)),
      36000000.0f);
  // 36000003 narrows to 36000004, above the highest cutoff.
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("36000003", FilterOrder::kFirst)),
            (FieldFault{"is beyond the design range", kRange}));
  // 1e39 is a valid double but above the largest float, about 3.4e38.
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("1e39", FilterOrder::kFirst)),
            (FieldFault{"is beyond the design range", kRange}));
  // Too small for single precision, but above 0 all the same.
  for (const char* tiny : {"1e-46", "1e-50", "1e-300"}) {
    // These narrow to 0 as floats, so a check made only after narrowing would wrongly report "is
    // not above 0".
    EXPECT_EQ(FaultOf(ReadShippedCutoffHz(tiny, FilterOrder::kFirst)),
              (FieldFault{"is below what the capacitor series can serve for "
                          "a first-order filter",
                          "give 9.0857146e-05 Hz or more"}))
        << tiny;
  }
  // The sign has to be judged before narrowing too, which would leave a negative zero.
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("-1e-50", FilterOrder::kFirst)),
            (FieldFault{"is negative", kRange}));
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("-inf", FilterOrder::kFirst)).problem,
            "is infinite");
}

TEST(ReadCutoffTest, RefusesWhatTheScreensRefuse) {
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("-1", FilterOrder::kFirst)),
            (FieldFault{"is negative", kRange}));
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("0", FilterOrder::kSecond)),
            (FieldFault{"is not above 0", kRange}));
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("40M", FilterOrder::kThird)),
            (FieldFault{"is beyond the design range", kRange}));
  // A fault of the notation keeps the wording of the number parser.
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("1x", FilterOrder::kFirst)).problem,
            "has an unknown suffix");
  EXPECT_EQ(FaultOf(ReadShippedCutoffHz("1e400", FilterOrder::kFirst)).problem,
            "is out of range");
}

// The lowest cutoffs of the shipped series, as docs/analysis.md gives them:
// each is designed, the float below it is refused with it.
TEST(ReadCutoffTest, RefusesBelowTheLowestCutoffAndNamesIt) {
  // The text serves twice: as the cutoff typed in and as the limit the refusal must quote.
  struct Lowest {
    FilterOrder order;
    std::string name;
    std::string text;
  };
  for (const Lowest& lowest :
       {Lowest{FilterOrder::kFirst, "first", "9.0857146e-05"},
        Lowest{FilterOrder::kSecond, "second", "0.0001284914"},
        Lowest{FilterOrder::kThird, "third", "9.0857146e-05"}}) {
    const auto accepted = ReadShippedCutoffHz(lowest.text, lowest.order);
    ASSERT_TRUE(std::holds_alternative<float>(accepted)) << lowest.text;
    // The next float towards 0 is the closest value that must be refused, so the limit is checked
    // to the last bit.
    const float below = std::nextafter(std::get<float>(accepted), 0.0f);
    std::array<char, 32> text{};
    // Without a format, to_chars writes the shortest text that reads back as the same float, so
    // the text cannot land on the limit again. It adds no terminating null, hence the string built
    // from the pointer pair below.
    const auto written = std::to_chars(text.data(), text.data() + 32, below);
    const std::string belowText(text.data(), written.ptr);
    EXPECT_EQ(FaultOf(ReadShippedCutoffHz(belowText, lowest.order)),
              (FieldFault{"is below what the capacitor series can serve for "
                          "a " +
                              lowest.name + "-order filter",
                          "give " + lowest.text + " Hz or more"}))
        << belowText;
  }
}

TEST(ReadToleranceTest, TakesTheThreeSeries) {
  EXPECT_EQ(std::get<float>(ReadTolerancePercent("1")), 1.0f);
  EXPECT_EQ(std::get<float>(ReadTolerancePercent("5%")), 5.0f);
  EXPECT_EQ(std::get<float>(ReadTolerancePercent(" 10 ")), 10.0f);
  // "1k" is a well-formed number, 1000, so it is refused for its value; an empty text keeps the
  // notation's own problem.
  for (const char* text : {"7", "0", "2.5", "10.5", "1k"}) {
    EXPECT_EQ(FaultOf(ReadTolerancePercent(text)),
              (FieldFault{"is not a tolerance of the resistor series",
                          "give 1, 5 or 10 (percent)"}))
        << text;
  }
  EXPECT_EQ(FaultOf(ReadTolerancePercent("")).problem, "is empty");
}

// A frequency must be above 0, while a percentage may be 0 but not 100.
TEST(ReadAnalysisFieldsTest, RefusesWhatTheAnalysisCannotTake) {
  EXPECT_EQ(std::get<double>(ReadPositiveHz("10meg")), 1e7);
  EXPECT_EQ(FaultOf(ReadPositiveHz("0")).problem, "is not above 0");
  EXPECT_EQ(FaultOf(ReadPositiveHz("-1M")).problem, "is not above 0");
  EXPECT_EQ(std::get<double>(ReadPercent("0")), 0);
  EXPECT_EQ(std::get<double>(ReadPercent("2.5%")), 2.5);
  EXPECT_EQ(FaultOf(ReadPercent("100")).problem, "is not a percentage");
  EXPECT_EQ(FaultOf(ReadPercent("-1")).problem, "is not a percentage");
}

TEST(ReadCountTest, TakesWholeNumbersUpToTheLargest) {
  EXPECT_EQ(std::get<std::uint64_t>(ReadCount("0", 10)), 0u);
  EXPECT_EQ(std::get<std::uint64_t>(ReadCount("10", 10)), 10u);
  EXPECT_EQ(
      std::get<std::uint64_t>(ReadCount("18446744073709551615", UINT64_MAX)),
      UINT64_MAX);
  // 18446744073709551616 is 2^64, one past the largest count; wrapped round it would be 0 and
  // pass. Exponents and multipliers are refused, unlike in the other number fields.
  for (const char* text :
       {"11", "-1", "1.5", "", "1e3", "1k", "18446744073709551616", "0x1"}) {
    EXPECT_EQ(FaultOf(ReadCount(text, 10)),
              (FieldFault{"is not a whole number in range",
                          "give a whole number from 0 to 10"}))
        << text;
  }
}

TEST(DescribeFieldFaultTest, NamesTheFieldAndTheText) {
  // The message joins the field's name, the quoted text, the problem and the accepted form.
  EXPECT_EQ(DescribeFieldFault(
                "--cutoff", "1x",
                FaultOf(ReadShippedCutoffHz("1x", FilterOrder::kFirst))),
            "--cutoff '1x' has an unknown suffix; give hertz as 1000, 1e3, "
            "4.7k, 2.2M, 2.2meg, 500m (milli) or 1kHz");
}

TEST(NarrowToSingleTest, HoldsValuesBeyondSinglePrecisionAtTheLargest) {
  // Out-of-range values stop at the largest finite float and do not become infinite.
  EXPECT_EQ(NarrowToSingle(-1e39), -FLT_MAX);
  EXPECT_EQ(NarrowToSingle(0.1), 0.1f);
}

}  // namespace
}  // namespace kelvanor
