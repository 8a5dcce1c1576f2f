#include "cli/json_writer.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace kelvanor {
namespace {

std::string NumberText(double value) {
  std::string text;
  AppendJsonNumber(value, text);
  return text;
}

std::string StringText(std::string_view value) {
  std::string text;
  AppendJsonString(value, text);
  return text;
}

struct NumberCase {
  double value;
  const char* text;
};

// The layout of nlohmann's dump, which the program's JSON has always had:
// integral values keep ".0", up to 15 digits before the point and 3 zeros
// after it without an exponent, and an exponent of two digits or more.
TEST(JsonWriterTest, WritesNumbersInTheLayoutOfTheDocument) {
  const NumberCase cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1000.0, "1000.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1.5e-5, "1.5e-05"},
      {8.199999967928306e-08, "8.199999967928306e-08"},
      {1e14, "100000000000000.0"},
      {123456789012345.6, "123456789012345.6"},
      {1e15, "1e+15"},
      {1.25e300, "1.25e+300"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      // One digit shorter than nlohmann's 37.974632904436596.
      {37.974632904436596, "37.9746329044366"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const NumberCase& test : cases) {
    EXPECT_EQ(NumberText(test.value), test.text) << test.text;
  }
}

// The text with every run of digits as one "d": "ddd.dde-dd" -> "d.de-d".
std::string Shape(const std::string& text) {
  std::string shape;
  for (char c : text) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit || shape.empty() || shape.back() != 'd') {
      shape += digit ? 'd' : c;
    }
  }
  return shape;
}

// The significant digits of a number's text.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 1;
  digits.erase(0, first);
  // An integral value's trailing zeros ("1000.0") are layout, not digits.
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return static_cast<int>(digits.size());
}

double ReadBack(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Random doubles of every magnitude and the single-precision values the
// design holds: each reads back to the same bits, no text of one digit fewer
// does, and the layout is nlohmann's with never more digits.
TEST(JsonWriterTest, NumbersAreTheShortestThatReadBack) {
  std::mt19937_64 random(20);
  for (int i = 0; i < 100'000; ++i) {
    const auto bits = random();
    double value = std::bit_cast<double>(bits);
    if (i % 2 == 1)
      value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(value)) continue;
    const std::string text = NumberText(value);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(ReadBack(text)),
              std::bit_cast<std::uint64_t>(value))
        << text;
    const int digits = SignificantDigits(text);
    if (digits > 1) {
      char shorter[40];
      std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, value);
      EXPECT_NE(std::strtod(shorter, nullptr), value) << text;
    }
    const std::string theirs = nlohmann::json(value).dump();
    EXPECT_EQ(Shape(text), Shape(theirs)) << text << " " << theirs;
    EXPECT_LE(text.size(), theirs.size()) << text << " " << theirs;
  }
}

struct StringCase {
  std::string_view value;
  std::string_view text;
};

TEST(JsonWriterTest, EscapesTextsAndReplacesBrokenUtf8) {
  using namespace std::string_view_literals;
  const StringCase cases[] = {
      {"", R"("")"},
      {"E96", R"("E96")"},
      {R"(say "1k" \ 2)", R"("say \"1k\" \\ 2")"},
      {"a\nb\r\t\b\f", R"("a\nb\r\t\b\f")"},
      {"\x01\x1f\x7f"sv, "\"\\u0001\\u001f\x7f\""sv},
      {"\0"sv, R"("\u0000")"},
      {" 1.8 KΩ", R"(" 1.8 KΩ")"},
      {"\xff", R"("�")"},
      {"a\xe2\x82", R"("a�")"},
      {"\xc0\x81z", R"("��z")"},
      {"\xed\xa0\x80", R"("���")"},
  };
  for (const StringCase& test : cases) {
    EXPECT_EQ(StringText(test.value), test.text) << test.text;
  }
}

// A document of every kind of value, nested, written both ways, against
// nlohmann's dump of the same document.
TEST(JsonWriterTest, LaysOutDocumentsAsNlohmannDoes) {
  const nlohmann::ordered_json expected = {
      {"line", std::numeric_limits<std::uint64_t>::max()},
      {"order", -3},
      {"parts", {{{"name", "R1"}, {"ideal", 875.0}}, {{"name", "C1"}}}},
      {"empty_list", nlohmann::ordered_json::array()},
      {"empty_object", nlohmann::ordered_json::object()},
      {"nested", {{"a", {1.5, nullptr, "x"}}}},
      {"spread", nullptr},
      {std::string(50, 'k'), 1},
      {"a \"quoted\"\nkey", 2},
  };
  for (const int indent : {JsonWriter::kCompact, 2, 4}) {
    std::string text;
    JsonWriter json(text, indent);
    json.BeginObject();
    json.Key("line").Unsigned(std::numeric_limits<std::uint64_t>::max());
    json.Key("order").Integer(-3);
    json.Key("parts").BeginArray();
    json.BeginObject().Key("name").String("R1").Key("ideal").Number(875);
    json.End();
    json.BeginObject().Key("name").String("C1").End();
    json.End();
    json.Key("empty_list").BeginArray().End();
    json.Key("empty_object").BeginObject().End();
    json.Key("nested").BeginObject().Key("a").BeginArray();
    json.Number(1.5).Null().String("x").End().End();
    json.Key("spread").Null();
    json.Key(std::string(50, 'k')).Integer(1);
    json.Key("a \"quoted\"\nkey").Integer(2);
    json.End();
    EXPECT_EQ(text, expected.dump(indent)) << indent;
  }
}

}  // namespace
}  // namespace kelvanor
