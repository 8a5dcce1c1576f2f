#include "frontends/terminal/pixel_graphics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "frontends/terminal/chafa_pixels.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

TerminalKnowledge Answered(std::vector<int> attributes) {
  TerminalKnowledge knowledge;
  knowledge.deviceAttributes = std::move(attributes);
  return knowledge;
}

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

TEST(TerminalKnowledge, LearnsFromTheAnswersAndNotFromKeys) {
  TerminalKnowledge knowledge;
  EXPECT_FALSE(knowledge.Learn(Key::Character('1')));
  EXPECT_TRUE(knowledge.Learn(DeviceAttributesReply{{63, 4}}));
  EXPECT_TRUE(knowledge.Learn(KittyGraphicsReply{true}));
  EXPECT_TRUE(knowledge.Learn(GraphicsAttributeReply{2, 0, {1000, 900}}));
  EXPECT_TRUE(knowledge.Learn(GraphicsAttributeReply{1, 0, {16}}));
  EXPECT_TRUE(knowledge.Learn(GraphicsAttributeReply{2, 3, {}}));  // failure
  EXPECT_TRUE(knowledge.Learn(TextAreaPixelsReply{800, 600}));
  EXPECT_TRUE(knowledge.Learn(CellPixelsReply{10, 20}));
  EXPECT_EQ(knowledge.deviceAttributes, (std::vector<int>{63, 4}));
  EXPECT_TRUE(knowledge.kittyGraphics);
  EXPECT_EQ(knowledge.sixelArea, (PixelSize{1000, 900}));
  EXPECT_EQ(knowledge.colourRegisters, 16);
  EXPECT_EQ(knowledge.textAreaPixels, (PixelSize{800, 600}));
  EXPECT_EQ(knowledge.cellPixels, (PixelSize{10, 20}));
}

TEST(QueryText, AsksForTheDeviceAttributesLastAndKittyOnlyWhenAsked) {
  const std::string plain = QueryText(false);
  EXPECT_TRUE(plain.ends_with("\x1b[c"));
  EXPECT_EQ(plain.find("\x1b_G"), std::string::npos);
  EXPECT_NE(plain.find("\x1b[?2;1;0S"), std::string::npos);
  const std::string withKitty = QueryText(true);
  EXPECT_LT(withKitty.find("\x1b_G"), withKitty.find("\x1b[c"));
}

TEST(LayoutPixels, ScalesByTheLargestWholeNumberOrDownToFitCentred) {
  struct Case {
    const char* name;
    TerminalSize cells;
    std::optional<PixelSize> pixels, limit;
    std::optional<PixelLayout> expected;
  };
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

TEST(FramebufferRgb, RepeatsEachPixelByTheScaleOnBlack) {
  std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight, 1);
  pixels[0] = 15;
  pixels[kGraphicsWidth * kGraphicsHeight - 1] = 14;
  const std::vector<std::uint8_t> rgb = FramebufferRgb(pixels, 2, {1284, 962});
  ASSERT_EQ(rgb.size(), 1284u * 962 * 3);
  auto at = [&rgb](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1284 + x) * 3;
    return std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 |
           rgb[i + 2];
  };
  EXPECT_EQ(at(0, 0), kVgaPalette[15]);
  EXPECT_EQ(at(1, 1), kVgaPalette[15]);
  EXPECT_EQ(at(2, 0), kVgaPalette[1]);
  EXPECT_EQ(at(1279, 959), kVgaPalette[14]);
  EXPECT_EQ(at(1278, 958), kVgaPalette[14]);
  EXPECT_EQ(at(1280, 959), 0u);  // padding
  EXPECT_EQ(at(0, 960), 0u);
}

TEST(CellOverScreenCell, FindsTheTerminalCellOfAScreenCell) {
  const PixelLayout layout{2, {1280, 960}, 2, 8, 74, 214, {6, 13}};
  EXPECT_EQ(CellOverScreenCell(layout, 1, 1), (CellPosition{2, 8}));
  // Row 30, column 62: pixels (976, 928) of the picture.
  EXPECT_EQ(CellOverScreenCell(layout, 30, 62),
            (CellPosition{2 + 71, 8 + 162}));
}

// Reads the pixels of a sixel image: each colour register's colour as RGB
// of 0 to 255 from its percentages, and each pixel's register.
struct SixelImage {
  int width = 0;
  int height = 0;
  std::map<int, std::uint32_t> colours;
  std::vector<int> registers;  // -1 where no sixel set the pixel
};

int ReadNumber(const std::string& text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
  }
  return value;
}

SixelImage DecodeSixel(const std::string& sequences) {
  SixelImage image;
  const std::size_t start = sequences.find('q');
  std::size_t at = sequences.find('"', start);
  ++at;
  ReadNumber(sequences, at);
  ++at;
  ReadNumber(sequences, at);
  ++at;
  image.width = ReadNumber(sequences, at);
  ++at;
  image.height = ReadNumber(sequences, at);
  image.registers.assign(static_cast<std::size_t>(image.width) * image.height,
                         -1);
  int colour = 0, x = 0, band = 0;
  auto put = [&](int bits, int count) {
    for (int i = 0; i < count; ++i, ++x) {
      for (int b = 0; b < 6; ++b) {
        const int y = band * 6 + b;
        if ((bits >> b & 1) && x < image.width && y < image.height) {
          image.registers[static_cast<std::size_t>(y) * image.width + x] =
              colour;
        }
      }
    }
  };
  while (at < sequences.size() && sequences[at] != '\x1b') {
    const char c = sequences[at];
    if (c == '#') {
      ++at;
      colour = ReadNumber(sequences, at);
      if (sequences[at] == ';') {
        int parts[4] = {};
        for (int& part : parts) {
          ++at;
          part = ReadNumber(sequences, at);
        }
        auto level = [](int percent) {
          return static_cast<std::uint32_t>((percent * 255 + 50) / 100);
        };
        image.colours[colour] =
            level(parts[1]) << 16 | level(parts[2]) << 8 | level(parts[3]);
      }
    } else if (c == '!') {
      ++at;
      const int count = ReadNumber(sequences, at);
      put(sequences[at++] - '?', count);
    } else if (c == '$') {
      x = 0;
      ++at;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++at;
    } else if (c >= '?' && c <= '~') {
      put(c - '?', 1);
      ++at;
    } else {
      ++at;
    }
  }
  return image;
}

// The palette colour nearest `rgb`, and how far off it is at most in one
// channel.
std::pair<int, int> NearestPaletteColour(std::uint32_t rgb) {
  int best = 0, bestOff = 256;
  for (int i = 0; i < 16; ++i) {
    int off = 0;
    for (int shift : {16, 8, 0}) {
      const int a = static_cast<int>(rgb >> shift & 0xFF);
      const int b = static_cast<int>(kVgaPalette[i] >> shift & 0xFF);
      off = std::max(off, std::abs(a - b));
    }
    if (off < bestOff) {
      best = i;
      bestOff = off;
    }
  }
  return {best, bestOff};
}

// The sixel picture of a screen of every colour holds its pixels exactly:
// each one in the colour of its palette index, as near as sixel's colour
// percentages come (within 2 of 255).
TEST(PixelEncoder, SixelPictureHoldsEveryPixelAtTheScale) {
  std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      pixels[y * kGraphicsWidth + x] =
          static_cast<std::uint8_t>((x / 3 + y / 7 + (x * y) % 5) % 16);
    }
  }
  char* environment[] = {nullptr};
  PixelEncoder encoder(PixelProtocol::kSixel, environment);
  for (int scale : {1, 2}) {
    const PixelLayout layout{scale,  {640 * scale, 480 * scale}, 0, 0, 0, 0,
                             {8, 16}};
    const SixelImage image = DecodeSixel(encoder.Encode(pixels, layout));
    ASSERT_EQ(image.width, 640 * scale);
    ASSERT_EQ(image.height, 480 * scale);
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int reg =
            image.registers[static_cast<std::size_t>(y) * image.width + x];
        const auto [index, off] =
            reg < 0 ? std::pair{-1, 256}
                    : NearestPaletteColour(image.colours.at(reg));
        if (index != pixels[(y / scale) * kGraphicsWidth + x / scale] ||
            off > 2) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

}  // namespace
}  // namespace kelvanor
