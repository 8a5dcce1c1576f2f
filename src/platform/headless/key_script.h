#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace kelvanor {

// Reads a key script: every character is typed as it stands, a line break is
// Enter, and a key name in braces is that key: {Enter}, {Backspace},
// {Delete}, {Left}, {Right}, {Home}, {End}, {Esc}; {{ types a brace.
// Returns nothing when the script names an unknown key.
std::optional<std::vector<Key>> ParseKeyScript(std::string_view script);

// The key names a script can hold in braces, which --help lists.
std::vector<std::string_view> KeyScriptNames();

}  // namespace kelvanor
