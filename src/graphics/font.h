#pragma once

#include <array>
#include <cstdint>

namespace kelvanor {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

// An 8 x 16 font indexed by code-page-437 byte: 16 rows of 8 pixels, the
// leftmost pixel in the most significant bit.
struct Font8x16 {
  std::array<std::array<std::uint8_t, kGlyphHeight>, 256> glyphs{};
};

}  // namespace kelvanor
