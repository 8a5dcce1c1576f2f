#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "frontends/terminal/cell_look.h"
#include "frontends/terminal/terminal_input.h"

namespace kelvanor {

// How one character of the screen reaches the terminal: as itself, through
// the terminal's line-drawing set (ncurses' ACS, named by its VT100 letter,
// "q" for a horizontal line), or as plain ASCII.
struct ShownGlyph {
  enum class Kind { kCharacter, kLineDrawing, kAscii };
  Kind kind = Kind::kCharacter;
  char32_t character = U' ';  // kCharacter: the character; kAscii: its ASCII
  char lineDrawing = 0;       // kLineDrawing: the VT100 letter
  bool operator==(const ShownGlyph&) const = default;
};

// A cell as it reaches the terminal: its glyph in the cell's colours.
struct ShownCell {
  ShownGlyph glyph;
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const ShownCell&) const = default;
};

// What the terminal's character set can show, and how its bytes read.
class TerminalCharset {
 public:
  // UTF-8 shows every character as itself.
  static TerminalCharset Utf8();
  // The character set of that name as iconv knows it (nl_langinfo's names:
  // "ISO-8859-1", "KOI8-R", "ANSI_X3.4-1968" for the C locale). A character
  // shows as itself only where iconv converts it to bytes none of which is
  // a control: in particular never a byte from 0x80 to 0x9F, which a
  // terminal of an eight-bit set takes for a C1 control. Fails over to
  // plain ASCII for a name iconv does not know.
  static TerminalCharset Named(const std::string& codeset);
  // That of the locale's character type (LC_CTYPE), which must be set.
  static TerminalCharset OfLocale();

  bool utf8() const { return utf8_; }

  // Each cell of a row in the form the terminal can show: the character;
  // else, for box lines, blocks and a few symbols, the line-drawing set;
  // else ASCII: a letter without its accent, braille dots as the ASCII
  // character nearest their pattern, the ohm sign as "ohm" over the blanks
  // after it (as much of it as they leave room for), and "?" for the rest.
  std::vector<ShownCell> ShowRow(std::span<const CellLook> cells) const;

  // How the keyboard's bytes form characters in this set.
  const InputCharset& input() const { return input_; }

 private:
  ShownGlyph Show(char32_t character) const;

  bool utf8_ = true;
  std::unordered_set<char32_t> shownAsThemselves_;  // when not UTF-8
  InputCharset input_;
};

// The ASCII character whose shape is nearest the dots of a braille
// character (U+2800 to U+28FF): "-" for a row of dots, "|" for a column,
// "/" and "\" for slopes, " " only for no dots at all.
char AsciiOfBraille(char32_t braille);

}  // namespace kelvanor
