/*
 * Checks what a terminal is sent for the characters of the screen when it uses a given character
 * set, and how that set's keyboard bytes are read. Most tests build a row of cells, pass it
 * through ShowRow and compare the resulting glyphs: the character itself, a letter of the
 * line-drawing set, or an ASCII substitute. A second check converts the characters sent as
 * themselves with iconv and looks at the real bytes. The braille tests call AsciiOfBraille
 * directly, the function behind one of those substitutes.
 */
#include "frontends/terminal/terminal_charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "charset/cp437.h"

namespace kelvanor {
namespace {

using Kind = ShownGlyph::Kind;

ShownGlyph Itself(char32_t character) {
  return {Kind::kCharacter, character, 0};
}
// The letter travels in its own field and the character is a blank, so a comparison fails if the
// original character is left in the glyph.
ShownGlyph Line(char letter) { return {Kind::kLineDrawing, U' ', letter}; }
ShownGlyph Ascii(char character) {
  return {Kind::kAscii, static_cast<char32_t>(character), 0};
}

// The glyphs of a row of cells in white on blue.
std::vector<ShownGlyph> Glyphs(const TerminalCharset& charset,
                               std::u32string_view characters) {
  std::vector<CellLook> cells;
  for (const char32_t c : characters) cells.push_back({c, 15, 1});
  std::vector<ShownGlyph> glyphs;
  for (const ShownCell& cell : charset.ShowRow(cells)) {
    glyphs.push_back(cell.glyph);
  }
  return glyphs;
}

// A row of one cell leaves nothing after the character to write over, so the ohm sign yields just
// its first letter here.
ShownGlyph GlyphOf(const TerminalCharset& charset, char32_t character) {
  return Glyphs(charset, std::u32string(1, character))[0];
}

struct GlyphCase {
  const char* charset;
  char32_t character;
  ShownGlyph expected;
};

TEST(TerminalCharset, ShowsEachCharacterAsTheCharacterSetAllows) {
  // The rows show an order of preference. In ISO-8859-1 é stays itself while ═, which that set
  // lacks, becomes line-drawing q; in ASCII é falls to 'e', and ☺, which has no likeness, to '?'.
  // The unknown set name gives the same results as ASCII.
  const GlyphCase cases[] = {
      {"UTF-8", U'═', Itself(U'═')},
      {"UTF-8", U'Ω', Itself(U'Ω')},
      {"UTF-8", U'⠉', Itself(U'⠉')},
      {"ANSI_X3.4-1968", U'A', Itself(U'A')},
      {"ANSI_X3.4-1968", U'═', Line('q')},
      {"ANSI_X3.4-1968", U'║', Line('x')},
      {"ANSI_X3.4-1968", U'╔', Line('l')},
      {"ANSI_X3.4-1968", U'╝', Line('j')},
      {"ANSI_X3.4-1968", U'┼', Line('n')},
      {"ANSI_X3.4-1968", U'░', Line('h')},
      {"ANSI_X3.4-1968", U'█', Line('0')},
      {"ANSI_X3.4-1968", U'°', Line('f')},
      {"ANSI_X3.4-1968", U'é', Ascii('e')},
      {"ANSI_X3.4-1968", U'µ', Ascii('u')},
      {"ANSI_X3.4-1968", U'☺', Ascii('?')},
      {"ANSI_X3.4-1968", U'⠉', Ascii('~')},
      {"ISO-8859-1", U'é', Itself(U'é')},
      {"ISO-8859-1", U'°', Itself(U'°')},
      {"ISO-8859-1", U'═', Line('q')},
      {"ISO-8859-1", U'Ω', Ascii('o')},
      {"ISO-8859-7", U'Ω', Itself(U'Ω')},
      // KOI8-R holds box lines at 0x80 to 0x9F, which an eight-bit terminal
      // takes for C1 controls: they go through the line-drawing set.
      {"KOI8-R", U'─', Line('q')},
      {"KOI8-R", U'▒', Line('a')},
      {"KOI8-R", U'═', Itself(U'═')},  // 0xA0
      {"NO-SUCH-CHARSET", U'é', Ascii('e')},
      {"NO-SUCH-CHARSET", U'Z', Itself(U'Z')},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(GlyphOf(TerminalCharset::Named(c.charset), c.character),
              c.expected)
        << c.charset << " U+" << std::hex
        << static_cast<std::uint32_t>(c.character);
  }
}

// The bytes the C library writes for `character` in that set.
std::string BytesIn(const char* charset, char32_t character) {
  // Naming the byte order keeps iconv from looking for a byte order mark, and it matches the
  // low-byte-first loop below: U+2550 goes in as 50 25 00 00.
  iconv_t cd = iconv_open(charset, "UTF-32LE");
  char in[4];
  for (int i = 0; i < 4; ++i) in[i] = static_cast<char>(character >> (8 * i));
  char out[16];
  char* inAt = in;
  char* outAt = out;
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  // iconv returns -1 cast to size_t for a character the target set lacks; the function then
  // returns an empty string, which the caller treats as a failure.
  const bool converted = iconv(cd, &inAt, &inLeft, &outAt, &outLeft) !=
                         static_cast<std::size_t>(-1);
  iconv_close(cd);
  return converted ? std::string(out, outAt) : std::string();
}

TEST(TerminalCharset, AnEightBitSetNeverGetsAByteOfAC1Control) {
  for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "KOI8-R", "CP1252",
                           "CP437", "ISO-8859-5"}) {
    const TerminalCharset charset = TerminalCharset::Named(name);
    // Starts at 1, so the 255 nonzero code page 437 bytes are tried in each set.
    for (int byte = 1; byte < 256; ++byte) {
      const char32_t character =
          Cp437ToUnicode(static_cast<std::uint8_t>(byte));
      const ShownGlyph glyph = GlyphOf(charset, character);
      // Glyphs that are not sent as themselves need no conversion: they are line-drawing letters
      // or must be printable ASCII, from the blank to 0x7E.
      if (glyph.kind != Kind::kCharacter) {
        EXPECT_TRUE(glyph.kind == Kind::kLineDrawing ||
                    (glyph.character >= U' ' && glyph.character < 0x7F))
            << name << " byte " << byte;
        continue;
      }
      const std::string bytes = BytesIn(name, character);
      ASSERT_FALSE(bytes.empty()) << name << " byte " << byte;
      for (const char b : bytes) {
        // Plain char may be signed, which would make a byte such as 0x85 negative and let it slip
        // past the range test.
        const auto value = static_cast<unsigned char>(b);
        EXPECT_FALSE(value >= 0x80 && value <= 0x9F)
            << name << " byte " << byte << " sends " << int{value};
      }
    }
  }
}

// The text grows only into blanks, so what follows keeps its column: two blanks give "ohm", one
// gives "oh", none gives "o", and the bar stays in its cell.
TEST(TerminalCharset, TheOhmSignBecomesOhmOverTheBlanksAfterIt) {
  const TerminalCharset ascii = TerminalCharset::Named("ANSI_X3.4-1968");
  EXPECT_EQ(Glyphs(ascii, U"KΩ  |"),
            (std::vector<ShownGlyph>{Itself(U'K'), Ascii('o'), Ascii('h'),
                                     Ascii('m'), Itself(U'|')}));
  EXPECT_EQ(Glyphs(ascii, U"KΩ |"),
            (std::vector<ShownGlyph>{Itself(U'K'), Ascii('o'), Ascii('h'),
                                     Itself(U'|')}));
  EXPECT_EQ(Glyphs(ascii, U"Ω"), std::vector<ShownGlyph>{Ascii('o')});
}

TEST(TerminalCharset, TheOhmTextTakesTheColoursOfItsSign) {
  const TerminalCharset ascii = TerminalCharset::Named("ANSI_X3.4-1968");
  // The blank has colour 7 and the sign 14; the 'h' written over the blank must come out in 14.
  const std::vector<CellLook> cells = {{U'Ω', 14, 0}, {U' ', 7, 0}};
  const std::vector<ShownCell> shown = ascii.ShowRow(cells);
  EXPECT_EQ(shown[1], (ShownCell{Ascii('h'), 14, 0}));
}

TEST(TerminalCharset, ReadsTheKeyboardInItsCharacterSet) {
  EXPECT_TRUE(TerminalCharset::Utf8().input().utf8);
  const InputCharset latin1 = TerminalCharset::Named("ISO-8859-1").input();
  EXPECT_FALSE(latin1.utf8);
  // The table starts at byte 0x80, so 0xE9 is entry 105. Byte 0x9B keeps its control code, which
  // the input decoder needs to recognise an eight-bit CSI, and 0 marks a byte that stands for no
  // character.
  EXPECT_EQ(latin1.upperHalf[0xE9 - 0x80], U'é');
  EXPECT_EQ(latin1.upperHalf[0x9B - 0x80], char32_t{0x9B});
  const InputCharset ascii = TerminalCharset::Named("ANSI_X3.4-1968").input();
  EXPECT_EQ(ascii.upperHalf[0xE9 - 0x80], char32_t{0});
}

// The low byte of a braille character has one bit per dot: 0x09 is the top pair and gives '~',
// 0xC0 the bottom pair and gives '_', 0x47 the whole left column and gives '|'.
TEST(AsciiOfBraille, GivesTheNearestShape) {
  struct Case {
    std::uint8_t dots;
    char expected;
  };
  const Case cases[] = {
      {0x00, ' '},  {0x09, '~'}, {0x12, '-'}, {0x24, '-'}, {0xC0, '_'},
      {0x47, '|'},  {0xB8, '|'}, {0x57, '+'}, {0x5C, '/'}, {0xA3, '\\'},
      {0x01, '\''}, {0x80, '.'}, {0xFF, '#'}, {0x1B, '-'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiOfBraille(U'\u2800' + c.dots), c.expected)
        << "dots " << int{c.dots};
  }
}

TEST(AsciiOfBraille, NoDotsVanish) {
  // Pattern 0 is left out because it has no dots and is rightly a blank.
  for (int dots = 1; dots < 256; ++dots) {
    EXPECT_NE(AsciiOfBraille(U'\u2800' + static_cast<char32_t>(dots)), ' ')
        << dots;
  }
}

}  // namespace
}  // namespace kelvanor
