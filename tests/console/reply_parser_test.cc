/*
 * Tables of typed lines against the reply formed from them, or its refusal, and of texts that do
 * or do not pass as a number.
 */
#include "console/reply_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace kelvanor {
namespace {

struct ReplyCase {
  std::string typed;
  std::optional<std::string> reply;  // nothing: refused
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of ReplyCase.
void PrintTo(const ReplyCase& c, std::ostream* out) {
  *out << "'" << c.typed << "'";
}

class FormReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(FormReplyTest, FormsTheReplyOrRefusesTheLine) {
  EXPECT_EQ(FormReply(GetParam().typed), GetParam().reply)
      << "typed: '" << GetParam().typed << "'";
}

// Blanks around the reply go, except those inside quotes, and a tab at the end stays. A comma
// outside quotes refuses the line, as does anything but blanks after the closing quote; a missing
// closing quote does not.
INSTANTIATE_TEST_SUITE_P(
    ReadingRules, FormReplyTest,
    ::testing::Values(
        ReplyCase{"12", "12"}, ReplyCase{"  12  ", "12"},
        ReplyCase{"\"12\"", "12"}, ReplyCase{"  \"12\"  ", "12"},
        ReplyCase{"\" 12 \"", " 12 "}, ReplyCase{"\"1,2\"", "1,2"},
        ReplyCase{"\"12", "12"}, ReplyCase{"\t\t12", "12"},
        ReplyCase{"\n12", "12"}, ReplyCase{"", ""}, ReplyCase{"   ", ""},
        ReplyCase{"a b", "a b"}, ReplyCase{"12\t", "12\t"},
        ReplyCase{"1,2", std::nullopt}, ReplyCase{"12,", std::nullopt},
        ReplyCase{",", std::nullopt}, ReplyCase{"\"12\"x", std::nullopt},
        ReplyCase{"\"12\" x", std::nullopt},
        ReplyCase{"\"12\",", std::nullopt}));

// A blank between digits is let through, but an exponent without digits is not.
TEST(IsNumberReplyTest, AcceptsOnlyEmptyOrOneNumber) {
  for (const char* accepted : {"", "7", "-3.5", "&H1F", "1 2", "2.5d3"}) {
    EXPECT_TRUE(IsNumberReply(accepted)) << accepted;
  }
  for (const char* refused : {"abc", "7x", "-", ".", "1e", "M"}) {
    EXPECT_FALSE(IsNumberReply(refused)) << refused;
  }
}

}  // namespace
}  // namespace kelvanor
