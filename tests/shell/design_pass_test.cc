#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogue.h"
#include "response/response_fixture.h"
#include "shell/main_loop.h"
#include "values/value_file_fixture.h"
#include "values/value_files.h"

namespace kelvanor {
namespace {

using testing::Dialogue;

// Whole passes through the main loop: menu, parameters, design, schematic,
// results panel and back to a freshly switched text screen.
class DesignPassTest : public ::testing::Test {
 protected:
  std::string PanelRow(int row) const {
    return GraphicsTextOf(dialogue.screen(), row, 3, 22);
  }
  Dialogue dialogue;
};

TEST_F(DesignPassTest, FirstOrderRunsToItsPanelAndBack) {
  dialogue.keys.Type("\n1\n1000\n5\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(GraphicsTextOf(screen, 1, 17, 49),
              "VORN - FIRST ORDER HIGH-PASS ACTIVE OP-AMP FILTER");
    EXPECT_EQ(PanelRow(19), "R1        1.8 KΩ      ");
    EXPECT_EQ(PanelRow(20), "R2        1.8 KΩ      ");
    EXPECT_EQ(PanelRow(21), "C1        .082 uf     ");
    EXPECT_EQ(PanelRow(22), "IC1       NE531N      ");
    EXPECT_EQ(PanelRow(23), "Cut Off   1 KHz       ");
    EXPECT_EQ(PanelRow(24), "Vcc/ee   +-5 to 22 Vdc");
    EXPECT_EQ(screen.cursorRow(), 30);
    EXPECT_EQ(screen.cursorColumn(), 61);
  });
  dialogue.keys.Type("\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
    EXPECT_EQ(dialogue.Text(6, 36, 9), "MAIN MENU");
    EXPECT_EQ(dialogue.Colours(24, 1, 80), "15/1*80");
  });
  dialogue.keys.Type("4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
}

TEST_F(DesignPassTest, AbandonedPassGoesStraightBackToTheMenu) {
  dialogue.keys.Type("\n3\n100\nM\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
    EXPECT_EQ(dialogue.Text(6, 36, 9), "MAIN MENU");
  });
  dialogue.keys.Type("2\n25000\n10\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(PanelRow(25), "Cut Off   25 KHz      ");
  });
  dialogue.keys.Type("\n4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
}

// A design that faults leaves the notice on the screen and the console's
// report right below it, waiting for a key.
TEST_F(DesignPassTest, AFaultIsReportedBelowTheNotice) {
  const ValueFiles missing = ValueFiles::Load("/nonexistent/kelvanor");
  dialogue.keys.Type("\n1\n1000\n5\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    for (int row = 1; row <= 11; ++row) {
      EXPECT_EQ(dialogue.Text(row, 1, 80), std::string(80, ' ')) << row;
      EXPECT_EQ(dialogue.Colours(row, 1, 80), "15/1*80") << row;
    }
    EXPECT_EQ(dialogue.Text(12, 1, 80),
              std::string(31, ' ') + "COMPUTING VALUES" + std::string(33, ' '));
    EXPECT_EQ(dialogue.Text(13, 1, 56),
              "Path not found in module KELVANOR at address 5RESARY.DAT");
    EXPECT_EQ(dialogue.Text(14, 1, 31), "Hit any key to return to system");
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
  });
  dialogue.keys.Type("x");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, missing, testing::ShippedOpAmpTable());
  }),
            kExitFatalError);
  EXPECT_EQ(dialogue.endMessage,
            "kelvanor: Path not found in module KELVANOR at address "
            "5RESARY.DAT");
  EXPECT_TRUE(dialogue.keys.scriptFinished());
}

// F2 on the results screen shows the response; any key brings the results
// screen back exactly as it was, the half-typed reply and its cursor with it.
TEST_F(DesignPassTest, F2ShowsTheResponseAndAnyKeyReturnsToTheResults) {
  const Key f2 = Key::Of(KeyKind::kF2);
  dialogue.keys.Type("\n3\n1000\n5\nab");
  dialogue.keys.Press(Key::Of(KeyKind::kLeft));
  ScreenModel results;
  dialogue.keys.Check([&](const ScreenModel& screen) { results = screen; });
  dialogue.keys.Press(f2);
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(GraphicsTextOf(screen, 1, 19, 44),
              "VORN - THIRD ORDER HIGH-PASS FILTER RESPONSE");
    EXPECT_EQ(GraphicsTextOf(screen, 23, 3, 20), "Cut off        1 KHz");
    EXPECT_NE(screen.framebuffer().pixels, results.framebuffer().pixels);
    EXPECT_FALSE(screen.cursorVisible());
  });
  dialogue.keys.Press(Key::Of(KeyKind::kEnter));
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.framebuffer().pixels, results.framebuffer().pixels);
    EXPECT_EQ(GraphicsTextOf(screen, 30, 20, 43),
              "Press <ENTER> to return to the MAIN MENU.ab");
    EXPECT_EQ(PanelRow(26), "Cut Off   1 KHz       ");
    EXPECT_EQ(screen.cursorRow(), results.cursorRow());
    EXPECT_EQ(screen.cursorColumn(), results.cursorColumn());
    EXPECT_TRUE(screen.cursorVisible());
  });
  // A second look, then the reply goes on where it was.
  dialogue.keys.Press({f2, Key::Character('x')});
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.framebuffer().pixels, results.framebuffer().pixels);
  });
  dialogue.keys.Type("c\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kText);
    EXPECT_EQ(dialogue.Text(6, 36, 9), "MAIN MENU");
  });
  dialogue.keys.Type("4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
  EXPECT_TRUE(dialogue.keys.scriptFinished());
}

// F3 on the results screen shows the best fit's parts with a marker; F2 then
// shows their response, and F3 again brings back the classic screen exactly.
TEST_F(DesignPassTest, F3ShowsTheBestFitPartsAndF3AgainTheClassicOnes) {
  const Key f2 = Key::Of(KeyKind::kF2);
  const Key f3 = Key::Of(KeyKind::kF3);
  dialogue.keys.Type("\n3\n1000\n1\nab");
  ScreenModel classic;
  dialogue.keys.Check([&](const ScreenModel& screen) { classic = screen; });
  dialogue.keys.Press(f3);
  ScreenModel bestFit;
  dialogue.keys.Check([&](const ScreenModel& screen) {
    bestFit = screen;
    EXPECT_EQ(GraphicsTextOf(screen, 28, 27, 28),
              "BEST-FIT PARTS - F3: CLASSIC");
    // 1 kHz from 27 nF: R1 = 1 / (2 pi 1 kHz 27 nF) = 5.89 kohm, in E96
    // 5.9 kohm; the pair of Q 1 2.95 and 11.8 kohm.
    EXPECT_EQ(PanelRow(17), "R1        5.9 KΩ      ");
    EXPECT_EQ(PanelRow(20), "R4        11.8 KΩ     ");
    EXPECT_EQ(PanelRow(22), "C1        .027 uf     ");
    EXPECT_EQ(GraphicsTextOf(screen, 30, 20, 43),
              "Press <ENTER> to return to the MAIN MENU.ab");
    EXPECT_TRUE(screen.cursorVisible());
  });
  dialogue.keys.Press(f2);
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(GraphicsTextOf(screen, 25, 3, 30),
              "-3 dB chosen   999.1 Hz -0.09 ");
  });
  dialogue.keys.Press(Key::Of(KeyKind::kEnter));
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.framebuffer().pixels, bestFit.framebuffer().pixels);
  });
  dialogue.keys.Press(f3);
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.framebuffer().pixels, classic.framebuffer().pixels);
    EXPECT_EQ(screen.cursorColumn(), classic.cursorColumn());
  });
  dialogue.keys.Press(f2);
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(GraphicsTextOf(screen, 25, 3, 12), "-3 dB chosen");
    EXPECT_EQ(GraphicsTextOf(screen, 25, 18, 10), "1.115 KHz ");
    // The classic parts miss the cutoff by more than their 1 %.
    EXPECT_EQ(GraphicsTextOf(screen, 27, 3, 76),
              "The chosen parts miss the cutoff by +11.55 %; --fit best lands "
              "at -0.09 %   ");
  });
  dialogue.keys.Type(" \n4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
  EXPECT_TRUE(dialogue.keys.scriptFinished());
}

// Everywhere but the results screen F2 types nothing and shows nothing: the
// pass goes as if it had not been pressed.
TEST_F(DesignPassTest, F2ElsewhereTypesNothing) {
  const Key f2 = Key::Of(KeyKind::kF2);
  dialogue.keys.Press(f2);
  dialogue.keys.Type("\n");
  dialogue.keys.Press(f2);
  dialogue.keys.Type("1");
  dialogue.keys.Press(f2);
  dialogue.keys.Type("\n10");
  dialogue.keys.Press(f2);
  dialogue.keys.Type("00\n");
  dialogue.keys.Press(f2);
  dialogue.keys.Type("5\n");
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(PanelRow(19), "R1        1.8 KΩ      ");
    EXPECT_EQ(PanelRow(23), "Cut Off   1 KHz       ");
  });
  dialogue.keys.Type("\n4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, testing::ShippedValueFiles(),
               testing::ShippedOpAmpTable());
  }),
            kExitQuit);
  EXPECT_TRUE(dialogue.keys.scriptFinished());
}

// The shipped capacitor file with the values either side of `targetFarads`
// made 0 and 1e300, so that a design picks a capacitor of 0 F (the upper
// neighbour, beyond single precision, loses).
void WriteZeroBelow(const std::filesystem::path& directory,
                    double targetFarads) {
  for (const auto* name : {"1RESARY.DAT", "5RESARY.DAT", "10RESARY.DAT"}) {
    std::filesystem::copy_file(testing::ShippedDataDirectory() / name,
                               directory / name);
  }
  std::ifstream in(testing::ShippedDataDirectory() / "CAPTRARY.DAT",
                   std::ios::binary);
  std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
  const auto valueAt = [&](std::size_t record) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[record * 12 + i];
    return std::bit_cast<double>(bits);
  };
  std::size_t upper = 1;
  while (valueAt(upper) <= targetFarads) ++upper;
  const auto zero = testing::RecordBytes({0, 1e300}, 12);
  std::copy(zero.begin(), zero.end(), bytes.begin() + (upper - 1) * 12);
  testing::WriteBytes(directory / "CAPTRARY.DAT", bytes);
}

// A damaged file that gives a part of 0 F: the results show it as the file
// gave it, and the response screen says that it cannot be computed and why.
TEST_F(DesignPassTest, F2OnAPartOfZeroSaysTheResponseCannotBeComputed) {
  testing::ScratchDirectory scratch;
  WriteZeroBelow(scratch.path(), 9.0857e-8);
  const ValueFiles damaged = ValueFiles::Load(scratch.path());
  dialogue.keys.Type("\n1\n1000\n5\n");
  dialogue.keys.Check([&](const ScreenModel&) {
    EXPECT_EQ(PanelRow(21), "C1        0 pf        ");
  });
  dialogue.keys.Press(Key::Of(KeyKind::kF2));
  dialogue.keys.Check([&](const ScreenModel& screen) {
    EXPECT_EQ(screen.mode(), ScreenMode::kGraphics);
    EXPECT_EQ(GraphicsTextOf(screen, 10, 30, 31),
              "THE RESPONSE CANNOT BE COMPUTED");
    EXPECT_EQ(GraphicsTextOf(screen, 12, 37, 16), "Chosen C1 is 0 F");
  });
  dialogue.keys.Type(" \n4\n");
  EXPECT_EQ(dialogue.Run([&] {
    RunProgram(dialogue.console, damaged, testing::ShippedOpAmpTable());
  }),
            kExitQuit);
  EXPECT_TRUE(dialogue.keys.scriptFinished());
}

}  // namespace
}  // namespace kelvanor
