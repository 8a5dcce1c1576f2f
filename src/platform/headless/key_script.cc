/*
 * Turns script text into a list of keys and keys back into script text, both through one table of
 * names. Parsing walks the bytes once and gives up at the first unknown name or open brace, so no
 * partial list comes back. A literal brace is doubled when written and halved when read.
 */
#include "platform/headless/key_script.h"

#include <array>
#include <utility>

namespace kelvanor {
namespace {

constexpr std::array<std::pair<std::string_view, KeyKind>, 9> kKeyNames = {{
    {"Enter", KeyKind::kEnter},
    {"Backspace", KeyKind::kBackspace},
    {"Delete", KeyKind::kDelete},
    {"Left", KeyKind::kLeft},
    {"Right", KeyKind::kRight},
    {"Home", KeyKind::kHome},
    {"End", KeyKind::kEnd},
    {"Esc", KeyKind::kEscape},
    {"F2", KeyKind::kF2},
}};

std::optional<KeyKind> KeyNamed(std::string_view name) {
  for (const auto& [keyName, kind] : kKeyNames) {
    if (keyName == name) return kind;
  }
  return std::nullopt;
}

std::optional<std::string_view> NameOf(KeyKind kind) {
  for (const auto& [keyName, namedKind] : kKeyNames) {
    if (namedKind == kind) return keyName;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<Key>> ParseKeyScript(std::string_view script) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (c == '\n') {
      keys.push_back(Key::Of(KeyKind::kEnter));
    } else if (c == '{' && i + 1 < script.size() && script[i + 1] == '{') {
      // This case must come before the one for names, or {{ would be read as the start of a name.
      keys.push_back(Key::Character('{'));
      ++i;
    } else if (c == '{') {
      const auto close = script.find('}', i);
      if (close == std::string_view::npos) return std::nullopt;
      // For {F2} with i at the opening brace, close is i + 3 and the name is the two characters
      // between.
      const auto kind = KeyNamed(script.substr(i + 1, close - i - 1));
      if (!kind) return std::nullopt;
      keys.push_back(Key::Of(*kind));
      i = close;
    } else if (c != '\r') {
      // Each byte becomes one key, so a multi-byte UTF-8 character gives several.
      keys.push_back(Key::Character(static_cast<std::uint8_t>(c)));
    }
  }
  return keys;
}

std::string KeyScriptText(std::span<const Key> keys) {
  std::string text;
  for (const Key& key : keys) {
    if (key.kind == KeyKind::kCharacter) {
      text += static_cast<char>(key.character);
      if (key.character == '{') text += '{';
    } else if (const auto name = NameOf(key.kind)) {
      text += '{';
      text += *name;
      text += '}';
    }
  }
  return text;
}

std::vector<std::string_view> KeyScriptNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, kind] : kKeyNames) names.push_back(name);
  return names;
}

}  // namespace kelvanor
