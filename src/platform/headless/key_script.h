#pragma once

#include <cstddef>
#include <optional>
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

}  // namespace kelvanor
