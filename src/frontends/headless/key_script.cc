/*
 * Translates between key script text and keys, in both directions, with one table of names. A
 * single reader takes one key at a position and moves past it. A script is run through that reader
 * once to validate it, then again from the start as its keys are handed out, so a bad name is
 * found before any key is typed.
 */
#include "frontends/headless/key_script.h"

#include <array>
#include <utility>

namespace kelvanor {
namespace {

// Each name and each kind appears once, so reading and writing undo each other. A new entry is
// read, written and listed without further changes.
constexpr std::array<std::pair<std::string_view, KeyKind>, 10> kKeyNames = {{
    {"Enter", KeyKind::kEnter},
    {"Backspace", KeyKind::kBackspace},
    {"Delete", KeyKind::kDelete},
    {"Left", KeyKind::kLeft},
    {"Right", KeyKind::kRight},
    {"Home", KeyKind::kHome},
    {"End", KeyKind::kEnd},
    {"Esc", KeyKind::kEscape},
    {"F2", KeyKind::kF2},
    {"F3", KeyKind::kF3},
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

// kUnknownName also stands for a brace that is never closed.
enum class ReadResult { kKey, kEnd, kUnknownName };

// Reads the key at `position` into `key` and moves `position` past it.
ReadResult ReadKeyAt(std::string_view script, std::size_t& position, Key& key) {
  while (position < script.size() && script[position] == '\r') ++position;
  // Tested after carriage returns are skipped, so text ending in one ends here instead of being
  // indexed past its end.
  if (position >= script.size()) return ReadResult::kEnd;
  const char c = script[position];
  if (c == '\n') {
    key = Key::Of(KeyKind::kEnter);
    ++position;
  } else if (c == '{' && position + 1 < script.size() &&
             script[position + 1] == '{') {
    // This case must come before the named keys, or "{{F2}" would be looked up as the name "{F2"
    // and refused.
    key = Key::Character('{');
    position += 2;
  } else if (c == '{') {
    // For "{F2}" at position 0, close is 3, the name is the 2 characters from 1, and reading goes
    // on at 4. An empty "{}" matches no name and is refused.
    const auto close = script.find('}', position);
    if (close == std::string_view::npos) return ReadResult::kUnknownName;
    const auto kind =
        KeyNamed(script.substr(position + 1, close - position - 1));
    if (!kind) return ReadResult::kUnknownName;
    key = Key::Of(*kind);
    position = close + 1;
  } else {
    key = Key::Character(static_cast<std::uint8_t>(c));
    ++position;
  }
  return ReadResult::kKey;
}

}  // namespace

std::optional<KeyScript> KeyScript::Of(std::string text) {
  std::size_t position = 0;
  Key key;
  for (;;) {
    switch (ReadKeyAt(text, position, key)) {
      case ReadResult::kKey:
        continue;
      case ReadResult::kEnd:
        // The text is moved only now, as the reader was still viewing it; the new script starts at
        // its own position 0.
        return KeyScript(std::move(text));
      case ReadResult::kUnknownName:
        return std::nullopt;
    }
  }
}

std::optional<Key> KeyScript::Next() {
  Key key;
  // Of() has already walked these same positions without meeting a bad name, so in practice
  // nothing here means the end.
  if (ReadKeyAt(text_, position_, key) != ReadResult::kKey) return std::nullopt;
  return key;
}

std::optional<std::vector<Key>> ParseKeyScript(std::string_view script) {
  auto keyScript = KeyScript::Of(std::string(script));
  if (!keyScript) return std::nullopt;
  std::vector<Key> keys;
  while (const auto key = keyScript->Next()) keys.push_back(*key);
  return keys;
}

std::string KeyScriptText(std::span<const Key> keys) {
  std::string text;
  for (const Key& key : keys) {
    if (key.kind == KeyKind::kCharacter) {
      text += static_cast<char>(key.character);
      // Only the opening brace is doubled; a lone closing brace reads back as itself.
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
  // The views point into string literals, so they stay valid for the whole run.
  std::vector<std::string_view> names;
  for (const auto& [name, kind] : kKeyNames) names.push_back(name);
  return names;
}

}  // namespace kelvanor
