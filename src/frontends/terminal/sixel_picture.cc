#include "frontends/terminal/sixel_picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace kelvanor {
namespace {

constexpr int kBandRows = 6;
constexpr char kFirstSixel = '?';  // the sixel of no pixel
// A run of a sixel this long or longer is shorter written as a repeat.
constexpr int kShortestRepeat = 4;

void AppendDecimal(std::string& text, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

int Percent(std::uint32_t colour, int shift) {
  return (static_cast<int>(colour >> shift & 0xFF) * 100 + 127) / 255;
}

void AppendRegisters(std::string& text, const PictureColours& colours) {
  for (int index = 0; index < static_cast<int>(colours.size()); ++index) {
    text += '#';
    AppendDecimal(text, index);
    text += ";2";
    for (const int shift : {16, 8, 0}) {
      text += ';';
      AppendDecimal(text, Percent(colours[index], shift));
    }
  }
}

void AppendRun(std::string& text, char sixel, int count) {
  if (count >= kShortestRepeat) {
    text += '!';
    AppendDecimal(text, count);
    text += sixel;
  } else {
    text.append(static_cast<std::size_t>(count), sixel);
  }
}

// One colour's sixels of a band, `bits` holding one bit per row for each
// column; the blank columns after its last pixel are left out.
void AppendColourLine(std::string& text, std::span<const std::uint8_t> bits) {
  std::size_t end = bits.size();
  while (end > 0 && bits[end - 1] == 0) --end;
  for (std::size_t at = 0; at < end;) {
    std::size_t next = at + 1;
    while (next < end && bits[next] == bits[at]) ++next;
    AppendRun(text, static_cast<char>(kFirstSixel + bits[at]),
              static_cast<int>(next - at));
    at = next;
  }
}

}  // namespace

std::string SixelPicture(std::span<const std::uint8_t> indices, PixelSize size,
                         const PictureColours& colours) {
  // Pixel aspect 1:1 and the image's size; pixels of no sixel keep what is
  // under them, though every one is painted.
  std::string text = "\x1bP0;1;0q\"1;1;";
  AppendDecimal(text, size.width);
  text += ';';
  AppendDecimal(text, size.height);
  AppendRegisters(text, colours);
  const auto width = static_cast<std::size_t>(size.width);
  // bits[colour * width + x]: the rows of the band where column x has that
  // colour.
  std::vector<std::uint8_t> bits(colours.size() * width);
  for (int top = 0; top < size.height; top += kBandRows) {
    if (top > 0) text += '-';  // the next band
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> used{};
    for (int row = 0; row < kBandRows && top + row < size.height; ++row) {
      const std::uint8_t* line = indices.data() + (top + row) * width;
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t colour = line[x] & 15;
        bits[colour * width + x] |= static_cast<std::uint8_t>(1 << row);
        used[colour] = true;
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!used[colour]) continue;
      if (!first) text += '$';  // back to the band's first column
      first = false;
      text += '#';
      AppendDecimal(text, colour);
      AppendColourLine(text, std::span(bits).subspan(colour * width, width));
    }
  }
  return text + "\x1b\\";
}

}  // namespace kelvanor
