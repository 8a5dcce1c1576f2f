/*
 * Works out how each character of the screen can reach a terminal of a given character set, and
 * what the keyboard's upper bytes mean in it. Named does the slow part once: it tries the
 * displayable characters through iconv, keeps those that pass, and fills the input table by
 * converting the other way. ShowRow then only looks characters up: as themselves, then in the
 * line-drawing table, then as ASCII. UTF-8 needs none of these tables and leaves the set empty.
 * The ohm sign alone can spread over several cells, which takes a second pass over the row.
 */
#include "frontends/terminal/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "frontends/terminal/braille.h"

namespace kelvanor {
namespace {

// The Greek capital omega. Neither table below has it, so where the set lacks it Show gives "?",
// which ShowRow then replaces with this text.
constexpr char32_t kOhmSign = U'\u03A9';
constexpr std::string_view kOhmText = "ohm";
constexpr char32_t kLastBraille = kBrailleBlank + 0xFF;

// The line-drawing set of the VT100 that ncurses maps to each terminal
// (ACS): the double and mixed lines of the PC drawn as single ones.
constexpr std::array<std::pair<char32_t, char>, 61> kLineDrawing = {{
    {U'─', 'q'}, {U'═', 'q'}, {U'│', 'x'}, {U'║', 'x'}, {U'┌', 'l'},
    {U'╔', 'l'}, {U'╒', 'l'}, {U'╓', 'l'}, {U'┐', 'k'}, {U'╗', 'k'},
    {U'╕', 'k'}, {U'╖', 'k'}, {U'└', 'm'}, {U'╚', 'm'}, {U'╘', 'm'},
    {U'╙', 'm'}, {U'┘', 'j'}, {U'╝', 'j'}, {U'╛', 'j'}, {U'╜', 'j'},
    {U'├', 't'}, {U'╠', 't'}, {U'╞', 't'}, {U'╟', 't'}, {U'┤', 'u'},
    {U'╣', 'u'}, {U'╡', 'u'}, {U'╢', 'u'}, {U'┬', 'w'}, {U'╦', 'w'},
    {U'╤', 'w'}, {U'╥', 'w'}, {U'┴', 'v'}, {U'╩', 'v'}, {U'╧', 'v'},
    {U'╨', 'v'}, {U'┼', 'n'}, {U'╬', 'n'}, {U'╪', 'n'}, {U'╫', 'n'},
    {U'░', 'h'}, {U'▒', 'a'}, {U'▓', 'a'}, {U'█', '0'}, {U'■', '0'},
    {U'°', 'f'}, {U'±', 'g'}, {U'·', '~'}, {U'∙', '~'}, {U'•', '~'},
    {U'≤', 'y'}, {U'≥', 'z'}, {U'π', '{'}, {U'£', '}'}, {U'♦', '`'},
    {U'←', ','}, {U'→', '+'}, {U'↑', '-'}, {U'↓', '.'}, {U'▲', '-'},
    {U'▼', '.'},
}};

// The PC characters beyond ASCII as near as ASCII comes.
constexpr std::array<std::pair<char32_t, char>, 66> kAscii = {{
    {U'Ç', 'C'}, {U'ü', 'u'}, {U'é', 'e'}, {U'â', 'a'}, {U'ä', 'a'},
    {U'à', 'a'}, {U'å', 'a'}, {U'ç', 'c'}, {U'ê', 'e'}, {U'ë', 'e'},
    {U'è', 'e'}, {U'ï', 'i'}, {U'î', 'i'}, {U'ì', 'i'}, {U'Ä', 'A'},
    {U'Å', 'A'}, {U'É', 'E'}, {U'æ', 'a'}, {U'Æ', 'A'}, {U'ô', 'o'},
    {U'ö', 'o'}, {U'ò', 'o'}, {U'û', 'u'}, {U'ù', 'u'}, {U'ÿ', 'y'},
    {U'Ö', 'O'}, {U'Ü', 'U'}, {U'¢', 'c'}, {U'¥', 'Y'}, {U'₧', 'P'},
    {U'ƒ', 'f'}, {U'á', 'a'}, {U'í', 'i'}, {U'ó', 'o'}, {U'ú', 'u'},
    {U'ñ', 'n'}, {U'Ñ', 'N'}, {U'ª', 'a'}, {U'º', 'o'}, {U'¿', '?'},
    {U'¡', '!'}, {U'«', '<'}, {U'»', '>'}, {U'¬', '-'}, {U'⌐', '-'},
    {U'α', 'a'}, {U'ß', 's'}, {U'Γ', 'G'}, {U'Σ', 'S'}, {U'σ', 's'},
    {U'µ', 'u'}, {U'τ', 't'}, {U'Φ', 'F'}, {U'Θ', 'O'}, {U'δ', 'd'},
    {U'∞', '8'}, {U'φ', 'f'}, {U'ε', 'e'}, {U'≡', '='}, {U'÷', '/'},
    {U'≈', '~'}, {U'√', 'v'}, {U'ⁿ', 'n'}, {U'²', '2'}, {U'\u00A0', ' '},
    {U'►', '>'},
}};

template <std::size_t N>
std::optional<char> Lookup(
    const std::array<std::pair<char32_t, char>, N>& table, char32_t character) {
  for (const auto& [from, to] : table) {
    if (from == character) return to;
  }
  return std::nullopt;
}

// Letters are raised by arithmetic rather than by toupper, which depends on the locale, so "utf-8"
// and "Utf8" match under any locale.
bool IsUtf8Name(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  });
  return name == "UTF-8" || name == "UTF8";
}

// The C0 controls, DEL and the C1 controls; 0x9B, for one, begins a control sequence on a terminal
// that honours C1.
bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

// A converter that closes itself.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The bytes `input` converts to whole, or nothing.
  std::optional<std::string> Convert(std::string_view input) const {
    // Returns the descriptor to its initial state, so that an earlier failed conversion has no
    // effect on this one. That state changes although the method is const, so two threads must not
    // use one Converter at once.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string in(input);
    char output[32];
    char* inAt = in.data();
    std::size_t inLeft = in.size();
    char* outAt = output;
    std::size_t outLeft = sizeof output;
    // Success needs all the input used and the closing call too, which writes whatever bytes bring
    // a stateful set back to its initial shift state. Output that outgrows the buffer counts as a
    // failure; the callers pass one character at a time.
    if (iconv(cd_, &inAt, &inLeft, &outAt, &outLeft) ==
            static_cast<std::size_t>(-1) ||
        inLeft != 0 ||
        iconv(cd_, nullptr, nullptr, &outAt, &outLeft) ==
            static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    return std::string(output, outAt);
  }

 private:
  iconv_t cd_;
};

// Low byte first, to match UTF-32LE on any machine: U+2500 becomes 00 25 00 00. Naming the byte
// order to iconv also means that no byte order mark is involved.
std::string Utf32Of(char32_t character) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>((character >> (8 * i)) & 0xFF);
  }
  return bytes;
}

// Every byte of the result is tested, so a set that switches by escape sequences is refused for
// its ESC byte, and a multibyte character for any byte in the C1 range.
bool ShowsAsItself(const Converter& toSet, char32_t character) {
  const auto bytes = toSet.Convert(Utf32Of(character));
  return bytes && !bytes->empty() &&
         std::none_of(bytes->begin(), bytes->end(), [](char byte) {
           return IsControlByte(static_cast<unsigned char>(byte));
         });
}

// Gives 0 for a byte that is no single character on its own, such as the first of a two-byte
// character. In KOI8-R, 0xC1 converts to 30 04 00 00, which is put together from the last byte
// back as U+0430.
char32_t CharacterOfByte(const Converter& fromSet, unsigned char byte) {
  const auto utf32 = fromSet.Convert(std::string(1, static_cast<char>(byte)));
  if (!utf32 || utf32->size() != 4) return 0;
  char32_t character = 0;
  for (int i = 3; i >= 0; --i) {
    character = character << 8 | static_cast<unsigned char>((*utf32)[i]);
  }
  return character;
}

// Every character a cell can hold: the PC's set and the braille dots.
std::vector<char32_t> ShownCharacters() {
  std::vector<char32_t> characters;
  for (int byte = 1; byte < 256; ++byte) {
    characters.push_back(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  }
  for (char32_t braille = kBrailleBlank; braille <= kLastBraille; ++braille) {
    characters.push_back(braille);
  }
  return characters;
}

// The two ranges are computed and the rest looked up, so an accented letter loses its accent and a
// character in no table becomes "?".
char AsciiOf(char32_t character) {
  if (character >= U' ' && character < 0x7F)
    return static_cast<char>(character);
  if (character >= kBrailleBlank && character <= kLastBraille) {
    return AsciiOfBraille(character);
  }
  return Lookup(kAscii, character).value_or('?');
}

}  // namespace

TerminalCharset TerminalCharset::Utf8() { return TerminalCharset(); }

TerminalCharset TerminalCharset::Named(const std::string& codeset) {
  if (IsUtf8Name(codeset)) return Utf8();
  TerminalCharset charset;
  // A new object starts as UTF-8, and with that left on Show would never consult the set filled
  // below.
  charset.utf8_ = false;
  charset.input_ = InputCharset{false, {}};
  const Converter toSet(codeset.c_str(), "UTF-32LE");
  const Converter fromSet("UTF-32LE", codeset.c_str());
  if (!toSet.valid() || !fromSet.valid()) {
    // Line drawing still works in this case, as Show tries that table before it falls back to
    // ASCII.
    for (char32_t c = U' '; c < 0x7F; ++c) charset.shownAsThemselves_.insert(c);
    return charset;
  }
  for (const char32_t character : ShownCharacters()) {
    if (ShowsAsItself(toSet, character)) {
      charset.shownAsThemselves_.insert(character);
    }
  }
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    charset.input_.upperHalf[byte - 0x80] =
        CharacterOfByte(fromSet, static_cast<unsigned char>(byte));
  }
  return charset;
}

TerminalCharset TerminalCharset::OfLocale() {
  return Named(nl_langinfo(CODESET));
}

ShownGlyph TerminalCharset::Show(char32_t character) const {
  if (utf8_) {
    std::string encoded;
    // The encoded bytes are thrown away; the call only tells whether the character can be encoded
    // at all.
    if (AppendUtf8(character, encoded))
      return {ShownGlyph::Kind::kCharacter, character, 0};
    return {ShownGlyph::Kind::kAscii, U'?', 0};
  }
  if (shownAsThemselves_.contains(character)) {
    return {ShownGlyph::Kind::kCharacter, character, 0};
  }
  if (const auto letter = Lookup(kLineDrawing, character)) {
    return {ShownGlyph::Kind::kLineDrawing, U' ', *letter};
  }
  return {ShownGlyph::Kind::kAscii, static_cast<char32_t>(AsciiOf(character)),
          0};
}

std::vector<ShownCell> TerminalCharset::ShowRow(
    std::span<const CellLook> cells) const {
  std::vector<ShownCell> shown;
  shown.reserve(cells.size());
  for (const CellLook& cell : cells) {
    shown.push_back({Show(cell.character), cell.foreground, cell.background});
  }
  // Runs once the whole row is converted, because it overwrites cells to the right. An omega with
  // two blanks after it becomes "ohm", with one blank "oh", and with another character next to it
  // just "o". The tests read the original cells, and a blank of another background ends the word
  // so that it does not run into a differently coloured area.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].character != kOhmSign ||
        shown[i].glyph.kind != ShownGlyph::Kind::kAscii) {
      continue;
    }
    shown[i].glyph.character = static_cast<char32_t>(kOhmText[0]);
    for (std::size_t k = 1; k < kOhmText.size() && i + k < cells.size() &&
                            cells[i + k].character == U' ' &&
                            cells[i + k].background == cells[i].background;
         ++k) {
      // Copying the whole cell gives the letter the sign's foreground as well, not that of the
      // blank it replaces.
      shown[i + k] = shown[i];
      shown[i + k].glyph.character = static_cast<char32_t>(kOhmText[k]);
    }
  }
  return shown;
}

// The dots of each pattern, by the bits of braille: 0x01, 0x02, 0x04, 0x40
// down the left column, 0x08, 0x10, 0x20, 0x80 down the right one. The
// nearest pattern has the fewest dots different; ties go to the first.
char AsciiOfBraille(char32_t braille) {
  const auto dots = static_cast<std::uint8_t>(braille - kBrailleBlank);
  // Without this, no dots at all would come out as a quote mark, the first pattern that is only
  // one dot away.
  if (dots == 0) return ' ';
  constexpr std::array<std::pair<std::uint8_t, char>, 18> kPatterns = {{
      {0x12, '-'},
      {0x24, '-'},
      {0x09, '~'},
      {0xC0, '_'},
      {0x47, '|'},
      {0xB8, '|'},
      {0x57, '+'},
      {0xBA, '+'},
      {0x67, '+'},
      {0xBC, '+'},
      {0x5C, '/'},
      {0xA3, '\\'},
      {0x01, '\''},
      {0x08, '\''},
      {0x40, '.'},
      {0x80, '.'},
      {0xFF, '#'},
      {0x7F, '#'},
  }};
  char nearest = '#';
  // One more than the eight dots can differ by, so the first pattern is always taken to begin
  // with. Dots 0x1B, the two upper rows full, differ in two places from both 0x12 and 0x09; the
  // strict comparison keeps the earlier one, "-".
  int fewest = 9;
  for (const auto& [pattern, ascii] : kPatterns) {
    const int different = std::popcount(static_cast<unsigned>(pattern ^ dots));
    if (different < fewest) {
      fewest = different;
      nearest = ascii;
    }
  }
  return nearest;
}

}  // namespace kelvanor
