#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor {

// The program's one UTF-8 codec, for every text that crosses its edges: the
// terminal's input and output, the window's text input, the console font's
// Unicode table and the text dumps. It is strict in both directions: an
// overlong form (C1 81 for "A"), a surrogate (U+D800 to U+DFFF) or a value
// above U+10FFFF is never decoded and never encoded.

enum class Utf8Status {
  kCharacter,   // a whole, valid character
  kInvalid,     // the first byte starts no valid character
  kIncomplete,  // the bytes end inside a character that may still be valid
};

struct Utf8Step {
  Utf8Status status = Utf8Status::kIncomplete;
  char32_t character = 0;  // kCharacter: the character decoded
  // kCharacter: the bytes it took; kInvalid: 1, the byte to drop before
  // decoding again, so that a valid character right after a broken one is
  // never lost; kIncomplete: 0.
  std::size_t length = 0;
  bool operator==(const Utf8Step&) const = default;
};

// Decodes the character at the start of `bytes`. Empty `bytes` are
// kIncomplete.
Utf8Step DecodeUtf8(std::string_view bytes);
Utf8Step DecodeUtf8(std::span<const std::uint8_t> bytes);

// Appends the UTF-8 form of `character` to `out`. Returns false, leaving
// `out` as it was, for a surrogate or a value above U+10FFFF.
bool AppendUtf8(char32_t character, std::string& out);

// The UTF-8 form of `character`; that of U+FFFD, the replacement character,
// for a value that AppendUtf8 refuses.
std::string Utf8Of(char32_t character);

}  // namespace kelvanor
