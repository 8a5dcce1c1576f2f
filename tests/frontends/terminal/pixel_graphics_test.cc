/*
 * Checks how the terminal front end decides whether to send pixels, what it asks the terminal and
 * where the picture goes. Answers gather in a TerminalKnowledge, from which ChoosePixelProtocol
 * picks kitty, sixel or neither and TextAreaPixels works out a size. LayoutPixels turns such a
 * size into the PixelLayout that CellOverScreenCell reads. Each step is tested on values written
 * out by hand, so no terminal is needed.
 */
#include "frontends/terminal/pixel_graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen_model.h"

namespace kelvanor {
namespace {

// Setting deviceAttributes is what tells a terminal that answered from a silent one; the silent
// cases below leave it unset.
TerminalKnowledge Answered(std::vector<int> attributes) {
  TerminalKnowledge knowledge;
  knowledge.deviceAttributes = std::move(attributes);
  return knowledge;
}

// An explicit choice comes first: symbols give no protocol even where kitty answered, and pixels
// fall back to sixel when nothing is known. With kAuto the terminal's answer beats the library's
// guess, which counts only when no attributes came and no multiplexer stands in between.
TEST(ChoosePixelProtocol, TakesWhatTheTerminalSaysItHas) {
  struct Case {
    const char* name;
    TerminalGraphics choice;
    TerminalKnowledge knowledge;
    PixelProtocol expected;
  };
  TerminalKnowledge kitty = Answered({62, 22});
  kitty.kittyGraphics = true;
  TerminalKnowledge sixelWithoutLibrary = Answered({63, 1, 2, 4, 6});
  TerminalKnowledge xtermWithoutSixel = Answered({64, 1, 2, 6, 9});
  xtermWithoutSixel.libraryKnowsSixel = true;  // the library's guess loses
  TerminalKnowledge silentFoot;
  silentFoot.libraryKnowsSixel = true;
  TerminalKnowledge tmux = Answered({1, 2});
  tmux.insideMultiplexer = true;
  tmux.libraryKnowsKitty = true;  // KITTY_WINDOW_ID leaks into tmux
  TerminalKnowledge silentTmux;
  silentTmux.insideMultiplexer = true;
  silentTmux.libraryKnowsSixel = true;
  TerminalKnowledge tmuxWithSixel = Answered({62, 4, 22});
  tmuxWithSixel.insideMultiplexer = true;
  const Case cases[] = {
      {"kitty answers OK", TerminalGraphics::kAuto, kitty,
       PixelProtocol::kKitty},
      {"sixel in the attributes", TerminalGraphics::kAuto, sixelWithoutLibrary,
       PixelProtocol::kSixel},
      {"no sixel in the attributes", TerminalGraphics::kAuto, xtermWithoutSixel,
       PixelProtocol::kNone},
      {"no answer, the library knows sixel", TerminalGraphics::kAuto,
       silentFoot, PixelProtocol::kSixel},
      {"tmux without sixel", TerminalGraphics::kAuto, tmux,
       PixelProtocol::kNone},
      {"tmux that does not answer", TerminalGraphics::kAuto, silentTmux,
       PixelProtocol::kNone},
      {"tmux passing sixel through", TerminalGraphics::kAuto, tmuxWithSixel,
       PixelProtocol::kSixel},
      {"symbols asked for", TerminalGraphics::kSymbols, kitty,
       PixelProtocol::kNone},
      {"pixels asked for, the library knows sixel", TerminalGraphics::kPixels,
       xtermWithoutSixel, PixelProtocol::kSixel},
      {"pixels asked for in tmux, the library knows kitty",
       TerminalGraphics::kPixels, tmux, PixelProtocol::kKitty},
      {"pixels asked for, nothing known", TerminalGraphics::kPixels,
       Answered({1, 2}), PixelProtocol::kSixel},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePixelProtocol(c.choice, c.knowledge), c.expected) << c.name;
  }
}

// Learn returns whether the event was an answer, not whether it brought anything new: the failed
// reply gives true but must leave the 1000 x 900 learnt before it.
TEST(TerminalKnowledge, LearnsFromTheAnswersAndNotFromKeys) {
  TerminalKnowledge knowledge;
  EXPECT_FALSE(knowledge.Learn(Key::Character('1')));
  EXPECT_TRUE(knowledge.Learn(DeviceAttributesReply{{63, 4}}));
  EXPECT_TRUE(knowledge.Learn(KittyGraphicsReply{true}));
  EXPECT_TRUE(knowledge.Learn(GraphicsAttributeReply{2, 0, {1000, 900}}));
  EXPECT_TRUE(knowledge.Learn(GraphicsAttributeReply{2, 3, {}}));  // failure
  EXPECT_TRUE(knowledge.Learn(TextAreaPixelsReply{800, 600}));
  EXPECT_TRUE(knowledge.Learn(CellPixelsReply{10, 20}));
  EXPECT_EQ(knowledge.deviceAttributes, (std::vector<int>{63, 4}));
  EXPECT_TRUE(knowledge.kittyGraphics);
  EXPECT_EQ(knowledge.sixelArea, (PixelSize{1000, 900}));
  EXPECT_EQ(knowledge.textAreaPixels, (PixelSize{800, 600}));
  EXPECT_EQ(knowledge.cellPixels, (PixelSize{10, 20}));
}

// Terminals answer queries in the order sent, so the reply to the last one shows that the earlier
// ones have had their turn.
TEST(QueryText, AsksForTheDeviceAttributesLastAndKittyOnlyWhenAsked) {
  const std::string plain = QueryText(false);
  EXPECT_TRUE(plain.ends_with("\x1b[c"));
  EXPECT_EQ(plain.find("\x1b_G"), std::string::npos);
  EXPECT_NE(plain.find("\x1b[?2;4;0S"), std::string::npos)
      << "the largest sixel area, not the current one";
  EXPECT_TRUE(plain.starts_with(ResizeQueryText()));
  const std::string withKitty = QueryText(true);
  EXPECT_LT(withKitty.find("\x1b_G"), withKitty.find("\x1b[c"));
}

// A cell is 1380 / 230 by 1040 / 80, so 6 x 13 pixels. At scale 2 the picture takes 960 / 13,
// rounded up to 74 rows, and 1280 / 6, up to 214 columns. Centring over the 79 rows above the last
// leaves (79 - 74) / 2 = 2 rows above it.
TEST(LayoutPixels, ScalesByTheLargestWholeNumberOrDownToFitCentred) {
  struct Case {
    const char* name;
    TerminalSize cells;
    std::optional<PixelSize> pixels, limit;
    std::optional<PixelLayout> expected;
  };
  // When scaled down, 23 usable rows of 13 pixels give 299, cut to 294 for 49 bands of 6. At 4:3
  // that is 392 wide, and scale 0 marks it.
  const Case cases[] = {
      // xterm of 230 x 80 cells of 6 x 13 pixels, with and without its
      // default sixel limit of 1000 x 1000.
      {"scale 2",
       {230, 80},
       PixelSize{1380, 1040},
       std::nullopt,
       PixelLayout{2, {1280, 960}, 2, 8, 74, 214, {6, 13}}},
      {"limited to scale 1",
       {230, 80},
       PixelSize{1380, 1040},
       PixelSize{1000, 1000},
       PixelLayout{1, {640, 480}, 21, 61, 37, 107, {6, 13}}},
      // The last row stays free: 80 x 25 cells of 8 x 20 need 24 rows.
      {"exactly scale 1 above the last row",
       {80, 25},
       PixelSize{640, 500},
       std::nullopt,
       PixelLayout{1, {640, 480}, 0, 0, 24, 80, {8, 20}}},
      {"down to fit, 4:3, whole sixel bands",
       {80, 24},
       PixelSize{480, 312},
       std::nullopt,
       PixelLayout{0, {392, 294}, 0, 7, 23, 66, {6, 13}}},
      {"pixel size unknown",
       {80, 24},
       std::nullopt,
       std::nullopt,
       std::nullopt},
      {"no pixels reported",
       {80, 24},
       PixelSize{0, 0},
       std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutPixels(c.cells, c.pixels, c.limit), c.expected) << c.name;
  }
}

// A system report of 0 x 0 counts as none. The terminal's text area then goes before its cell size
// times the cells, here 80 * 9 by 24 * 18.
TEST(TextAreaPixels, PrefersTheSystemsReportThenTheAnswers) {
  TerminalKnowledge knowledge;
  EXPECT_EQ(TextAreaPixels({80, 24}, {484, 316}, knowledge),
            (PixelSize{484, 316}));
  EXPECT_EQ(TextAreaPixels({80, 24}, {0, 0}, knowledge), std::nullopt);
  knowledge.cellPixels = PixelSize{9, 18};
  EXPECT_EQ(TextAreaPixels({80, 24}, {0, 0}, knowledge), (PixelSize{720, 432}));
  knowledge.textAreaPixels = PixelSize{800, 450};
  EXPECT_EQ(TextAreaPixels({80, 24}, {0, 0}, knowledge), (PixelSize{800, 450}));
}

// Screen cells count from 1, terminal cells from 0. Row 30 starts at pixel 29 * 16 * 2 = 928, and
// 928 / 13 rounds down to 71 rows below the picture's top.
TEST(CellOverScreenCell, FindsTheTerminalCellOfAScreenCell) {
  const PixelLayout layout{2, {1280, 960}, 2, 8, 74, 214, {6, 13}};
  EXPECT_EQ(CellOverScreenCell(layout, 1, 1), (CellPosition{2, 8}));
  // Row 30, column 62: pixels (976, 928) of the picture.
  EXPECT_EQ(CellOverScreenCell(layout, 30, 62),
            (CellPosition{2 + 71, 8 + 162}));
}

}  // namespace
}  // namespace kelvanor
