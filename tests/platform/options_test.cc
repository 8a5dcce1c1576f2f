/*
 * Checks how ParseOptions turns the command line arguments into Options, or into an OptionError
 * when one is unknown or has a bad value. Parsed unwraps the successes for the first test; the
 * second goes through argument lists that must be refused.
 */
#include "platform/options.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

// On an error the expectation records the failure, then std::get throws and ends the test, so no
// caller sees made-up options.
Options Parsed(std::vector<std::string_view> arguments) {
  auto result = ParseOptions(arguments);
  EXPECT_TRUE(std::holds_alternative<Options>(result));
  return std::get<Options>(result);
}

TEST(OptionsTest, ChooseTheFrontEnd) {
  EXPECT_EQ(Parsed({}).frontEnd, FrontEndChoice::kAutomatic);
  EXPECT_EQ(Parsed({"--window"}).frontEnd, FrontEndChoice::kWindow);
  EXPECT_EQ(Parsed({"--terminal"}).frontEnd, FrontEndChoice::kTerminal);
  // No front end is named here: the key script and snapshot options select the headless one.
  const Options headless = Parsed({"--keys", "k.txt", "--snapshots", "out"});
  EXPECT_EQ(headless.frontEnd, FrontEndChoice::kHeadless);
  EXPECT_EQ(headless.keyScriptPath, "k.txt");
  EXPECT_EQ(headless.snapshotDirectory, "out");
  const Options window = Parsed({"--window", "--scale", "2", "--fullscreen"});
  EXPECT_EQ(window.scale, 2);
  EXPECT_TRUE(window.fullscreen);
  EXPECT_EQ(Parsed({"--font", "f.psf"}).fontPath, "f.psf");
  EXPECT_EQ(Parsed({}).terminalGraphics, TerminalGraphics::kAuto);
  // The value may follow an equals sign or come as the next argument.
  EXPECT_EQ(Parsed({"--terminal-graphics=pixels"}).terminalGraphics,
            TerminalGraphics::kPixels);
  EXPECT_EQ(Parsed({"--terminal-graphics", "symbols"}).terminalGraphics,
            TerminalGraphics::kSymbols);
  EXPECT_EQ(Parsed({"--terminal-graphics=auto"}).terminalGraphics,
            TerminalGraphics::kAuto);
  EXPECT_TRUE(Parsed({"--help"}).showHelp);
  EXPECT_TRUE(Parsed({"--version"}).showVersion);
}

TEST(OptionsTest, RefusesUnknownOptionsAndBadValues) {
  // A stray word is refused, as is an option whose value is absent. For the scale, 0 and 17 lie
  // outside the range, and "2x" has text after its number. "--terminal-graphics=" has an empty
  // value, and "--terminal-graphicsx" shows that a matching beginning is not enough.
  for (const auto& arguments :
       std::vector<std::vector<std::string_view>>{{"--bogus"},
                                                  {"-x"},
                                                  {"file"},
                                                  {"--scale"},
                                                  {"--scale", "0"},
                                                  {"--scale", "2x"},
                                                  {"--scale", "17"},
                                                  {"--keys"},
                                                  {"--terminal-graphics"},
                                                  {"--terminal-graphics=x"},
                                                  {"--terminal-graphics="},
                                                  {"--terminal-graphicsx"}}) {
    EXPECT_TRUE(std::holds_alternative<OptionError>(ParseOptions(arguments)))
        << arguments[0];
  }
}

}  // namespace
}  // namespace kelvanor
