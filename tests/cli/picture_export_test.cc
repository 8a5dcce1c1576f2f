// The picture exports against the screens the program shows: --plot FILE.png
// is the headless snapshot of the response screen (F2), pixel for pixel but
// for the prompt, --schematic FILE.png that of the results screen, and
// --scale N repeats each pixel N x N times; --plot FILE.svg draws the same
// layout.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program_fixture.h"
#include "cli/cli_helpers.h"
#include "png_file.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

using RgbPicture = PngFile;

class PictureExportTest : public ProgramFixture {
 protected:
  // The last graphics screen a headless session waited on: the results of
  // `order` at `cutoff` with 1 % resistors, then the keys `after`.
  RgbPicture LastSnapshot(int order, const std::string& cutoff,
                          const std::string& after) {
    const fs::path snapshots = directory / ("snapshots" + after);
    WriteText(directory / "screen.keys",
              "\n" + std::to_string(order) + "\n" + cutoff + "\n1\n" + after);
    // The script ends at that screen: the end of input, status 3.
    EXPECT_EQ(Run("--keys " + (directory / "screen.keys").string() +
                  " --snapshots " + snapshots.string()),
              3);
    fs::path last;
    for (const auto& entry : fs::directory_iterator(snapshots)) {
      if (entry.path().string().ends_with("-graphics.png") &&
          entry.path() > last) {
        last = entry.path();
      }
    }
    return ReadPng(last);
  }
};

// An exported picture is the screen as it stands before it waits: the same
// pixels down to the prompt row, which the screen fills and the picture
// leaves black.
void ExpectScreenWithoutItsPrompt(const RgbPicture& exported,
                                  const RgbPicture& screen, int order) {
  ASSERT_EQ(exported.width, 640);
  ASSERT_EQ(exported.height, 480);
  ASSERT_EQ(screen.width, 640);
  ASSERT_EQ(screen.height, 480);
  constexpr int kPromptRowTop = 29 * 16;
  int differingAbove = 0;
  int litInExport = 0;
  int litOnScreen = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (y < kPromptRowTop) {
        differingAbove += exported.At(x, y) != screen.At(x, y);
      } else {
        litInExport += exported.At(x, y) != 0;
        litOnScreen += screen.At(x, y) != 0;
      }
    }
  }
  EXPECT_EQ(differingAbove, 0) << "order " << order;
  EXPECT_EQ(litInExport, 0) << "order " << order;
  EXPECT_GT(litOnScreen, 0) << "order " << order;
}

TEST_F(PictureExportTest, ThePlotIsTheResponseScreen) {
  for (int order : {1, 2, 3}) {
    const RgbPicture screen = LastSnapshot(order, "4700", "{F2}");
    const fs::path plot = directory / "plot.png";
    ASSERT_EQ(Run("design --order " + std::to_string(order) +
                  " --cutoff 4.7k --fit nearest --plot " + plot.string()),
              0)
        << Stderr();
    ExpectScreenWithoutItsPrompt(ReadPng(plot), screen, order);
  }
}

TEST_F(PictureExportTest, TheSchematicIsTheResultsScreen) {
  for (int order : {1, 2, 3}) {
    const RgbPicture screen = LastSnapshot(order, "4700", "");
    const fs::path schematic = directory / "schematic.png";
    ASSERT_EQ(Run("design --order " + std::to_string(order) +
                  " --cutoff 4.7k --fit nearest --trials 0 --schematic " +
                  schematic.string()),
              0)
        << Stderr();
    ExpectScreenWithoutItsPrompt(ReadPng(schematic), screen, order);
  }
  const fs::path large = directory / "large.png";
  ASSERT_EQ(Run("design --order 1 --cutoff 1k --trials 0 --scale 2 "
                "--schematic " +
                large.string()),
            0);
  EXPECT_EQ(ReadPng(large).width, 1280);
  EXPECT_EQ(Run("design --order 1 --cutoff 1k --schematic s.svg"), 2);
}

// With the best fit (the default) the schematic is the screen F3 shows.
TEST_F(PictureExportTest, TheBestFitSchematicIsTheF3Screen) {
  for (int order : {1, 2, 3}) {
    const RgbPicture screen = LastSnapshot(order, "4700", "{F3}");
    const fs::path schematic = directory / "schematic.png";
    ASSERT_EQ(
        Run("design --order " + std::to_string(order) +
            " --cutoff 4.7k --trials 0 --schematic " + schematic.string()),
        0)
        << Stderr();
    ExpectScreenWithoutItsPrompt(ReadPng(schematic), screen, order);
  }
}

TEST_F(PictureExportTest, AScaleRepeatsEveryPixel) {
  const fs::path one = directory / "one.png";
  const fs::path three = directory / "three.png";
  ASSERT_EQ(
      Run("design --order 2 --cutoff 60 --trials 0 --plot " + one.string()), 0);
  ASSERT_EQ(Run("design --order 2 --cutoff 60 --trials 0 --scale 3 --plot " +
                three.string()),
            0);
  const RgbPicture small = ReadPng(one);
  const RgbPicture large = ReadPng(three);
  ASSERT_EQ(large.width, 3 * small.width);
  ASSERT_EQ(large.height, 3 * small.height);
  int differing = 0;
  for (int y = 0; y < large.height; ++y) {
    for (int x = 0; x < large.width; ++x) {
      differing += large.At(x, y) != small.At(x / 3, y / 3);
    }
  }
  EXPECT_EQ(differing, 0);
}

// ImageMagick draws the SVG; its boxes must stand where the screen has them.
TEST_F(PictureExportTest, TheVectorPlotDrawsTheSameLayout) {
  if (std::system("command -v convert >/dev/null") != 0) {
    GTEST_SKIP() << "ImageMagick is not installed";
  }
  const fs::path svg = directory / "plot.svg";
  const fs::path png = directory / "plot.png";
  ASSERT_EQ(Run("design --order 3 --cutoff 1k --plot " + svg.string()), 0);
  const std::string text = FileText(svg);
  EXPECT_TRUE(
      text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                       "width=\"640\" height=\"480\""));
  EXPECT_NE(text.find(" VORN - THIRD ORDER HIGH-PASS FILTER RESPONSE "),
            std::string::npos);
  EXPECT_EQ(text.find("Press any key"), std::string::npos)
      << "a picture waits for no key";
  ASSERT_EQ(Run("design --order 3 --cutoff 1k --plot " + png.string()), 0);
  const RgbPicture screen = ReadPng(png);
  const std::string drawn = (directory / "drawn.png").string();
  ASSERT_EQ(std::system(("convert " + svg.string() + " " + drawn).c_str()), 0);
  const RgbPicture vector = ReadPng(drawn);
  ASSERT_EQ(vector.width, 640);
  ASSERT_EQ(vector.height, 480);
  // The frame's outline and its blue inside, the plot area's outline and
  // its black inside, the panel's outline: where no text or curve stands.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {1, 100}, {5, 100}, {96, 200}, {300, 60}, {8, 400}, {320, 344}}) {
    EXPECT_EQ(vector.At(x, y), screen.At(x, y)) << x << "," << y;
  }
}

// A cascade's schematic as PNG and SVG: every part of the parts list drawn
// with its name and value, the SVG a well-formed picture of the PNG's size.
TEST_F(PictureExportTest, ACascadeSchematicLabelsEveryPart) {
  const std::string design = "design --order 10 --kind lowpass --cutoff 1k ";
  ASSERT_EQ(Run(design + "--format csv"), 0) << Stderr();
  const std::string parts = Stdout();
  const fs::path png = directory / "cascade.png";
  const fs::path svg = directory / "cascade.svg";
  ASSERT_EQ(Run(design + "--schematic " + png.string()), 0) << Stderr();
  ASSERT_EQ(Run(design + "--schematic " + svg.string() + " --scale 2"), 0)
      << Stderr();
  const RgbPicture picture = ReadPng(png);
  const std::string text = FileText(svg);
  EXPECT_NE(
      text.find("width=\"" + std::to_string(2 * picture.width) +
                "\" height=\"" + std::to_string(2 * picture.height) + "\""),
      std::string::npos);
  EXPECT_EQ(std::system(("xmllint --noout " + svg.string()).c_str()), 0);
  int checked = 0;
  std::size_t line = parts.find('\n') + 1;
  while (line < parts.size()) {
    const std::size_t end = parts.find('\n', line);
    const std::string row = parts.substr(line, end - line);
    std::vector<std::string> fields;
    for (std::size_t at = 0, next; at <= row.size(); at = next + 1) {
      next = std::min(row.find(',', at), row.size());
      fields.push_back(row.substr(at, next - at));
    }
    EXPECT_NE(text.find(">" + fields[0] + "</text>"), std::string::npos)
        << fields[0];
    EXPECT_NE(text.find(">" + fields[4] + "</text>"), std::string::npos)
        << fields[4];
    ++checked;
    line = end + 1;
  }
  EXPECT_EQ(checked, 25);  // 15 resistors and 10 capacitors
  for (const char* opAmp : {">IC1</text>", ">IC5</text>", ">Vout</text>"}) {
    EXPECT_NE(text.find(opAmp), std::string::npos) << opAmp;
  }
}

}  // namespace
}  // namespace kelvanor::testing
