/*
 * Checks how command-line arguments become either an Options value or an OptionFault, and what the
 * help, version and fault texts say. Good arguments go through Parsed, which unwraps the result;
 * bad ones are compared with the exact message. The last tests hold the help text against the
 * parser and the key script's names, so that the help cannot promise an option the parser refuses
 * or leave out a key.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "frontends/headless/key_script.h"

namespace kelvanor {
namespace {

// If the arguments are refused, the expectation records the failure and std::get then throws, so
// the test ends instead of going on with made-up options.
Options Parsed(std::vector<std::string_view> arguments) {
  auto result = ParseOptions(arguments);
  EXPECT_TRUE(std::holds_alternative<Options>(result));
  return std::get<Options>(result);
}

TEST(OptionsTest, ChooseTheFrontEnd) {
  EXPECT_EQ(Parsed({}).frontEnd, FrontEndChoice::kAutomatic);
  EXPECT_EQ(Parsed({"--window"}).frontEnd, FrontEndChoice::kWindow);
  EXPECT_EQ(Parsed({"--terminal"}).frontEnd, FrontEndChoice::kTerminal);
  // --keys alone selects the headless front end; nothing else here asks for it.
  const Options headless = Parsed({"--keys", "k.txt", "--snapshots", "out"});
  EXPECT_EQ(headless.frontEnd, FrontEndChoice::kHeadless);
  EXPECT_EQ(headless.keyScriptPath, "k.txt");
  EXPECT_EQ(headless.snapshotDirectory, "out");
  EXPECT_EQ(Parsed({"--keys", "k.txt", "--transcript", "t.txt"}).transcriptPath,
            "t.txt");
  const Options window = Parsed({"--window", "--scale", "2", "--fullscreen"});
  EXPECT_EQ(window.scale, 2);
  EXPECT_EQ(Parsed({"--scale=16"}).scale, 16);
  // A repeated option is no fault: the last value counts, in either way of writing it.
  EXPECT_EQ(Parsed({"--scale=2", "--scale", "3"}).scale, 3);
  // A front end named outright wins over the headless one that --keys would otherwise choose.
  EXPECT_EQ(Parsed({"--keys", "-", "--window"}).frontEnd,
            FrontEndChoice::kWindow);
  // A single dash is taken as the option's value and not as the start of another option.
  EXPECT_EQ(Parsed({"--keys", "-"}).keyScriptPath, "-");
  EXPECT_TRUE(window.fullscreen);
  EXPECT_EQ(Parsed({"--font", "f.psf"}).fontPath, "f.psf");
  EXPECT_EQ(Parsed({}).terminalGraphics, TerminalGraphics::kAuto);
  EXPECT_EQ(Parsed({"--terminal-graphics=pixels"}).terminalGraphics,
            TerminalGraphics::kPixels);
  EXPECT_EQ(Parsed({"--terminal-graphics", "symbols"}).terminalGraphics,
            TerminalGraphics::kSymbols);
  EXPECT_EQ(Parsed({"--terminal-graphics=auto"}).terminalGraphics,
            TerminalGraphics::kAuto);
  EXPECT_TRUE(Parsed({"--help"}).showHelp);
  EXPECT_TRUE(Parsed({"--version"}).showVersion);
  // "--" ends the options.
  EXPECT_EQ(Parsed({"--"}).frontEnd, FrontEndChoice::kAutomatic);
  EXPECT_EQ(Parsed({"--keys", "k.txt", "--"}).keyScriptPath, "k.txt");
}

// Each fault is named in GNU getopt's words.
TEST(OptionsTest, RefusesUnknownOptionsAndBadValues) {
  // Echoed at most 40 characters long.
  const std::string longOption = "--" + std::string(100, 'x');
  // Both long strings are named variables because the cases hold only string_views, which would
  // dangle if they pointed into temporaries.
  const std::string longFlagValue = "--fullscreen=" + std::string(100, 'x');
  // Several rules meet in these cases. A line break in a value is shown as \n, which keeps the
  // message on one line. The limit of 40 counts the dots: two dashes, 35 letters and three dots.
  // After "--" even --help is an operand. File names are compared as paths and not as text, so
  // ./k.keys is the same file as k.keys, and x/../f.psf the same as f.psf.
  const struct {
    std::vector<std::string_view> arguments;
    std::string message;
  } kCases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--window", "--scale", "2", "--bogus"},
       "unrecognized option '--bogus'"},
      {{"-x"}, "invalid option -- 'x'"},
      {{"file"}, "extra operand 'file'"},
      {{"--", "--help"}, "extra operand '--help'"},
      {{"--scale", "a\nb"},
       "invalid argument 'a\\nb' for '--scale': a whole number from 1 to 16"},
      {{longOption}, "unrecognized option '--" + std::string(35, 'x') + "...'"},
      {{"--scale"}, "option '--scale' requires an argument"},
      {{"--scale", "0"},
       "invalid argument '0' for '--scale': a whole number from 1 to 16"},
      {{"--scale", "2x"},
       "invalid argument '2x' for '--scale': a whole number from 1 to 16"},
      {{"--scale", "17"},
       "invalid argument '17' for '--scale': a whole number from 1 to 16"},
      {{"--scale=17"},
       "invalid argument '17' for '--scale': a whole number from 1 to 16"},
      {{"--scale="}, "option '--scale' requires an argument"},
      {{"--keys", "k", "--transcript"},
       "option '--transcript' requires an argument"},
      {{"--terminal", "--transcript", "t"}, "--transcript needs --keys"},
      {{"--keys", "k.keys", "--transcript", "./k.keys"},
       "--transcript names the same file as --keys, ./k.keys; give the "
       "transcript a file of its own"},
      {{"--keys", "k", "--font", "f.psf", "--transcript", "x/../f.psf"},
       "--transcript names the same file as --font, x/../f.psf; give the "
       "transcript a file of its own"},
      {{"--keys", "a\nb", "--transcript", "a\nb"},
       "--transcript names the same file as --keys, a\\nb; give the "
       "transcript a file of its own"},
      {{"--keys"}, "option '--keys' requires an argument"},
      {{"--font"}, "option '--font' requires an argument"},
      {{"--keys", "k", "--snapshots"},
       "option '--snapshots' requires an argument"},
      {{"--terminal", "--snapshots", "out"}, "--snapshots needs --keys"},
      {{"--terminal-graphics"},
       "option '--terminal-graphics' requires an argument"},
      {{"--terminal-graphics="},
       "option '--terminal-graphics' requires an argument"},
      {{"--terminal-graphics=x"},
       "invalid argument 'x' for '--terminal-graphics': auto, pixels or "
       "symbols"},
      {{"--terminal-graphicsx"}, "unrecognized option '--terminal-graphicsx'"},
      {{"--version=a\nb"}, "Could not convert: --version = a\\nb"},
      {{longFlagValue}, "Could not convert: --fullscreen = xxx..."},
  };
  for (const auto& testCase : kCases) {
    const auto result = ParseOptions(testCase.arguments);
    // Stops at the first argument list that is wrongly accepted, since there would be no message
    // to compare.
    ASSERT_TRUE(std::holds_alternative<OptionFault>(result))
        << testCase.message;
    EXPECT_EQ(std::get<OptionFault>(result).message, testCase.message);
  }
}

TEST(OptionsTest, AnOptionFaultIsOneLineAndWhereToReadMore) {
  // The program's name and the hint are added here, so the messages in the cases above carry
  // neither.
  EXPECT_EQ(OptionFaultText({"unrecognized option '--foo'"}),
            "kelvanor: unrecognized option '--foo'\n"
            "Try 'kelvanor --help' for more information.\n");
}

TEST(OptionsTest, VersionNamesTheLicence) {
  EXPECT_EQ(VersionText("1.2.3"),
            "kelvanor 1.2.3\n"
            "Copyright (C) 2026 Kelvanor Maintainers\n"
            "License MIT: free to use, copy, change and redistribute; there "
            "is NO WARRANTY.\n");
}

TEST(OptionsTest, HelpFitsAnEightyColumnTerminal) {
  std::istringstream usage(UsageText());
  for (std::string line; std::getline(usage, line);) {
    // size() counts bytes, which equals columns as long as the help is plain ASCII. A line of
    // exactly 80 is allowed.
    EXPECT_LE(line.size(), 80u) << line;
  }
}

// Every option the help lists is one the program takes.
TEST(OptionsTest, HelpListsOnlyRealOptions) {
  std::istringstream usage(UsageText());
  // An option, then its value's name (" FILE") or its choices
  // ("=auto|pixels"), then the description or nothing on that line.
  const std::regex optionLine(
      R"(^  (-h, )?(--[a-z-]+)( [A-Z]+|=([a-z]+)[a-z|]*)?( .*)?)");
  // Counts the matching lines. Without the check at the end, a change in the help's layout that
  // stopped the pattern from matching would let the test pass with nothing tried.
  int listed = 0;
  for (std::string line; std::getline(usage, line);) {
    std::smatch match;
    // Lines that do not have the form of an option, such as headings and continued descriptions,
    // are passed over.
    if (!std::regex_match(line, match, optionLine)) continue;
    const std::string name = match[2];
    // name and firstChoice must outlive the call to ParseOptions, because arguments only holds
    // views of them. When the line lists no choices, match[4] is empty and firstChoice is not
    // used.
    const std::string firstChoice = name + "=" + std::string(match[4]);
    std::vector<std::string_view> arguments{name};
    // A line with "--terminal-graphics=auto|pixels|symbols" has auto as its first choice and is
    // tried as the single argument --terminal-graphics=auto.
    if (match[4].matched) {
      arguments = {firstChoice};
    } else if (match[3].matched) {
      // One value serves for numbers and files alike: 2 lies within the 1 to 16 of --scale and is
      // also a usable file name.
      arguments.push_back("2");
    }
    // These two are refused without --keys, so they would fail here although the program takes
    // them. The pair goes after the option's own value, as in --snapshots 2 --keys k.
    if (name == "--snapshots" || name == "--transcript")
      arguments.insert(arguments.end(), {"--keys", "k"});
    EXPECT_TRUE(std::holds_alternative<Options>(ParseOptions(arguments)))
        << line;
    ++listed;
  }
  EXPECT_GT(listed, 0);
}

TEST(OptionsTest, HelpNamesEveryKeyOfAKeyScript) {
  const std::string usage = UsageText();
  // Starts from the names the key script knows, so a key added there fails this test until the
  // help shows it in braces. A name that stands only in the help is not noticed.
  for (const std::string_view name : KeyScriptNames()) {
    EXPECT_NE(usage.find("{" + std::string(name) + "}"), std::string::npos)
        << name;
  }
}

}  // namespace
}  // namespace kelvanor
