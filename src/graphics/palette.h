#pragma once

#include <array>
#include <cstdint>

namespace kelvanor {

// The colours of the PC palette by their names.
enum PcColour : std::uint8_t {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

// The 16-colour PC (VGA) palette as 0xRRGGBB, indexed by colour number.
inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The text screen shows a background of 8 to 15 as the colour 8 lower.
inline constexpr std::uint8_t ShownTextBackground(std::uint8_t background) {
  return background & 7;
}

}  // namespace kelvanor
