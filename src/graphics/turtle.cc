/*
 * Walks the string once from left to right, looking up each letter in a table of unit steps and
 * scaling that step by the count after it. One malformed command discards the moves read before
 * it, while an empty string gives an empty list.
 */
#include "graphics/turtle.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace kelvanor {
namespace {

struct TurtleDirection {
  char letter;
  int unitX;
  int unitY;
};

constexpr std::array<TurtleDirection, 7> kDirections = {{
    {'U', 0, -1},
    {'D', 0, 1},
    {'L', -1, 0},
    {'R', 1, 0},
    {'E', 1, -1},
    {'F', 1, 1},
    {'G', -1, 1},
}};

const TurtleDirection* DirectionOf(char letter) {
  for (const TurtleDirection& direction : kDirections) {
    if (direction.letter == letter) return &direction;
  }
  return nullptr;
}

constexpr int kLongestMove = std::numeric_limits<std::int16_t>::max();

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::vector<TurtleMove>> ParseTurtleString(
    std::string_view commands) {
  std::vector<TurtleMove> moves;
  const char* at = commands.data();
  const char* const end = at + commands.size();
  while (at != end) {
    const TurtleDirection* direction = DirectionOf(*at++);
    // The digit check also keeps out signs, since from_chars would accept the minus in "U-5".
    if (direction == nullptr || at == end || !IsDigit(*at)) {
      return std::nullopt;
    }
    int count = 0;
    const auto [next, error] = std::from_chars(at, end, count);
    // The pen is 16 bits wide; no longer move can be drawn.
    if (error != std::errc() || count > kLongestMove) return std::nullopt;
    at = next;
    // "E5" becomes {5, -5}: the unit step {1, -1} times 5.
    moves.push_back({direction->unitX * count, direction->unitY * count});
  }
  return moves;
}

}  // namespace kelvanor
