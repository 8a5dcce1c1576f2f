/*
 * Loads a PSF console font, gzipped or plain, and rearranges its glyphs by code page 437 byte.
 * LoadPsfFont reads the file for ParsePsfFont, which unpacks it if needed; LayoutOf then reduces
 * both PSF versions to the same offsets and counts, and the font's Unicode table decides which
 * glyph each byte gets. Steps that can fail return a FontFault. The readers and copies index the
 * bytes unchecked, so they depend on the size checks made before them.
 */
#include "graphics/psf_font.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8.h"

namespace kelvanor {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// A console font is a few kilobytes; anything far larger is not one, and
// the limit keeps a hostile file from exhausting memory.
constexpr std::size_t kMaxFontBytes = 4 * 1024 * 1024;
// One byte for each of the 16 rows of 8 pixels.
constexpr std::size_t kGlyphBytes = 16;
constexpr std::uint32_t kMaxGlyphs = 65536;

// The caller must have checked that both bytes exist. The bytes 34 12 read as 0x1234.
std::uint16_t ReadLe16(ByteSpan bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t ReadLe32(ByteSpan bytes, std::size_t at) {
  // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not land
  // in the sign bit of an int.
  return static_cast<std::uint32_t>(bytes[at]) |
         static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool IsGzip(ByteSpan bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

// Inflates in pieces of up to 64 KiB until the stream ends, an error occurs or the output reaches
// the limit. Only the limit leaves the loop with Z_OK, which is how the code after it tells too
// much output from bad input.
std::variant<Bytes, FontFault> Gunzip(ByteSpan compressed) {
  z_stream stream{};
  // 16 + 15: a gzip wrapper around a deflate stream with a 32 KiB window.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    return FontFault{"zlib cannot start decompressing"};
  }
  Bytes out;
  stream.next_in = const_cast<Bytef*>(compressed.data());
  // The cast loses nothing, since ParsePsfFont has already refused more than 4 MiB.
  stream.avail_in = static_cast<uInt>(compressed.size());
  int status = Z_OK;
  while (status == Z_OK) {
    if (out.size() >= kMaxFontBytes) break;
    const std::size_t used = out.size();
    out.resize(std::min(kMaxFontBytes, used + 64 * 1024));
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<uInt>(out.size() - used);
    status = inflate(&stream, Z_NO_FLUSH);
    // avail_out is the room left unused; cutting it off keeps the size equal to the bytes
    // produced, where the next piece starts.
    out.resize(out.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status == Z_STREAM_END) return out;
  if (status == Z_OK) {
    return FontFault{"the file decompresses to more than 4 MiB"};
  }
  // When the input has run out before the end of the stream, inflate can make no progress and
  // reports this status.
  if (status == Z_BUF_ERROR)
    return FontFault{"the compressed file is cut short"};
  return FontFault{"the compressed data is damaged"};
}

// Where a PSF file keeps its glyphs and its Unicode table.
struct PsfLayout {
  // Offsets count from the start of the uncompressed data.
  std::size_t glyphOffset = 0;
  std::size_t glyphCount = 0;
  std::optional<std::size_t> tableOffset;  // none: the font has no table
  bool tableInUtf8 = false;                // PSF2; PSF1 has 16-bit entries
};

std::optional<FontFault> CheckGlyphSize(std::uint32_t width,
                                        std::uint32_t height) {
  if (width == 8 && height == 16) return std::nullopt;
  return FontFault{"its glyphs are " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels, not 8 x 16"};
}

std::variant<PsfLayout, FontFault> Psf1Layout(ByteSpan bytes) {
  constexpr std::size_t kHeaderBytes = 4;
  constexpr std::uint8_t kMode512 = 0x01, kModeHasTable = 0x02,
                         kModeHasSequences = 0x04;
  if (bytes.size() < kHeaderBytes) return FontFault{"the file is cut short"};
  // A PSF1 header stores only the height; the width is 8 by definition.
  if (auto error = CheckGlyphSize(8, bytes[3])) return *error;
  const std::uint8_t mode = bytes[2];
  PsfLayout layout;
  layout.glyphOffset = kHeaderBytes;
  layout.glyphCount = (mode & kMode512) ? 512 : 256;
  if (mode & (kModeHasTable | kModeHasSequences)) {
    // The table follows the glyphs directly: with 256 glyphs it starts at 4 + 4096 = 4100, with
    // 512 at 8196.
    layout.tableOffset = kHeaderBytes + layout.glyphCount * kGlyphBytes;
  }
  return layout;
}

std::variant<PsfLayout, FontFault> Psf2Layout(ByteSpan bytes) {
  constexpr std::size_t kHeaderBytes = 32;
  constexpr std::uint32_t kFlagHasTable = 0x01;
  if (bytes.size() < kHeaderBytes) return FontFault{"the file is cut short"};
  const std::uint32_t headerBytes = ReadLe32(bytes, 8);
  const std::uint32_t flags = ReadLe32(bytes, 12);
  const std::uint32_t glyphCount = ReadLe32(bytes, 16);
  const std::uint32_t bytesPerGlyph = ReadLe32(bytes, 20);
  const std::uint32_t height = ReadLe32(bytes, 24);
  const std::uint32_t width = ReadLe32(bytes, 28);
  if (auto error = CheckGlyphSize(width, height)) return *error;
  // The glyph copies step by 16 bytes, so no other glyph size can pass. The header may be longer
  // than 32 bytes, and the glyphs start where it says it ends.
  if (bytesPerGlyph != kGlyphBytes || headerBytes < kHeaderBytes ||
      glyphCount == 0 || glyphCount > kMaxGlyphs) {
    return FontFault{"its header is inconsistent"};
  }
  PsfLayout layout;
  layout.glyphOffset = headerBytes;
  layout.glyphCount = glyphCount;
  layout.tableInUtf8 = true;
  if (flags & kFlagHasTable) {
    // Added in size_t, because headerBytes can be any large 32-bit value from the file and a
    // 32-bit sum could wrap.
    layout.tableOffset = headerBytes + std::size_t{glyphCount} * kGlyphBytes;
  }
  return layout;
}

// Tells the versions apart by their first bytes. Each length is tested before the bytes are read,
// so empty input ends as not a PSF font.
std::variant<PsfLayout, FontFault> LayoutOf(ByteSpan bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    return Psf1Layout(bytes);
  }
  if (bytes.size() >= 4 && ReadLe32(bytes, 0) == 0x864AB572) {
    return Psf2Layout(bytes);
  }
  return FontFault{"it is not a PSF font"};
}

using GlyphOfCharacter = std::unordered_map<char32_t, std::size_t>;

// Reads the single characters each glyph shows; the sequences (a base
// character with combining marks) that may follow them are skipped.
std::variant<GlyphOfCharacter, FontFault> ReadUnicodeTable(
    ByteSpan bytes, const PsfLayout& layout) {
  const FontFault cutShort{"its Unicode table is cut short"};
  GlyphOfCharacter glyphOf;
  // The caller must have checked that the table exists and that the glyphs before it fit, so this
  // is at most bytes.size() and the first subtraction below cannot wrap.
  std::size_t at = *layout.tableOffset;
  const std::size_t entryBytes = layout.tableInUtf8 ? 1 : 2;
  const std::uint32_t endMarker = layout.tableInUtf8 ? 0xFF : 0xFFFF;
  const std::uint32_t sequencesMarker = layout.tableInUtf8 ? 0xFE : 0xFFFE;
  for (std::size_t glyph = 0; glyph < layout.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (bytes.size() - at < entryBytes) return cutShort;
      const std::uint32_t entry =
          layout.tableInUtf8 ? bytes[at] : ReadLe16(bytes, at);
      // The markers can be tested before decoding, because the bytes 0xFE and 0xFF do not occur in
      // valid UTF-8.
      if (entry == endMarker) {
        at += entryBytes;
        break;
      }
      if (entry == sequencesMarker) {
        inSequences = true;
        at += entryBytes;
        continue;
      }
      char32_t character = entry;
      if (layout.tableInUtf8) {
        const Utf8Step step = DecodeUtf8(bytes.subspan(at));
        if (step.status == Utf8Status::kIncomplete) return cutShort;
        if (step.status == Utf8Status::kInvalid) {
          return FontFault{"its Unicode table is not valid UTF-8"};
        }
        character = step.character;
        at += step.length;
      } else {
        at += entryBytes;
      }
      // Entries after the sequences marker are still decoded, to find the end marker, but not
      // stored. emplace keeps the first glyph for a character: if glyphs 5 and 9 both list it, 5
      // stays.
      if (!inSequences) glyphOf.emplace(character, glyph);
    }
  }
  return glyphOf;
}

// Characters the font cannot show are drawn as its replacement character,
// else as a question mark, else blank.
std::optional<std::size_t> FallbackGlyph(const GlyphOfCharacter& glyphOf) {
  for (char32_t character : {U'\uFFFD', U'?'}) {
    if (auto found = glyphOf.find(character); found != glyphOf.end()) {
      return found->second;
    }
  }
  return std::nullopt;
}

// Looks up the Unicode character of each code page byte and copies that glyph's rows. The font
// starts zeroed, so each skipped byte stays a blank cell.
Font8x16 ArrangeByCp437(ByteSpan bytes, const PsfLayout& layout,
                        const GlyphOfCharacter& glyphOf) {
  const std::optional<std::size_t> fallback = FallbackGlyph(glyphOf);
  Font8x16 font;
  for (int byte = 0; byte < 256; ++byte) {
    // NUL, the blank and the no-break blank all show as empty cells.
    if (byte == 0 || byte == ' ' || byte == 255) continue;
    const auto found = glyphOf.find(Cp437ToUnicode(byte));
    const std::optional<std::size_t> glyph =
        found != glyphOf.end() ? std::optional(found->second) : fallback;
    if (!glyph) continue;
    // Glyph 3 of a PSF1 font is at 4 + 3 * 16 = 52. The table reader stores only indices below
    // glyphCount, so the 16 rows lie in the checked glyph area.
    const std::uint8_t* rows =
        bytes.data() + layout.glyphOffset + *glyph * kGlyphBytes;
    std::copy(rows, rows + kGlyphBytes, font.glyphs[byte].begin());
  }
  return font;
}

std::variant<Font8x16, FontFault> ParseUncompressed(ByteSpan bytes) {
  const auto layout = LayoutOf(bytes);
  if (const auto* error = std::get_if<FontFault>(&layout)) return *error;
  const PsfLayout& psf = std::get<PsfLayout>(layout);
  // The first test keeps the subtraction from wrapping, and dividing avoids a product that could
  // overflow. With 4100 bytes and an offset of 4, exactly 256 glyphs fit.
  if (bytes.size() < psf.glyphOffset ||
      (bytes.size() - psf.glyphOffset) / kGlyphBytes < psf.glyphCount) {
    return FontFault{"its glyphs are cut short"};
  }
  // Without the table nothing tells which character a glyph shows, so the font is refused rather
  // than taken in glyph order.
  if (!psf.tableOffset) return FontFault{"it has no Unicode table"};
  const auto glyphOf = ReadUnicodeTable(bytes, psf);
  if (const auto* error = std::get_if<FontFault>(&glyphOf)) return *error;
  return ArrangeByCp437(bytes, psf, std::get<GlyphOfCharacter>(glyphOf));
}

}  // namespace

// The limit holds for the bytes as given, and Gunzip applies it again to what they unpack to. Only
// one gzip layer is removed; a second one inside is refused as not a PSF font.
std::variant<Font8x16, FontFault> ParsePsfFont(ByteSpan fileBytes) {
  if (fileBytes.size() > kMaxFontBytes) {
    return FontFault{"the file is larger than 4 MiB"};
  }
  if (!IsGzip(fileBytes)) return ParseUncompressed(fileBytes);
  const auto unpacked = Gunzip(fileBytes);
  if (const auto* error = std::get_if<FontFault>(&unpacked)) return *error;
  return ParseUncompressed(std::get<Bytes>(unpacked));
}

std::variant<Font8x16, FontFault> LoadPsfFont(
    const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return FontFault{error.message()};
  // Tested before the buffer is made, so a huge file costs no memory.
  if (size > kMaxFontBytes) return FontFault{"the file is larger than 4 MiB"};
  Bytes bytes(size);
  std::ifstream file(path, std::ios::binary);
  // A read that gets fewer than size bytes fails too, for example when the file has shrunk since
  // its size was taken.
  if (!file.read(reinterpret_cast<char*>(bytes.data()),
                 static_cast<std::streamsize>(size))) {
    return FontFault{"the file cannot be read"};
  }
  return ParsePsfFont(bytes);
}

}  // namespace kelvanor
