#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvanor {

// The reply formed from a typed line by the console's reading rules, or
// nothing when the line breaks them (it must then be typed again).
std::optional<std::string> FormReply(std::string_view typedLine);

// True for a reply that is empty or one number with only blanks after it.
bool IsNumberReply(std::string_view reply);

}  // namespace kelvanor
