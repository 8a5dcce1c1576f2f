// The default text of `kelvanor design`: the request and the series, each
// part as it is sold, the analysis's figures, all within 80 columns.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analysis/engineering_text.h"
#include "app/program_fixture.h"
#include "cli/cli_helpers.h"
#include "fit/sold_value_text.h"

namespace kelvanor::testing {
namespace {

using TextOutputTest = ProgramFixture;

// Counts characters, not bytes: a UTF-8 continuation byte has the form 10xxxxxx and is skipped.
// "Ω" takes two bytes but adds one, where size() would add two and fail lines that do fit.
std::size_t Columns(const std::string& line) {
  std::size_t count = 0;
  for (char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// Both texts must be on the same line. An empty `part` is found in any string, so it asks for the
// start alone.
bool HasLine(const std::vector<std::string>& lines, const std::string& start,
             const std::string& part) {
  for (const std::string& line : lines) {
    if (line.starts_with(start) && line.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST_F(TextOutputTest, ShowsTheRequestThePartsAndTheAnalysis) {
  const std::string kDesigns[] = {
      "--order 1 --cutoff 60 --tolerance 10",
      "--order 2 --cutoff 4.7k --tolerance 5",
      "--order 3 --cutoff 2.2meg --gbw 10meg",
      "--order 3 --cutoff 1k --fit nearest",
  };
  for (const std::string& design : kDesigns) {
    // The JSON of the same options gives the expected figures. It is parsed before the second Run,
    // whose Stdout() is the text. The spread is compared too, so both runs must arrive at the same
    // random trials.
    ASSERT_EQ(Run("design --format json " + design), 0);
    const auto json = nlohmann::json::parse(Stdout());
    ASSERT_EQ(Run("design " + design), 0);
    const std::vector<std::string> lines = Lines(Stdout());
    for (const std::string& line : lines) {
      EXPECT_LE(Columns(line), 80u) << design << ": " << line;
    }
    const std::string series = json.at("resistor_series");
    // The order of the heading is fixed: the series stands on the second line, the way the parts
    // were fitted on the third.
    EXPECT_TRUE(lines.at(1).starts_with("Resistors " + series + " ("))
        << lines.at(1);
    for (const auto& part : json.at("parts")) {
      const std::string unit = part.at("unit") == "F" ? "F" : "Ω";
      // The blank after the name keeps a short name from matching a longer one that begins with
      // it.
      EXPECT_TRUE(HasLine(lines,
                          "  " + part.at("name").get<std::string>() + " ",
                          SoldValueText(part.at("chosen"), unit)))
          << design << ": " << part.at("name");
    }
    EXPECT_TRUE(lines.at(2).starts_with(json.at("fit").at("method") == "best"
                                            ? "Parts: best fit within "
                                            : "Parts: each the nearest"))
        << lines.at(2);
    const auto& chosen = json.at("response").at("chosen");
    EXPECT_TRUE(
        HasLine(lines, "  -3 dB point", FrequencyText(chosen.at("f3db_hz"), 5)))
        << design;
    const auto& spread = json.at("spread").at("f3db_hz");
    // Both percentiles must stand on one line, the lower first, each written by FrequencyText as
    // the program is expected to write it.
    EXPECT_TRUE(HasLine(lines, "  95 % between",
                        FrequencyText(spread.at("p2_5"), 5) + " and " +
                            FrequencyText(spread.at("p97_5"), 5)))
        << design;
    const auto& warning = json.at("opamp").at("warning");
    const auto& fitWarning = json.at("fit").at("warning");
    // Holds in both directions: a warning line without a warning in the JSON fails as much as a
    // missing one.
    EXPECT_EQ(HasLine(lines, "  warning: ", ""),
              !warning.is_null() || !fitWarning.is_null())
        << design;
    if (!fitWarning.is_null()) {
      EXPECT_TRUE(HasLine(lines, "  warning: the chosen parts miss the cutoff",
                          " %; --fit best"))
          << design;
    }
  }
}

// Without trials there is no spread to report, but the op-amp's section does not depend on them
// and stays.
TEST_F(TextOutputTest, LeavesTheSpreadOutWithoutTrials) {
  ASSERT_EQ(Run("design --order 2 --cutoff 1k --trials 0"), 0);
  EXPECT_EQ(Stdout().find("Spread"), std::string::npos);
  EXPECT_NE(Stdout().find("Op-amp: one pole"), std::string::npos);
}

// Where a family's cutoff is not its -3 dB point, the yield's row and its
// JSON say at what level each board's cutoff was taken.
TEST_F(TextOutputTest, TheYieldNamesTheLevelOfItsCutoff) {
  // `levelNamed` is true for the families whose cutoff lies at another level than -3 dB, here
  // chebyshev and linkwitz-riley.
  struct Case {
    std::string design;
    bool levelNamed;
  };
  const Case kCases[] = {
      {"--order 4 --family butterworth", false},
      {"--order 3 --family bessel --kind lowpass", false},
      {"--order 2", false},
      {"--order 5 --family chebyshev --ripple 0.5 --kind lowpass", true},
      {"--order 4 --family chebyshev --ripple 1", true},
      {"--order 4 --family linkwitz-riley", true},
  };
  for (const Case& c : kCases) {
    // --spec 2 is what the row "within +-2 %" answers to. The yield is part of the spread, so the
    // trials cannot be 0 here.
    const std::string design = c.design + " --cutoff 1k --spec 2 --trials 200";
    ASSERT_EQ(Run("design --format json " + design), 0) << Stderr();
    const auto yield = nlohmann::json::parse(Stdout()).at("spread").at("yield");
    ASSERT_EQ(Run("design " + design), 0);
    const std::vector<std::string> lines = Lines(Stdout());
    // The JSON gives the share as a fraction and the text as a percentage: 0.875 stands for 87.5
    // %.
    EXPECT_TRUE(HasLine(lines, "  within +-2 %",
                        FixedText(100 * yield.at("share").get<double>(), 1) +
                            " % of the boards"))
        << design;
    // The key itself must be absent in the other cases, not present with a null value, since
    // contains() is true for a null.
    EXPECT_EQ(yield.contains("level_db"), c.levelNamed) << design;
    EXPECT_EQ(HasLine(lines, " ", "each board's cutoff at"), c.levelNamed)
        << design;
    // at() throws on a missing key, so the level is read only where it must be there.
    if (!c.levelNamed) continue;
    EXPECT_TRUE(HasLine(lines, " ",
                        "(each board's cutoff at " +
                            FixedText(yield.at("level_db").get<double>(), 3) +
                            " dB)"))
        << design;
  }
}

}  // namespace
}  // namespace kelvanor::testing
