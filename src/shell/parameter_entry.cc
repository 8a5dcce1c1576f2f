#include "shell/parameter_entry.h"

#include <string>
#include <variant>

#include "console/text_console.h"
#include "console/value_of_text.h"
#include "notation/engineering_number.h"
#include "notation/single_precision.h"
#include "shell/screen_text.h"

namespace kelvanor {
namespace {

const std::string kBlankLine = Blanks(46);
const std::string kCutoffPrompt =
    Padded(1, "The cutoff frequency (in hertz)=", 13);
const std::string kCutoffNote =
    Padded(1, "Unity gain begin's decreasing after 1MHz.", 4);
const std::string kNegativeMessage =
    Padded(1, "Cutoff frequency must be a positive value.", 2);
const std::string kZeroMessage =
    Padded(1, "Cutoff frequency must be greater then 0.", 4);
const std::string kTooHighMessage =
    Padded(1, "Cutoff frequency is beyond design range.", 4);
const std::string kRetryPrompt = Padded(1, "Press <ENTER> to try again.", 17);
const std::string kTolerancePrompt =
    Padded(1, "Resistor tolerance (1, 5, or 10)=", 12);
const std::string kToleranceNote =
    Padded(1, "On <ENTER> computer defualts to 1%.", 10);

const std::string kHeadings[] = {
    Padded(15, "FIRST ORDER HPF", 16),
    Padded(15, "SECOND ORDER HPF", 15),
    Padded(15, "THIRD ORDER HPF", 16),
};

void DrawParameterScreen(TextConsole& console, FilterOrder order) {
  Paint(
      console,
      {
          {kBlack, kCyan, true, {}},
          {kWhite,
           kBlue,
           false,
           {{2, 1, Padded(22, "VORN - HIGH-PASS ACTIVE OP-AMP FILTER", 21)},
            {25, 1,
             Padded(7,
                    "Provide the required parameters then <ENTER>;     <M> for "
                    "MAIN MENU",
                    6)}}},
      });
  console.PrintAt(5, 18, kHeadings[static_cast<int>(order) - 1]);
}

bool AsksForMainMenu(const std::string& reply) {
  return !reply.empty() && (reply[0] == 'M' || reply[0] == 'm');
}

// The message that refuses a cutoff, or null when it is accepted. A cutoff
// too low for the capacitor series lies beyond the design range as much as
// one too high.
const std::string* CutoffRefusal(CutoffCheck check) {
  switch (check) {
    case CutoffCheck::kAccepted:
      return nullptr;
    case CutoffCheck::kNegative:
      return &kNegativeMessage;
    case CutoffCheck::kZero:
      return &kZeroMessage;
    case CutoffCheck::kTooHigh:
    case CutoffCheck::kTooLow:
      return &kTooHighMessage;
  }
  return nullptr;
}

// A cutoff in engineering notation ("1k", "4.7 kHz", "2.2M", "500m") reads
// as the command line reads it, so that the program never reads one text
// two ways; any other reply, a plain number among them, by the console's
// number rule as it always has.
double CutoffHzOfReply(const std::string& reply) {
  const auto hertz = ParseEngineeringNumber(reply, "Hz");
  if (const double* value = std::get_if<double>(&hertz)) return *value;
  return ValueOfText(reply);
}

// Returns false when the user abandoned the pass.
bool EnterCutoff(TextConsole& console, DesignPass& pass,
                 const ValueFiles& files) {
  for (;;) {
    Paint(console, {{kBlack,
                     kLightGrey,
                     false,
                     {{6, 18, kBlankLine},
                      {7, 18, kCutoffPrompt},
                      {8, 18, kCutoffNote},
                      {9, 18, kBlankLine}}},
                    {kWhite, kBlue, false, {{7, 52, Blanks(11)}}}});
    const std::string reply = console.ReadReply(7, 53, "");
    console.SetTextColours(kBlack, kLightGrey);
    if (AsksForMainMenu(reply)) {
      pass.abandoned = true;
      return false;
    }
    pass.request.cutoffHz = NarrowToSingle(CutoffHzOfReply(reply));
    const std::string* refusal = CutoffRefusal(
        CheckCutoff(pass.request.order, pass.request.cutoffHz, files));
    if (refusal == nullptr) return true;
    console.Beep();
    console.PrintAt(7, 18, *refusal);
    console.ReadReply(8, 18, kRetryPrompt);
  }
}

void EnterTolerance(TextConsole& console, DesignPass& pass) {
  Paint(console, {{kBlack,
                   kLightGrey,
                   false,
                   {{10, 18, kTolerancePrompt},
                    {11, 18, kToleranceNote},
                    {12, 18, kBlankLine}}},
                  {kWhite, kBlue, false, {{10, 53, Blanks(4)}}}});
  const std::string reply = console.ReadReply(10, 54, "");
  if (AsksForMainMenu(reply)) {
    pass.abandoned = true;
  } else {
    pass.request.tolerancePercent = NarrowToSingle(ValueOfText(reply));
  }
}

}  // namespace

void EnterParameters(TextConsole& console, DesignPass& pass,
                     const ValueFiles& files) {
  DrawParameterScreen(console, pass.request.order);
  if (EnterCutoff(console, pass, files)) EnterTolerance(console, pass);
}

}  // namespace kelvanor
