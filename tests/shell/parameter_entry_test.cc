/*
 * Runs the parameter screen by itself, without the menu around it, and checks what it shows, what
 * it refuses and what it stores in the design pass. Keys and checks are queued first; Enter then
 * plays them, and the pass is examined afterwards or, inside a check, while the screen is still
 * waiting. A status of -1 means that the screen returned normally, whether with values or
 * abandoned. Replies are stored in single precision, which decides several of the limits tested
 * here.
 */
#include "shell/parameter_entry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <ostream>
#include <string>

#include "dialogue.h"
#include "notation/single_precision.h"
#include "values/value_file_fixture.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

// The messages must match the screen letter by letter. The refusal test pads them to 44 cells by
// subtracting their length, so none may be longer than that.
constexpr const char* kNegative = "Cutoff frequency must be a positive value.";
constexpr const char* kZero = "Cutoff frequency must be greater then 0.";
// Serves both ends of the range: too high a cutoff as well as one too low for the capacitors.
constexpr const char* kTooHigh = "Cutoff frequency is beyond design range.";

// A fresh pass of `order`, as the main loop starts it.
DesignPass PassOf(FilterOrder order) {
  DesignPass pass;
  pass.request.order = order;
  return pass;
}

// Plays the queued script against the given pass. The pass belongs to the caller, so queued checks
// can look into it while the screen runs.
int Enter(Dialogue& dialogue, DesignPass& pass) {
  return dialogue.Run([&] {
    EnterParameters(dialogue.console, pass, testing::ShippedValueFiles());
  });
}

class ParameterEntryTest : public ::testing::Test {
 protected:
  // The qualification is needed: inside the class the plain name finds this member, which hides
  // the free function taking two arguments.
  int Enter() { return kelvanor::Enter(dialogue, pass); }
  Dialogue dialogue;
  DesignPass pass = PassOf(FilterOrder::kFirst);
};

TEST_F(ParameterEntryTest, DrawsTheScreenForTheOrderChosen) {
  pass = PassOf(FilterOrder::kSecond);
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(1, 1, 80),
              std::string(22, ' ') + "VORN - HIGH-PASS ACTIVE OP-AMP FILTER" +
                  std::string(21, ' '));
    EXPECT_EQ(dialogue.Text(5, 18, 46),
              std::string(15, ' ') + "SECOND ORDER HPF" + std::string(15, ' '));
    EXPECT_EQ(dialogue.Colours(5, 17, 48), "0/3*1 15/1*46 0/3*1");
    EXPECT_EQ(dialogue.Text(7, 18, 46),
              " The cutoff frequency (in hertz)=             ");
    // 34 cells of prompt from column 18 put the reply field at columns 52 to 62, with the cursor
    // in its second cell, column 53.
    EXPECT_EQ(dialogue.Colours(7, 18, 46), "0/7*34 15/1*11 0/7*1");
    EXPECT_EQ(dialogue.Text(8, 18, 46),
              " Unity gain begin's decreasing after 1MHz.    ");
    EXPECT_EQ(dialogue.Colours(6, 18, 46), "0/7*46");
    EXPECT_EQ(dialogue.Colours(9, 18, 46), "0/7*46");
    // Row 10 still has the background's colours: the tolerance box is not drawn until a cutoff has
    // been accepted.
    EXPECT_EQ(dialogue.Colours(10, 18, 46), "0/3*46");
    EXPECT_EQ(dialogue.Colours(24, 1, 80), "15/1*80");
    EXPECT_EQ(dialogue.Text(25, 1, 80),
              std::string(7, ' ') +
                  "Provide the required parameters then <ENTER>;     <M> for "
                  "MAIN MENU" +
                  std::string(6, ' '));
    EXPECT_EQ(screen.cursorRow(), 7);
    EXPECT_EQ(screen.cursorColumn(), 53);
  });
  dialogue.keys.Type("1000\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(10, 18, 46),
              " Resistor tolerance (1, 5, or 10)=            ");
    // The same layout with a shorter field: 35 cells of prompt, then columns 53 to 56, with the
    // cursor at 54.
    EXPECT_EQ(dialogue.Colours(10, 18, 46), "0/7*35 15/1*4 0/7*7");
    EXPECT_EQ(dialogue.Text(11, 18, 46),
              " On <ENTER> computer defualts to 1%.          ");
    EXPECT_EQ(dialogue.Colours(12, 18, 46), "0/7*46");
    EXPECT_EQ(screen.cursorRow(), 10);
    EXPECT_EQ(screen.cursorColumn(), 54);
  });
  dialogue.keys.Type("5\n");
  EXPECT_EQ(Enter(), -1);
  EXPECT_EQ(pass.request.cutoffHz, 1000.0f);
  EXPECT_EQ(pass.request.tolerancePercent, 5.0f);
  EXPECT_FALSE(pass.abandoned);
  // The screen hands the console on in white on blue, which whatever is printed next will inherit.
  EXPECT_EQ(dialogue.console.foreground(), 15);
  EXPECT_EQ(dialogue.console.background(), 1);
}

struct RefusalCase {
  std::string reply;
  std::string message;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << "'" << c.reply << "'";
}

class CutoffRefusalTest : public ParameterEntryTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// Follows one refusal all the way: the message replaces the prompt, Enter brings the prompt back,
// and a good reply then completes the pass.
TEST_P(CutoffRefusalTest, BeepsShowsTheMessageAndAsksAgain) {
  dialogue.keys.Type(GetParam().reply + "\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.keys.beeps(), 1);
    EXPECT_EQ(dialogue.Text(7, 18, 46),
              " " + GetParam().message +
                  std::string(44 - GetParam().message.size(), ' ') + " ");
    EXPECT_EQ(dialogue.Colours(7, 18, 46), "0/7*46");
    EXPECT_EQ(dialogue.Text(8, 18, 45),
              " Press <ENTER> to try again." + std::string(17, ' '));
    // The retry line is padded to 45 cells from column 18, so the cursor stands at 18 + 45 = 63
    // and not right behind the words.
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 63);
  });
  dialogue.keys.Type("M\n");  // not an abandon at the retry prompt
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(dialogue.Text(7, 18, 33), " The cutoff frequency (in hertz)=");
    // The refused reply must be wiped from its field before the prompt is shown again.
    EXPECT_EQ(dialogue.Text(7, 52, 11), std::string(11, ' '));
    EXPECT_EQ(screen.cursorRow(), 7);
    EXPECT_EQ(screen.cursorColumn(), 53);
    EXPECT_FALSE(pass.abandoned);
  });
  // The second Enter is an empty tolerance. It is stored as 0, not as the 1 % that the screen
  // speaks of.
  dialogue.keys.Type("1000\n\n");
  EXPECT_EQ(Enter(), -1);
  EXPECT_EQ(pass.request.cutoffHz, 1000.0f);
  EXPECT_EQ(pass.request.tolerancePercent, 0.0f);
}

// The value is judged after narrowing to single precision. 1E-50 is too small for it and becomes
// 0, so it gets the message for zero. 36000003 becomes 36000004, since neighbouring values there
// are 4 apart, and so passes the limit of 36000000. Replies with no number in them count as 0.
INSTANTIATE_TEST_SUITE_P(
    Refusals, CutoffRefusalTest,
    ::testing::Values(
        RefusalCase{"-5", kNegative}, RefusalCase{"0", kZero},
        RefusalCase{"", kZero}, RefusalCase{"abc", kZero},
        RefusalCase{"1E-50", kZero}, RefusalCase{"4e7", kTooHigh},
        RefusalCase{"36000003", kTooHigh}, RefusalCase{"1E39", kTooHigh},
        RefusalCase{"-1E39", kNegative}, RefusalCase{"1E400", kTooHigh},
        // Below what the capacitor series can serve.
        RefusalCase{"0.00005", kTooHigh}, RefusalCase{"0.00009", kTooHigh}));

// A refused cutoff is already in the pass while the retry prompt waits, so it must be finite even
// then. Values too large are held at the largest single, with their sign. The Enter that begins
// each later script answers the retry prompt.
TEST_F(ParameterEntryTest, NothingInfiniteIsStored) {
  dialogue.keys.Type("1E39\n");
  dialogue.keys.Check(
      [&](const ScreenModel&) { EXPECT_EQ(pass.request.cutoffHz, FLT_MAX); });
  dialogue.keys.Type("\n-1E39\n");
  dialogue.keys.Check(
      [&](const ScreenModel&) { EXPECT_EQ(pass.request.cutoffHz, -FLT_MAX); });
  dialogue.keys.Type("\n10\n1E39\n");
  EXPECT_EQ(Enter(), -1);
  EXPECT_EQ(pass.request.tolerancePercent, FLT_MAX);
}

// 36000002 lies halfway between the singles 36000000 and 36000004 and rounds to the first, so it
// is accepted where 36000003 is refused. At the low end 0.001 still passes.
TEST_F(ParameterEntryTest, AcceptsUpToTheSinglePrecisionLimit) {
  for (const auto& [reply, stored] :
       {std::pair{"36000000", 36000000.0f}, std::pair{"36000002", 36000000.0f},
        std::pair{"0.001", 0.001f}, std::pair{"5m", 0.005f}}) {
    // Each reply gets its own dialogue and pass, so that beeps and stored values cannot carry over
    // from the one before.
    Dialogue run;
    DesignPass local = PassOf(FilterOrder::kFirst);
    run.keys.Type(std::string(reply) + "\n1\n");
    EXPECT_EQ(kelvanor::Enter(run, local), -1);
    EXPECT_EQ(run.keys.beeps(), 0) << reply;
    EXPECT_EQ(local.request.cutoffHz, stored) << reply;
  }
}

// Engineering notation reads as the command line reads it; any other reply
// by the console's number rule, as it always has: its leading number, with
// blanks anywhere, D exponents and &H hexadecimal.
TEST_F(ParameterEntryTest, ReadsEngineeringNotationAsTheCommandLineDoes) {
  // Case matters for M but not for k: "2.2M" is mega, while "500m" is milli and gives 0.5. "1kx"
  // is not valid notation, so the other rule applies and takes its leading 1, without the k.
  for (const auto& [reply, stored] : {
           std::pair{"1k", 1000.0f},
           std::pair{"1K", 1000.0f},
           std::pair{"4.7k", 4700.0f},
           std::pair{"2.2M", 2.2e6f},
           std::pair{"2.2meg", 2.2e6f},
           std::pair{"1 kHz", 1000.0f},
           std::pair{"60Hz", 60.0f},
           std::pair{"500m", 0.5f},
           std::pair{"36MHz", 36e6f},
           std::pair{"1000", 1000.0f},
           std::pair{"1e3", 1000.0f},
           std::pair{"1 000", 1000.0f},
           std::pair{"1D3", 1000.0f},
           std::pair{"&H10", 16.0f},
           std::pair{"1kx", 1.0f},
           std::pair{"12 volts", 12.0f},
       }) {
    Dialogue run;
    DesignPass local = PassOf(FilterOrder::kFirst);
    run.keys.Type(std::string(reply) + "\n1\n");
    EXPECT_EQ(kelvanor::Enter(run, local), -1);
    EXPECT_EQ(run.keys.beeps(), 0) << reply;
    EXPECT_EQ(local.request.cutoffHz, stored) << reply;
  }
}

// The first letter decides, in either case, so "Main" and "m5" abandon as well. A reply such as
// "5m" starts with a digit and remains a number.
TEST_F(ParameterEntryTest, MAbandonsAtEitherPrompt) {
  for (const char* reply : {"M", "m", "Main", "m5"}) {
    Dialogue atCutoff;
    DesignPass cutoffPass = PassOf(FilterOrder::kFirst);
    atCutoff.keys.Type(std::string(reply) + "\n");
    EXPECT_EQ(kelvanor::Enter(atCutoff, cutoffPass), -1);
    EXPECT_TRUE(cutoffPass.abandoned) << reply;
    EXPECT_EQ(cutoffPass.request.cutoffHz, 0.0f);
    EXPECT_TRUE(atCutoff.keys.scriptFinished());

    Dialogue atTolerance;
    DesignPass tolerancePass = PassOf(FilterOrder::kFirst);
    atTolerance.keys.Type(std::string("250\n") + reply + "\n");
    EXPECT_EQ(kelvanor::Enter(atTolerance, tolerancePass), -1);
    EXPECT_TRUE(tolerancePass.abandoned) << reply;
    // A cutoff accepted before the pass was abandoned stays stored, so the abandoned flag, not the
    // cutoff, tells whether the pass is to be used.
    EXPECT_EQ(tolerancePass.request.cutoffHz, 250.0f);
    EXPECT_EQ(tolerancePass.request.tolerancePercent, 0.0f);
  }
}

// Nothing is refused at this prompt: 7 and -5 are stored as typed, and replies without a number
// become 0. Code that uses the tolerance has to cope with any finite value.
TEST_F(ParameterEntryTest, StoresAnyToleranceWithoutARangeTest) {
  for (const auto& [reply, stored] :
       {std::pair{"1", 1.0f}, std::pair{"5", 5.0f}, std::pair{"10", 10.0f},
        std::pair{"", 0.0f}, std::pair{"7", 7.0f}, std::pair{"x", 0.0f},
        std::pair{"-5", -5.0f}}) {
    Dialogue run;
    DesignPass local = PassOf(FilterOrder::kThird);
    run.keys.Type(std::string("100\n") + reply + "\n");
    EXPECT_EQ(kelvanor::Enter(run, local), -1);
    EXPECT_EQ(local.request.tolerancePercent, stored) << reply;
    EXPECT_FALSE(local.abandoned);
  }
}

// Between 2^25 and 2^26 singles are 4 apart, so 36000001 goes down to 36000000 and 36000003 up to
// 36000004. Beyond the largest single the result stops there instead of becoming infinite.
TEST(NarrowToSingleTest, HoldsValuesBeyondSinglePrecisionAtTheLargest) {
  EXPECT_EQ(NarrowToSingle(1e39), FLT_MAX);
  EXPECT_EQ(NarrowToSingle(-1e39), -FLT_MAX);
  EXPECT_EQ(NarrowToSingle(36000001), 36000000.0f);
  EXPECT_EQ(NarrowToSingle(36000003), 36000004.0f);
}

}  // namespace
}  // namespace kelvanor
