#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace kelvanor {

// A key script: every character is typed as it stands, a line break is
// Enter, and a key name in braces is that key: {Enter}, {Backspace},
// {Delete}, {Left}, {Right}, {Home}, {End}, {Esc}; {{ types a brace; a
// carriage return is no key.
//
// The script is kept as its text and read key by key as the keys are
// taken, so that it costs no more memory than its text.
class KeyScript {
 public:
  // Nothing when the script names an unknown key or leaves a brace open.
  static std::optional<KeyScript> Of(std::string text);

  // The next key; nothing once the script has run out.
  std::optional<Key> Next();

 private:
  explicit KeyScript(std::string text) : text_(std::move(text)) {}

  std::string text_;
  std::size_t position_ = 0;
};

// Every key of `script` at once, as KeyScript reads them; nothing where
// KeyScript::Of refuses it.
std::optional<std::vector<Key>> ParseKeyScript(std::string_view script);

// The keys written back in that notation on one line: characters as they
// stand, a brace as {{, and every named key in braces, Enter as {Enter}.
// ParseKeyScript reads the text back as the same keys. Keys that no script
// can type (the end of input, a stop signal, a closed window) are left out.
std::string KeyScriptText(std::span<const Key> keys);

// The key names a script can hold in braces, which --help lists.
std::vector<std::string_view> KeyScriptNames();

}  // namespace kelvanor
