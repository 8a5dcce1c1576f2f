/*
 * Builds PSF1 and PSF2 console fonts in memory, plain or gzipped, and checks how the loader
 * arranges them by code page 437 or why it refuses them. Each glyph carries a mark of its index,
 * so a test can tell which source glyph ended up under which byte. Damaged fonts are made by
 * changing or cutting copies of good ones. The last tests load the program's own font from disk
 * and check the messages for a font that cannot be read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "console/console_font.h"
#include "console/program_end.h"
#include "scratch_path.h"

namespace kelvanor::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Glyph = std::array<std::uint8_t, 16>;

// A glyph that tells which font glyph it came from.
Glyph MarkedGlyph(int index) {
  Glyph glyph{};
  // Index 5 gives 0x85 in the first row. The marks differ for indexes 0 to 127, which covers the
  // glyphs the tests name, and the bits set in both rows keep a marked glyph from equalling an
  // empty one.
  glyph[0] = static_cast<std::uint8_t>(0x80 | index);
  glyph[15] = static_cast<std::uint8_t>(index >> 8 | 0x01);
  return glyph;
}

// The characters each glyph shows, and any character sequences after them
// (which the loader must skip).
struct GlyphEntry {
  std::vector<char32_t> characters;
  std::vector<std::vector<char32_t>> sequences;
};

// Lowest byte first: 0xFFFE in two bytes becomes FE FF.
void AppendLe(Bytes& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(value >> (8 * i) & 0xFF);
}

// Covers characters up to U+FFFF, with no four-byte form. U+03A9 becomes CE A9 and U+2550 becomes
// E2 95 90.
void AppendUtf8(Bytes& bytes, char32_t c) {
  if (c < 0x80) {
    bytes.push_back(static_cast<std::uint8_t>(c));
  } else if (c < 0x800) {
    bytes.push_back(static_cast<std::uint8_t>(0xC0 | c >> 6));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  } else {
    bytes.push_back(static_cast<std::uint8_t>(0xE0 | c >> 12));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F)));
    bytes.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
  }
}

// A PSF1 font of 256 marked glyphs with a table of the given entries for
// the first glyphs; the rest show nothing.
Bytes Psf1Font(const std::vector<GlyphEntry>& entries, int height = 16) {
  Bytes bytes = {0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
  for (int i = 0; i < 256; ++i) {
    const Glyph glyph = MarkedGlyph(i);
    // The height must not exceed 16, the rows a marked glyph has; a smaller one drops the last
    // rows.
    bytes.insert(bytes.end(), glyph.begin(), glyph.begin() + height);
  }
  for (int i = 0; i < 256; ++i) {
    if (i < static_cast<int>(entries.size())) {
      for (char32_t c : entries[i].characters) AppendLe(bytes, c, 2);
      for (const auto& sequence : entries[i].sequences) {
        // 0xFFFE opens a sequence and 0xFFFF below ends the glyph's entry. A glyph without an
        // entry still needs its end mark, since the table is matched to glyphs by position.
        AppendLe(bytes, 0xFFFE, 2);
        for (char32_t c : sequence) AppendLe(bytes, c, 2);
      }
    }
    AppendLe(bytes, 0xFFFF, 2);
  }
  return bytes;
}

Bytes Psf2Font(const std::vector<GlyphEntry>& entries, int glyphs = 300,
               int width = 8, int height = 16) {
  // Rows are padded to whole bytes: 16 x 32 pixels take 32 * 2 = 64 bytes.
  const int bytesPerGlyph = height * ((width + 7) / 8);
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  AppendLe(bytes, 0, 4);   // version
  AppendLe(bytes, 32, 4);  // header size
  AppendLe(bytes, 1, 4);   // has a Unicode table
  AppendLe(bytes, glyphs, 4);
  AppendLe(bytes, bytesPerGlyph, 4);
  AppendLe(bytes, height, 4);
  AppendLe(bytes, width, 4);
  for (int i = 0; i < glyphs; ++i) {
    const Glyph glyph = MarkedGlyph(i);
    // Larger glyphs repeat the 16-byte mark to fill their size.
    for (int b = 0; b < bytesPerGlyph; ++b) bytes.push_back(glyph[b % 16]);
  }
  for (int i = 0; i < glyphs; ++i) {
    if (i < static_cast<int>(entries.size())) {
      for (char32_t c : entries[i].characters) AppendUtf8(bytes, c);
      for (const auto& sequence : entries[i].sequences) {
        // 0xFE and 0xFF cannot occur in UTF-8, so they can serve as markers between characters.
        bytes.push_back(0xFE);
        for (char32_t c : sequence) AppendUtf8(bytes, c);
      }
    }
    bytes.push_back(0xFF);
  }
  return bytes;
}

Bytes Gzipped(const Bytes& plain) {
  // Zeroed allocator fields make zlib use its own.
  z_stream stream{};
  // 16 + 15: a gzip wrapper.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED,
                         16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY),
            Z_OK);
  // Room for the whole result lets a single deflate call finish the stream; the unused end is cut
  // off afterwards.
  Bytes out(deflateBound(&stream, plain.size()) + 32);
  stream.next_in = const_cast<Bytef*>(plain.data());
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Glyph 0 shows '?', glyph 1 'A' (and, by a sequence, A with a ring),
// glyph 2 the double horizontal line, glyph 3 omega and the ohm sign,
// glyph 4 'A' again, glyph 5 'B' and glyph 6 U+20AC (no CP437 byte).
std::vector<GlyphEntry> SampleEntries() {
  // The two blanks point at marked glyphs, so finding them empty later shows that the loader
  // clears them. There are nine entries, so one appended by a test belongs to glyph 9.
  return {{{U'?'}, {}},   {{U'A'}, {{U'A', 0x030A}}},
          {{0x2550}, {}}, {{0x03A9, 0x2126}, {}},
          {{U'A'}, {}},   {{U'B'}, {}},
          {{0x20AC}, {}}, {{U' '}, {}},
          {{0x00A0}, {}}};
}

Font8x16 ParsedOrFail(const Bytes& bytes) {
  auto parsed = ParsePsfFont(bytes);
  if (const auto* error = std::get_if<FontFault>(&parsed)) {
    // ASSERT macros need a void function, so the failure is recorded and an empty font returned
    // for the caller to go on with.
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<Font8x16>(parsed);
}

std::string ErrorOf(const Bytes& bytes) {
  auto parsed = ParsePsfFont(bytes);
  const auto* error = std::get_if<FontFault>(&parsed);
  // The text for success must differ from every fault message, as tests compare against it.
  return error ? error->message : "(parsed)";
}

struct FormatCase {
  // Also becomes the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  Bytes bytes;
};

void PrintTo(const FormatCase& format, std::ostream* out) {
  *out << format.name;
}

class PsfFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PsfFormatTest, ArrangesGlyphsByCodePageThroughTheUnicodeTable) {
  const Font8x16 font = ParsedOrFail(GetParam().bytes);
  EXPECT_EQ(font.glyphs['?'], MarkedGlyph(0));
  EXPECT_EQ(font.glyphs['A'], MarkedGlyph(1));  // the first glyph wins
  // Byte 205 is the double horizontal line in code page 437, and byte 234 the omega.
  EXPECT_EQ(font.glyphs[205], MarkedGlyph(2));
  EXPECT_EQ(font.glyphs[234], MarkedGlyph(3));
  EXPECT_EQ(font.glyphs['B'], MarkedGlyph(5));
}

TEST_P(PsfFormatTest, MissingCharactersShowTheQuestionMark) {
  const Font8x16 font = ParsedOrFail(GetParam().bytes);
  EXPECT_EQ(font.glyphs['C'], MarkedGlyph(0));
  EXPECT_EQ(font.glyphs[143], MarkedGlyph(0));  // A with a ring: a sequence
  EXPECT_EQ(font.glyphs[186], MarkedGlyph(0));
}

TEST_P(PsfFormatTest, NulBlankAndNoBreakBlankAreEmpty) {
  const Font8x16 font = ParsedOrFail(GetParam().bytes);
  // NUL has no entry in the sample table, yet it must be empty and not show the question mark as
  // other missing characters do.
  for (int byte : {0, 32, 255}) EXPECT_EQ(font.glyphs[byte], Glyph{}) << byte;
}

INSTANTIATE_TEST_SUITE_P(
    PlainAndGzipped, PsfFormatTest,
    ::testing::Values(
        FormatCase{"Psf1", Psf1Font(SampleEntries())},
        FormatCase{"Psf2", Psf2Font(SampleEntries())},
        FormatCase{"GzippedPsf1", Gzipped(Psf1Font(SampleEntries()))},
        FormatCase{"GzippedPsf2", Gzipped(Psf2Font(SampleEntries()))}),
    [](const auto& test) { return test.param.name; });

TEST(PsfFont, ReplacementCharacterIsPreferredForMissingOnes) {
  std::vector<GlyphEntry> entries = SampleEntries();
  // The question mark is still there as glyph 0, so the result shows which of the two is
  // preferred.
  entries.push_back({{0xFFFD}, {}});
  const Font8x16 font = ParsedOrFail(Psf2Font(entries));
  EXPECT_EQ(font.glyphs['C'], MarkedGlyph(9));
}

TEST(PsfFont, WithoutQuestionMarkMissingCharactersAreBlank) {
  const Font8x16 font = ParsedOrFail(Psf1Font({{{U'A'}, {}}}));
  EXPECT_EQ(font.glyphs['A'], MarkedGlyph(0));
  EXPECT_EQ(font.glyphs['C'], Glyph{});
}

// Takes the font by value, so the caller's good copy can serve further cases. In the header,
// offset 8 holds the header size, 16 the glyph count and 20 the bytes per glyph.
Bytes WithPsf2Field(Bytes bytes, int offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = value >> (8 * i) & 0xFF;
  return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(PsfFont, RefusesDamagedOrUnsuitableFontsWithAReason) {
  const Bytes psf1 = Psf1Font(SampleEntries());
  const Bytes psf2 = Psf2Font(SampleEntries());
  Bytes psf1WithoutTable = psf1;
  psf1WithoutTable[2] = 0x00;
  Bytes badUtf8 = psf2;
  // The table starts after the 32-byte header and 300 glyphs of 16 bytes, at offset 4832.
  badUtf8[32 + 300 * 16] = 0xC3;  // a lead byte, then the end marker
  Bytes overlongUtf8 = psf2;
  overlongUtf8[32 + 300 * 16] = 0xC1;  // "A" in two bytes
  overlongUtf8[32 + 300 * 16 + 1] = 0x81;
  Bytes surrogateUtf8 = psf2;
  surrogateUtf8[32 + 300 * 16] = 0xED;  // U+D800
  surrogateUtf8[32 + 300 * 16 + 1] = 0xA0;
  surrogateUtf8[32 + 300 * 16 + 2] = 0x80;
  Bytes damagedGzip = Gzipped(psf1);
  // The middle of the file lies in the compressed data, clear of the gzip header and trailer.
  damagedGzip[damagedGzip.size() / 2] ^= 0xFF;
  damagedGzip[damagedGzip.size() / 2 + 1] ^= 0xFF;
  const Bytes gzipBomb = Gzipped(Bytes(5 * 1024 * 1024, 0));

  // Each font is paired with its exact message. A glyph size of 17 contradicts 8 x 16 pixels,
  // which take 16 bytes. A header size of 0xFFFFFFF0 puts the glyphs far past the end, and adding
  // their 4800 bytes in 32 bits would wrap round to a small number. The PSF1 font cut at 4 + 100 *
  // 16 keeps 100 of its 256 glyphs, and a cut of one byte hits the table's last end mark.
  const std::vector<std::pair<Bytes, std::string>> cases = {
      {{}, "it is not a PSF font"},
      {{'h', 'e', 'l', 'l', 'o'}, "it is not a PSF font"},
      {Psf1Font(SampleEntries(), 14),
       "its glyphs are 8 x 14 pixels, not 8 x 16"},
      {Psf2Font(SampleEntries(), 300, 16, 32),
       "its glyphs are 16 x 32 pixels, not 8 x 16"},
      {WithPsf2Field(psf2, 20, 17), "its header is inconsistent"},
      {WithPsf2Field(psf2, 16, 0), "its header is inconsistent"},
      {WithPsf2Field(psf2, 8, 0xFFFFFFF0), "its glyphs are cut short"},
      {Cut(psf1, 3), "the file is cut short"},
      {Cut(psf2, 31), "the file is cut short"},
      {Cut(psf1, 4 + 100 * 16), "its glyphs are cut short"},
      {Cut(psf1, psf1.size() - 1), "its Unicode table is cut short"},
      {Cut(psf2, psf2.size() - 1), "its Unicode table is cut short"},
      {psf1WithoutTable, "it has no Unicode table"},
      {badUtf8, "its Unicode table is not valid UTF-8"},
      {overlongUtf8, "its Unicode table is not valid UTF-8"},
      {surrogateUtf8, "its Unicode table is not valid UTF-8"},
      {Cut(Gzipped(psf1), 40), "the compressed file is cut short"},
      {damagedGzip, "the compressed data is damaged"},
      {gzipBomb, "the file decompresses to more than 4 MiB"},
  };
  for (const auto& [bytes, reason] : cases) {
    EXPECT_EQ(ErrorOf(bytes), reason) << reason;
  }
}

// Whatever the bytes, the loader answers: every cut of a valid file and
// every single damaged byte.
TEST(PsfFont, SurvivesEveryCutAndEveryDamagedByte) {
  for (const Bytes& whole :
       {Psf1Font(SampleEntries()), Psf2Font(SampleEntries()),
        Gzipped(Psf2Font(SampleEntries()))}) {
    for (std::size_t size = 0; size < whole.size(); ++size) {
      // The last byte belongs to an end mark or to the gzip trailer, so even the longest cut must
      // be refused.
      EXPECT_NE(ErrorOf(Cut(whole, size)), "(parsed)") << size;
    }
    for (std::size_t at = 0; at < std::min<std::size_t>(whole.size(), 600);
         ++at) {
      Bytes damaged = whole;
      damaged[at] ^= 0xA5;
      // The result is ignored because a changed glyph row still makes a valid font; what counts is
      // that the call returns.
      ParsePsfFont(damaged);
    }
  }
}

// The program's own font: CP437 box characters, the omega and letters
// each get their own glyph, shaped as they should be.
TEST(ConsoleFont, HasTheDoubleLinesAndTheOmega) {
  auto loaded = LoadPsfFont(kConsoleFontPath);
  // Must stop the test here, since std::get below throws if a fault is held. The message is
  // evaluated only on failure.
  ASSERT_TRUE(std::holds_alternative<Font8x16>(loaded))
      << std::get<FontFault>(loaded).message;
  const Font8x16& font = std::get<Font8x16>(loaded);
  // Comparing all pairs uncovers missing characters: they share one replacement glyph, so two of
  // them, or one and the question mark, would look alike.
  const std::vector<int> bytes = {205, 186, 201, 234, 'A', '?', 196, 179};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    EXPECT_NE(font.glyphs[bytes[i]], Glyph{}) << bytes[i];
    for (std::size_t j = i + 1; j < bytes.size(); ++j) {
      EXPECT_NE(font.glyphs[bytes[i]], font.glyphs[bytes[j]])
          << bytes[i] << " and " << bytes[j];
    }
  }
  // A double horizontal line is two full rows; a double vertical one the
  // same two strokes in every row.
  EXPECT_EQ(std::count(font.glyphs[205].begin(), font.glyphs[205].end(), 0xFF),
            2);
  const Glyph& vertical = font.glyphs[186];
  EXPECT_EQ(std::count(vertical.begin(), vertical.end(), vertical[0]), 16);
  // The double line must set twice as many pixels in a row as the single one, byte 179.
  EXPECT_EQ(std::popcount(vertical[0]), 2 * std::popcount(font.glyphs[179][0]));
  for (int byte : {0, 32, 255}) EXPECT_EQ(font.glyphs[byte], Glyph{});
}

TEST(ConsoleFont, MissingFileIsReportedWithItsReason) {
  auto loaded = LoadPsfFont("/nonexistent/font.psf.gz");
  ASSERT_TRUE(std::holds_alternative<FontFault>(loaded));
  EXPECT_EQ(std::get<FontFault>(loaded).message, "No such file or directory");
}

TEST(ConsoleFont, UnreadableFontEndsTheProgramNamingTheFileAndWhy) {
  const std::string path =
      testing::ScratchPath("kelvanor-not-a-font-").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // font is loaded.
  std::ofstream(path) << "not a font";
  try {
    LoadConsoleFontOrEnd(path);
    ADD_FAILURE() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitStatus, kExitFatalError);
    EXPECT_EQ(end.message, "kelvanor: cannot read the console font " + path +
                               ": it is not a PSF font");
  }
}

// Only the default font comes from a package that installing mends.
TEST(ConsoleFont, OnlyTheDefaultFontNamesItsPackage) {
  const FontFault missing{"No such file or directory"};
  // The same fault is used for both paths, so only the path can decide whether the package is
  // named.
  EXPECT_EQ(UnreadableFontLine(kConsoleFontPath, missing),
            std::string("kelvanor: cannot read the console font ") +
                kConsoleFontPath +
                ": No such file or directory; install the Debian package "
                "console-setup-linux");
  EXPECT_EQ(UnreadableFontLine("/home/me/my.psf", missing),
            "kelvanor: cannot read the console font /home/me/my.psf: No such "
            "file or directory");
}

}  // namespace
}  // namespace kelvanor::testing
