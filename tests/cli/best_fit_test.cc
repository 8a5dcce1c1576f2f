// The best fit on the command line: its options, its windows in the JSON,
// the limits it passes, and the spread of its parts around the cutoff.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"

namespace kelvanor::testing {
namespace {

using Json = nlohmann::json;
using BestFitTest = ProgramFixture;

// Gives both windows on the command line and follows them through the JSON: the fit repeats them,
// the chosen parts lie inside them, and no section reports leaving them.
TEST_F(BestFitTest, TheWindowsAskedForBoundEveryPart) {
  ASSERT_EQ(Run("design --order 3 --cutoff 4.7k --tolerance 5 --trials 0 "
                "--cap-range 1n..4.7n --resistor-range 10k..47k --format json"),
            0)
      << Stderr();
  const Json json = Json::parse(Stdout());
  const Json& windows = json.at("fit").at("windows");
  EXPECT_EQ(json.at("fit").at("method"), "best");
  // The limits compare exactly, so `1n` must be read as the very double that 1e-9 is here; a
  // rounding error from applying the suffix would fail.
  EXPECT_EQ(windows.at("cap_min_farads"), 1e-9);
  EXPECT_EQ(windows.at("cap_max_farads"), 4.7e-9);
  EXPECT_EQ(windows.at("resistor_min_ohms"), 10e3);
  EXPECT_EQ(windows.at("resistor_max_ohms"), 47e3);
  for (const Json& part : json.at("parts")) {
    const double value = part.at("chosen");
    // The followers' feedback resistors mirror a shaping one.
    if (part.at("unit") == "F") {
      // Inclusive bounds: a part of exactly 1 nF or 4.7 nF is still inside the window.
      EXPECT_GE(value, 1e-9);
      EXPECT_LE(value, 4.7e-9);
    } else {
      EXPECT_GE(value, 10e3);
      EXPECT_LE(value, 47e3);
    }
  }
  for (const Json& section : json.at("fit").at("sections")) {
    // An empty list alone could hide an unreported change, so the windows used are also compared
    // as a whole object with those asked for.
    EXPECT_TRUE(section.at("widenings").empty());
    EXPECT_EQ(section.at("windows_used"), windows);
  }
}

TEST_F(BestFitTest, AHighCutoffPassesTheFloorsAndSaysWhy) {
  ASSERT_EQ(Run("design --order 2 --cutoff 20meg --trials 0 --format json"), 0)
      << Stderr();
  // Copies the section, because the parsed document is a temporary that ends with this statement;
  // a reference into it would dangle.
  const Json section = Json::parse(Stdout()).at("fit").at("sections").at(0);
  // Without this check an empty list would let the loop below pass having tested nothing.
  ASSERT_FALSE(section.at("widenings").empty());
  for (const Json& widening : section.at("widenings")) {
    EXPECT_NE(widening.get<std::string>().find(" floor "), std::string::npos)
        << widening;
    EXPECT_NE(widening.get<std::string>().find("f0 = 20 MHz is above what"),
              std::string::npos)
        << widening;
  }
  // With no --cap-range the window starts at 100 pF, so a smaller limit shows that the floor was
  // passed in the fit and not just in the message.
  EXPECT_LT(section.at("windows_used").at("cap_min_farads"), 100e-12);
}

TEST_F(BestFitTest, RefusesFitsAndRangesItCannotRead) {
  // Each option goes with the start of its message. The ranges fail in turn for having no "..",
  // for running downwards, for starting at 0 and for an end that is no number.
  const std::pair<std::string, std::string> kRefusals[] = {
      {"--fit worst", "--fit 'worst' is not a fit; give best or nearest"},
      {"--cap-range 1n", "--cap-range '1n' is not a range MIN..MAX"},
      {"--cap-range 470n..1n", "--cap-range '470n..1n' is not a range"},
      {"--resistor-range 0..1k", "--resistor-range '0..1k' is not a range"},
      {"--resistor-range 1k..x", "--resistor-range '1k..x' is not a range"},
  };
  for (const auto& [option, message] : kRefusals) {
    EXPECT_EQ(Run("design --order 1 --cutoff 1k " + option), 2) << option;
    EXPECT_EQ(Stdout(), "");
    EXPECT_TRUE(Stderr().starts_with("kelvanor design: " + message))
        << Stderr();
  }
  EXPECT_EQ(Run("batch --fit worst </dev/null"), 2);
}

// With 1 % resistors and 5 % capacitors the cutoff lies within the
// spread's 95 % interval of every order.
TEST_F(BestFitTest, TheSpreadOfTheBestPartsHoldsTheCutoff) {
  for (const char* order : {"1", "2", "3"}) {
    ASSERT_EQ(Run(std::string("design --format json --cutoff 1k --tolerance 1 "
                              "--cap-tolerance 5 --order ") +
                  order),
              0);
    const Json f3db = Json::parse(Stdout()).at("spread").at("f3db_hz");
    EXPECT_LT(f3db.at("p2_5").get<double>(), 1000) << order;
    EXPECT_GT(f3db.at("p97_5").get<double>(), 1000) << order;
  }
}

}  // namespace
}  // namespace kelvanor::testing
