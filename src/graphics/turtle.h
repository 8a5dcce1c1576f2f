#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace kelvanor {

// The pen displacement of one turtle command, in pixels.
struct TurtleMove {
  int dx = 0;
  int dy = 0;
  bool operator==(const TurtleMove&) const = default;
};

// Reads a turtle command string: commands of an upper-case letter and a
// decimal count, U D L R up, down, left, right, E F G up-right, down-right,
// down-left, each by `count` pixels on every axis it moves along. Nothing
// when the string holds anything else.
std::optional<std::vector<TurtleMove>> ParseTurtleString(
    std::string_view commands);

}  // namespace kelvanor
