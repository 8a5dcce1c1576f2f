#pragma once

#include <optional>
#include <span>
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

// The keys written back in that notation on one line: characters as they
// stand, a brace as {{, and every named key in braces, Enter as {Enter}.
// ParseKeyScript reads the text back as the same keys. Keys that no script
// can type (the end of input, a stop signal, a closed window) are left out.
std::string KeyScriptText(std::span<const Key> keys);

// The key names a script can hold in braces, which --help lists.
std::vector<std::string_view> KeyScriptNames();

}  // namespace kelvanor
