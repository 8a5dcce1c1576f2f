// The pictures of the graphics screen as the terminal front end sends them:
// sixel and kitty images read back pixel by pixel, and what is sent again.
#include "frontends/terminal/picture_pixels.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "frontends/terminal/kitty_picture.h"
#include "frontends/terminal/sixel_picture.h"
#include "frontends/terminal/terminal_pixels.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

// A framebuffer of every colour in stripes, dots and blocks.
std::vector<std::uint8_t> EveryColour() {
  std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      pixels[y * kGraphicsWidth + x] =
          static_cast<std::uint8_t>((x / 3 + y / 7 + (x * y) % 5) % 16);
    }
  }
  return pixels;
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

// Each pixel of the sixel picture is in the colour of its palette index as
// near as sixel's whole percents come (within 1.3 of 255, so within 1), from
// exactly 16 registers.
TEST(SixelPicture, HoldsEveryPixelInTheSixteenColoursAtTheScale) {
  const std::vector<std::uint8_t> pixels = EveryColour();
  const PictureColours colours = PictureColoursOf(true);
  for (int scale : {1, 2}) {
    const PixelSize size{640 * scale, 480 * scale};
    const SixelImage image =
        DecodeSixel(SixelPicture(ScaledIndices(pixels, size), size, colours));
    ASSERT_EQ(image.width, size.width);
    ASSERT_EQ(image.height, size.height);
    EXPECT_EQ(image.colours.size(), 16u);
    for (const auto& [reg, rgb] : image.colours) {
      const auto [index, off] = NearestPaletteColour(rgb);
      EXPECT_EQ(index, reg) << "register " << reg;
      EXPECT_LE(off, 1) << "register " << reg;
    }
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int reg =
            image.registers[static_cast<std::size_t>(y) * image.width + x];
        wrong += reg != pixels[(y / scale) * kGraphicsWidth + x / scale];
      }
    }
    EXPECT_EQ(wrong, 0) << "scale " << scale;
  }
}

TEST(PictureColoursOf, WithoutColoursEachColourIsTheGreyOfItsLuminance) {
  const PictureColours greys = PictureColoursOf(false);
  EXPECT_EQ(greys[kBlack], 0x000000u);
  EXPECT_EQ(greys[kWhite], 0xFFFFFFu);
  EXPECT_EQ(greys[kLightCyan], 0xCCCCCCu);  // .59 * FF + .11 * FF + .30 * 55
  for (const std::uint32_t grey : greys) {
    EXPECT_EQ(grey >> 16 & 0xFF, grey & 0xFF);
    EXPECT_EQ(grey >> 8 & 0xFF, grey & 0xFF);
  }
  EXPECT_EQ(PictureColoursOf(true), kVgaPalette);
}

// Scaled down, a line one pixel wide stays whole in its colour, whichever
// pixels of the framebuffer the picture's pixels fall on.
TEST(ScaledIndices, KeepsLinesOnePixelWideWhenScaledDown) {
  std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight, kBlue);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    pixels[y * kGraphicsWidth + 301] = kYellow;  // a vertical line
  }
  for (int x = 0; x < kGraphicsWidth; ++x) {
    pixels[97 * kGraphicsWidth + x] = kWhite;  // a horizontal one
  }
  const PixelSize size{424, 318};
  const std::vector<std::uint8_t> scaled = ScaledIndices(pixels, size);
  ASSERT_EQ(scaled.size(), 424u * 318);
  int vertical = 0, horizontal = 0, blue = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const std::uint8_t index = scaled[y * size.width + x];
      vertical += index == kYellow;
      horizontal += index == kWhite;
      blue += index == kBlue;
    }
  }
  EXPECT_EQ(vertical, size.height - 1);  // but where the lines cross
  EXPECT_EQ(horizontal, size.width);
  EXPECT_EQ(blue, size.width * size.height - vertical - horizontal);
}

struct KittyCommand {
  std::map<std::string, std::string> keys;
  std::string payload;
};

// The commands of a kitty graphics sequence: their keys and payloads.
std::vector<KittyCommand> KittyCommands(const std::string& sequences) {
  std::vector<KittyCommand> commands;
  for (std::size_t at = sequences.find("\x1b_G"); at != std::string::npos;
       at = sequences.find("\x1b_G", at)) {
    const std::size_t end = sequences.find("\x1b\\", at);
    const std::string body = sequences.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    KittyCommand command;
    std::string controls = body.substr(0, semicolon);
    command.payload =
        semicolon == std::string::npos ? "" : body.substr(semicolon + 1);
    for (std::size_t from = 0; from < controls.size();) {
      std::size_t comma = controls.find(',', from);
      if (comma == std::string::npos) comma = controls.size();
      const std::string pair = controls.substr(from, comma - from);
      command.keys[pair.substr(0, pair.find('='))] =
          pair.substr(pair.find('=') + 1);
      from = comma + 1;
    }
    commands.push_back(command);
    at = end;
  }
  return commands;
}

// The kitty picture is the RGB of the pixels, compressed, in chunks the
// protocol allows; the schematic-like screen compresses to a small part of
// its size.
TEST(KittyPicture, SendsThePixelsCompressedInChunks) {
  std::vector<std::uint8_t> pixels(kGraphicsWidth * kGraphicsHeight, kBlue);
  for (int x = 0; x < kGraphicsWidth; ++x) {
    pixels[200 * kGraphicsWidth + x] = kLightCyan;
  }
  const PixelSize size{1280, 960};
  const std::vector<std::uint8_t> indices = ScaledIndices(pixels, size);
  const std::string sequences =
      KittyPicture(indices, size, PictureColoursOf(true), 7);
  const std::vector<KittyCommand> commands = KittyCommands(sequences);
  ASSERT_FALSE(commands.empty());
  const auto& first = commands.front().keys;
  EXPECT_EQ(first.at("a"), "T");
  EXPECT_EQ(first.at("f"), "24");
  EXPECT_EQ(first.at("o"), "z");
  EXPECT_EQ(first.at("s"), "1280");
  EXPECT_EQ(first.at("v"), "960");
  EXPECT_EQ(first.at("i"), "7");
  std::string base64;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    EXPECT_LE(commands[i].payload.size(), 4096u);
    EXPECT_EQ(commands[i].keys.at("m"), i + 1 == commands.size() ? "0" : "1");
    base64 += commands[i].payload;
  }
  gsize compressedSize = 0;
  guchar* compressed = g_base64_decode(base64.c_str(), &compressedSize);
  std::vector<std::uint8_t> rgb(indices.size() * 3);
  uLongf rgbSize = rgb.size();
  EXPECT_EQ(uncompress(rgb.data(), &rgbSize, compressed, compressedSize), Z_OK);
  g_free(compressed);
  EXPECT_EQ(rgbSize, rgb.size());
  EXPECT_LT(sequences.size(), rgb.size() / 50);
  int wrong = 0;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const std::uint32_t colour = kVgaPalette[indices[i]];
    wrong += rgb[i * 3] != (colour >> 16 & 0xFF) ||
             rgb[i * 3 + 1] != (colour >> 8 & 0xFF) ||
             rgb[i * 3 + 2] != (colour & 0xFF);
  }
  EXPECT_EQ(wrong, 0);
}

// A picture is sent when it changes and only then; a kitty picture taken
// off for text is placed again without its pixels, a sixel one is sent
// whole, since the terminal keeps none.
TEST(TerminalPixels, SendsAPictureAgainOnlyWhenItChanged) {
  char* environment[] = {nullptr};
  const PixelLayout layout{1, {640, 480}, 2, 3, 30, 80, {8, 16}};
  for (const bool kitty : {false, true}) {
    TerminalPixels pixels(TerminalGraphics::kAuto, environment, true);
    pixels.Learn(DeviceAttributesReply{{62, 4}});
    if (kitty) pixels.Learn(KittyGraphicsReply{true});
    std::vector<std::uint8_t> framebuffer = EveryColour();
    const std::string first = pixels.Picture(framebuffer, layout);
    EXPECT_TRUE(first.starts_with("\x1b[3;4H"));
    EXPECT_NE(first.find(kitty ? "\x1b_Ga=T" : "\x1bP"), std::string::npos);
    EXPECT_EQ(pixels.Picture(framebuffer, layout), "") << kitty;
    framebuffer[1000] ^= 1;
    const std::string changed = pixels.Picture(framebuffer, layout);
    EXPECT_GT(changed.size(), 1000u) << kitty;
    EXPECT_EQ(pixels.Removal(), kitty ? "\x1b_Ga=d\x1b\\" : "");
    const std::string again = pixels.Picture(framebuffer, layout);
    if (kitty) {
      EXPECT_EQ(again, "\x1b[3;4H" + KittyPlacement(31));
    } else {
      EXPECT_EQ(again, changed);
    }
  }
}

}  // namespace
}  // namespace kelvanor
