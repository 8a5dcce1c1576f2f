// --plot FILE --view VIEW for every kind of design: well-formed SVG and a
// PNG with the chosen parts' curve, the classic plot unchanged by --view
// magnitude, and the figures on the plots as the text outputs print them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"
#include "png_file.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kYellow = 0xFFFF55;  // the chosen parts' colour
// The plot area inside its outline.
constexpr int kAreaLeft = 97, kAreaRight = 607, kAreaTop = 57,
              kAreaBottom = 311;

using PlotViewTest = ProgramFixture;

const std::vector<std::pair<std::string, std::string>> kViews = {
    {"magnitude", "MAGNITUDE"},
    {"phase", "PHASE"},
    {"delay", "GROUP DELAY"},
    {"step", "STEP RESPONSE"},
    {"noise", "OUTPUT NOISE"}};

int YellowInTheArea(const PngFile& picture) {
  int count = 0;
  for (int y = kAreaTop; y <= kAreaBottom; ++y) {
    for (int x = kAreaLeft; x <= kAreaRight; ++x) {
      count += picture.At(x, y) == kYellow;
    }
  }
  return count;
}

// The lit pixels of the screen's last text row, where the response screen
// writes its prompt and an exported picture writes nothing.
int LitInThePromptRow(const PngFile& picture) {
  constexpr int kPromptRowTop = 29 * 16;
  int count = 0;
  for (int y = kPromptRowTop; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) count += picture.At(x, y) != 0;
  }
  return count;
}

// The texts of an SVG that touch or share a cell, by their x, y and
// textLength.
int TouchingTexts(const std::string& svg) {
  struct Run {
    int x, y, width;
  };
  std::vector<Run> runs;
  for (std::size_t at = svg.find("<text x=\""); at != std::string::npos;
       at = svg.find("<text x=\"", at + 1)) {
    Run run{};
    std::istringstream in(svg.substr(at));
    in.ignore(9);
    in >> run.x;
    in.ignore(5);
    in >> run.y;
    in.ignore(14);
    in >> run.width;
    runs.push_back(run);
  }
  int overlapping = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (std::size_t j = i + 1; j < runs.size(); ++j) {
      // A cell apart at least, or they read as one.
      overlapping += runs[i].y == runs[j].y &&
                     runs[i].x < runs[j].x + runs[j].width + 8 &&
                     runs[j].x < runs[i].x + runs[i].width + 8;
    }
  }
  return overlapping;
}

TEST_F(PlotViewTest, EveryViewOfEveryKindOfDesign) {
  const std::vector<std::pair<std::string, std::string>> designs = {
      {"--order 3 --cutoff 1k", "3RD-ORDER BUTTERWORTH HIGH-PASS AT 1 KHz"},
      {"--order 1 --cutoff 10k --kind lowpass",
       "1ST-ORDER BUTTERWORTH LOW-PASS AT 10 KHz"},
      {"--order 10 --cutoff 4.7k --kind lowpass --family chebyshev "
       "--ripple 0.5",
       "10TH-ORDER CHEBYSHEV LOW-PASS (0.5 DB RIPPLE) AT 4.7 KHz"},
      {"--order 2 --cutoff 0.005 --kind lowpass",
       "2ND-ORDER BUTTERWORTH LOW-PASS AT 5 mHz"},
      {"--order 10 --cutoff 100 --family bessel",
       "10TH-ORDER BESSEL HIGH-PASS AT 100 Hz"},
      // Its noise is in millivolts.
      {"--order 10 --cutoff 1k --family chebyshev --ripple 3",
       "10TH-ORDER CHEBYSHEV HIGH-PASS (3 DB RIPPLE) AT 1 KHz"}};
  const fs::path svg = directory / "view.svg";
  const fs::path png = directory / "view.png";
  for (const auto& [design, title] : designs) {
    for (const auto& [view, what] : kViews) {
      SCOPED_TRACE(design + " --view " + view);
      const std::string asked = "design " + design + " --view " + view;
      ASSERT_EQ(Run(asked + " --plot " + svg.string()), 0) << Stderr();
      ASSERT_EQ(Run(asked + " --plot " + png.string()), 0) << Stderr();
      EXPECT_EQ(std::system(("xmllint --noout " + svg.string()).c_str()), 0);
      const std::string text = FileText(svg);
      // The classic magnitude is the response screen with its own title.
      const bool classic = design == designs[0].first && view == "magnitude";
      EXPECT_NE(text.find(classic ? "VORN - THIRD ORDER HIGH-PASS FILTER"
                                  : title + " - " + what),
                std::string::npos);
      EXPECT_EQ(TouchingTexts(text), 0);
      EXPECT_EQ(text.find("Press any key"), std::string::npos);
      const PngFile picture = ReadPng(png);
      ASSERT_EQ(picture.width, 640);
      ASSERT_EQ(picture.height, 480);
      EXPECT_GT(YellowInTheArea(picture), 100);
      EXPECT_EQ(LitInThePromptRow(picture), 0);
    }
  }
}

TEST_F(PlotViewTest, TheClassicMagnitudeViewIsTheClassicPlot) {
  for (const std::string ending : {".png", ".svg"}) {
    const fs::path plain = directory / ("plain" + ending);
    const fs::path viewed = directory / ("viewed" + ending);
    ASSERT_EQ(Run("design --order 2 --cutoff 4.7k --plot " + plain.string()),
              0);
    ASSERT_EQ(Run("design --order 2 --cutoff 4.7k --view magnitude --plot " +
                  viewed.string()),
              0);
    EXPECT_EQ(FileText(plain), FileText(viewed)) << ending;
  }
}

// The figure of the SVG text that ends in `ending`, times the SI prefix
// of its unit: "5.846 ms chosen" is 5.846e-3, "21.21 % chosen" 21.21.
double FigureOf(const std::string& svg, const std::string& ending) {
  const std::size_t end = svg.find(ending + "</text>");
  EXPECT_NE(end, std::string::npos) << ending;
  if (end == std::string::npos) return 0;
  const std::size_t start = svg.rfind('>', end) + 1;
  std::istringstream in(svg.substr(start, end + ending.size() - start));
  in.imbue(std::locale::classic());
  double value = 0;
  std::string unit;
  in >> value >> unit;
  const std::string prefixes = "fpnum";
  const double scales[] = {1e-15, 1e-12, 1e-9, 1e-6, 1e-3};
  if (unit.size() == 2 && prefixes.find(unit[0]) != std::string::npos) {
    value *= scales[prefixes.find(unit[0])];
  }
  return value;
}

// The fields of one CSV record.
std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> fields;
  std::istringstream cells(record);
  for (std::string cell; std::getline(cells, cell, ',');) {
    fields.push_back(cell);
  }
  return fields;
}

TEST_F(PlotViewTest, StepAndDelayFiguresAreTheReportsOwn) {
  const fs::path svg = directory / "view.svg";
  const fs::path csv = directory / "response.csv";
  const std::vector<std::pair<std::string, double>> designs = {
      {"--order 6 --cutoff 1k --kind lowpass --family chebyshev --ripple 0.5",
       1e3},
      {"--order 8 --cutoff 20k --family bessel", 20e3},
      {"--order 4 --cutoff 300 --kind lowpass --family linkwitz-riley", 300},
      {"--order 3 --cutoff 2k", 2e3}};
  for (const auto& [design, cutoffHz] : designs) {
    SCOPED_TRACE(design);
    ASSERT_EQ(
        Run("design " + design + " --format json --response " + csv.string()),
        0)
        << Stderr();
    const auto json = nlohmann::json::parse(Stdout());
    ASSERT_EQ(Run("design " + design + " --view step --plot " + svg.string()),
              0);
    const std::string step = FileText(svg);
    // The classic circuits' JSON has no step; their plot draws one anyway.
    if (json["response"]["chosen"].contains("step")) {
      const auto& chosen = json["response"]["chosen"]["step"];
      EXPECT_NEAR(FigureOf(step, "% chosen"),
                  chosen["overshoot_percent"].get<double>(), 0.005);
      const double settled = chosen["settling_time_s"].get<double>();
      EXPECT_NEAR(FigureOf(step, "s chosen"), settled, settled * 5e-4);
    }
    // The delay at the cutoff: the response CSV's row of the cutoff itself.
    ASSERT_EQ(Run("design " + design + " --view delay --plot " + svg.string()),
              0);
    const std::string delay = FileText(svg);
    std::istringstream rows(FileText(csv));
    std::string record;
    std::getline(rows, record);
    const std::vector<std::string> names = Fields(record);
    const auto column =
        std::find(names.begin(), names.end(), "chosen_group_delay_s") -
        names.begin();
    ASSERT_LT(column, static_cast<long>(names.size()));
    bool found = false;
    while (std::getline(rows, record)) {
      const std::vector<std::string> fields = Fields(record);
      if (std::abs(std::stod(fields[0]) / cutoffHz - 1) > 1e-12) continue;
      const double atCutoff = std::stod(fields[column]);
      EXPECT_NEAR(FigureOf(delay, "s chosen"), atCutoff, atCutoff * 5e-4);
      found = true;
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace kelvanor::testing
