/*
 * Runs the program with real arguments and checks what a shell user would see: the exit status,
 * standard output and standard error. Each test calls Run first and then compares the texts that
 * run left in Stdout and Stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace kelvanor::testing {
namespace {

using CommandLineTest = ProgramFixture;

// As GNU programs do: the fault in one line, where to read more, status 2,
// and nothing on standard output.
TEST_F(CommandLineTest, AnUnknownOptionIsNamedWithWhereToReadMore) {
  const struct {
    std::string arguments;
    std::string fault;
  } kCases[] = {
      {"--foo", "unrecognized option '--foo'"},
      {"--window --foo", "unrecognized option '--foo'"},
      {"-q", "invalid option -- 'q'"},
      {"design.txt", "extra operand 'design.txt'"},
      {"--scale 0",
       "invalid argument '0' for '--scale': a whole number from "
       "1 to 16"},
  };
  for (const auto& testCase : kCases) {
    // With standard input at /dev/null, a program that accepted the arguments by mistake would
    // find end of input there instead of waiting for keys.
    EXPECT_EQ(Run(testCase.arguments + " </dev/null"), 2) << testCase.arguments;
    EXPECT_EQ(Stderr(), "kelvanor: " + testCase.fault +
                            "\nTry 'kelvanor --help' for more information.\n");
    EXPECT_EQ(Stdout(), "");
  }
}

TEST_F(CommandLineTest, VersionPrintsTheVersionAndTheLicence) {
  EXPECT_EQ(Run("--version"), 0);
  // KELVANOR_VERSION is a string literal that the compiler joins to its neighbours, so the test
  // follows the version it is built with.
  EXPECT_EQ(Stdout(), "kelvanor " KELVANOR_VERSION
                      "\nCopyright (C) 2026 Kelvanor Maintainers\n"
                      "License MIT: free to use, copy, change and "
                      "redistribute; there is NO WARRANTY.\n");
  EXPECT_EQ(Stderr(), "");
}

TEST_F(CommandLineTest, HelpGoesToStandardOutput) {
  EXPECT_EQ(Run("--help"), 0);
  EXPECT_TRUE(Stdout().starts_with("Usage: kelvanor [OPTION]...\n"));
  EXPECT_EQ(Stderr(), "");
}

}  // namespace
}  // namespace kelvanor::testing
