#include "frontends/headless/png_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "graphics/palette.h"
#include "png_file.h"
#include "scratch_path.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

class PngTest : public ::testing::Test {
 protected:
  PngTest() {
    directory = testing::ScratchPath("kelvanor-png-");
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  ~PngTest() override { fs::remove_all(directory); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path directory;
};

// A picture is written for each new screen the console waits on, numbered
// in order and named by the screen it shows.
TEST_F(PngTest, RecorderWritesEachDifferentScreenOnce) {
  const Font8x16 font{};
  SnapshotRecorder recorder(directory, font);
  ScreenModel screen;
  recorder.Record(screen);
  recorder.Record(screen);
  screen.SetCursor(5, 5);  // the cursor is not in the picture
  recorder.Record(screen);
  screen.SetText(1, 1, {'A', 7, 1});
  recorder.Record(screen);
  screen.SetMode(ScreenMode::kGraphics);
  screen.SetPixel(0, 0, 15);
  recorder.Record(screen);
  EXPECT_EQ(Files(), (std::vector<std::string>{"001-text.png", "002-text.png",
                                               "003-graphics.png"}));
  const PngFile text = ReadPng(directory / "002-text.png");
  EXPECT_EQ(text.width, 640);
  EXPECT_EQ(text.height, 400);
  EXPECT_EQ(text.rgb[0], kVgaPalette[1]);  // the blank glyph on blue
  const PngFile graphics = ReadPng(directory / "003-graphics.png");
  EXPECT_EQ(graphics.width, 640);
  EXPECT_EQ(graphics.height, 480);
  EXPECT_EQ(graphics.rgb[0], kVgaPalette[15]);
  EXPECT_EQ(graphics.rgb[1], kVgaPalette[0]);
}

// A key script that loops through the screens meets the bound, not the
// end of the disk.
TEST_F(PngTest, RecorderEndsTheRunAtItsBound) {
  const Font8x16 font{};
  SnapshotRecorder recorder(directory, font, 2);
  ScreenModel screen;
  recorder.Record(screen);
  screen.SetText(1, 1, {'A', 7, 1});
  recorder.Record(screen);
  recorder.Record(screen);            // the same picture: not one more
  screen.SetText(1, 1, {'A', 7, 2});  // a blank font: the colour shows
  try {
    recorder.Record(screen);
    ADD_FAILURE() << "a third picture was written";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, kExitFatalError);
    EXPECT_EQ(end.message, "kelvanor: the pictures in " + directory.string() +
                               " have reached their bound of 2");
  }
  EXPECT_EQ(Files(),
            (std::vector<std::string>{"001-text.png", "002-text.png"}));
}

TEST_F(PngTest, HeadlessFrontEndShowsEveryWaitToItsObserver) {
  HeadlessFrontEnd keys;
  std::vector<int> rowsSeen;
  keys.ObserveWaits([&](const ScreenModel& screen) {
    rowsSeen.push_back(screen.cursorRow());
  });
  keys.Type("1\n");
  TextConsole console;
  console.Reset(&keys);
  EXPECT_EQ(console.ReadReply(3, 1, ">"), "1");
  EXPECT_THROW(console.ReadReply(9, 1, ">"), ProgramEnd);
  EXPECT_EQ(rowsSeen, (std::vector<int>{3, 3, 9}));
}

}  // namespace
}  // namespace kelvanor::testing
