/*
 * Turns the bytes of an xwd screenshot into a frame of opaque colours. The whole file is read
 * first, then its header and length are checked, and only then are pixels assembled in the file's
 * byte order and split into channels by the header's masks. A refused file gives nullopt and a
 * reason in the error string. The channel depth is returned beside the frame, so that a comparison
 * can leave out bits the display lacks.
 */
#include "xwd_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace kelvanor::testing {
namespace {

// The fields of the file header that matter here, by index; every field is
// a 32-bit big-endian number.
enum HeaderField {
  kHeaderSize = 0,
  kPixmapFormat = 2,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kVisualClass = 13,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColourCount = 19,
  kFieldCount = 25
};
constexpr std::uint32_t kZPixmap = 2;
constexpr std::uint32_t kTrueColor = 4;
constexpr std::uint32_t kDirectColor = 5;
constexpr std::size_t kColourEntrySize = 12;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// For the bytes 34 12 with the least significant first, index runs 1, 0 and the value is 0x1234;
// with msbFirst it is 0x3412.
std::uint32_t PixelValue(const std::uint8_t* bytes, int size, bool msbFirst) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    const int index = msbFirst ? i : size - 1 - i;
    value = value << 8 | bytes[index];
  }
  return value;
}

std::uint16_t BigEndian16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// How the channels of a pixel value become colours: on TrueColor directly
// by the masks, on DirectColor through the colour map, one entry a value.
class ChannelDecoder {
 public:
  ChannelDecoder(const std::array<std::uint32_t, kFieldCount>& header,
                 const std::uint8_t* colourMap)
      : direct_(header[kVisualClass] == kDirectColor),
        masks_{header[kRedMask], header[kGreenMask], header[kBlueMask]},
        colourCount_(header[kColourCount]),
        colourMap_(colourMap) {}

  std::uint32_t Decode(std::uint32_t pixel) const {
    std::uint32_t colour = 0xFF000000;
    for (int channel = 0; channel < 3; ++channel) {
      colour |= Value(pixel, channel) << (16 - 8 * channel);
    }
    return colour;
  }

 private:
  // The 8-bit value of one channel (0 red, 1 green, 2 blue).
  std::uint32_t Value(std::uint32_t pixel, int channel) const {
    const std::uint32_t mask = masks_[channel];
    const int shift = std::countr_zero(mask);
    const std::uint32_t index = (pixel & mask) >> shift;
    // A DirectColor index beyond the colour map falls through to the scaling used for TrueColor.
    if (direct_ && index < colourCount_) {
      // Each entry: pixel (4 bytes), red, green, blue (2 bytes each), ...
      const std::uint8_t* entry = colourMap_ + index * kColourEntrySize;
      // Map colours are 16 bits wide, so only the high byte is kept.
      return BigEndian16(entry + 4 + 2 * channel) >> 8;
    }
    // Stretches or narrows the channel's range to 0 to 255: with mask 0xF800 the shift is 11 and
    // the largest index 31, so 31 gives 255 and 16 gives 4080 / 31 = 131.
    return index * 255 / (mask >> shift);
  }

  bool direct_;
  std::array<std::uint32_t, 3> masks_;
  std::uint32_t colourCount_;
  // Points into the file's bytes without owning them, so they must outlive the decoder.
  const std::uint8_t* colourMap_;
};

}  // namespace

std::optional<XwdImage> ReadXwdImage(const std::filesystem::path& path,
                                     std::string& error) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                        std::istreambuf_iterator<char>()};
  // A file that cannot be opened leaves no bytes and ends here too.
  if (bytes.size() < kFieldCount * 4) {
    error = "not an xwd file: " + path.string();
    return std::nullopt;
  }
  std::array<std::uint32_t, kFieldCount> header{};
  for (int i = 0; i < kFieldCount; ++i) {
    header[i] = BigEndian32(bytes.data() + 4 * i);
  }
  const std::uint32_t bitsPerPixel = header[kBitsPerPixel];
  const bool trueOrDirect = header[kVisualClass] == kTrueColor ||
                            header[kVisualClass] == kDirectColor;
  // Zero masks must be refused before decoding: ChannelDecoder would shift a 32-bit number by 32,
  // which is undefined, and then divide by the result.
  if (header[kPixmapFormat] != kZPixmap || !trueOrDirect ||
      (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
       bitsPerPixel != 32) ||
      header[kRedMask] == 0 || header[kGreenMask] == 0 ||
      header[kBlueMask] == 0) {
    error = "unsupported xwd picture format";
    return std::nullopt;
  }
  const std::size_t dataStart =
      header[kHeaderSize] + header[kColourCount] * kColourEntrySize;
  const std::size_t bytesPerLine = header[kBytesPerLine];
  Frame frame{
      static_cast<int>(header[kWidth]), static_cast<int>(header[kHeight]), {}};
  if (bytes.size() < dataStart + bytesPerLine * frame.height) {
    error = "xwd file is cut short";
    return std::nullopt;
  }
  const ChannelDecoder decoder(header, bytes.data() + header[kHeaderSize]);
  const int bytesPerPixel = static_cast<int>(bitsPerPixel / 8);
  const bool msbFirst = header[kByteOrder] != 0;
  frame.pixels.reserve(static_cast<std::size_t>(frame.width) * frame.height);
  for (int y = 0; y < frame.height; ++y) {
    // Rows are stepped by the header's line length, not by width times pixel size, so padding at
    // the end of a row is skipped.
    const std::uint8_t* line = bytes.data() + dataStart + y * bytesPerLine;
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t pixel =
          PixelValue(line + x * bytesPerPixel, bytesPerPixel, msbFirst);
      frame.pixels.push_back(decoder.Decode(pixel));
    }
  }
  // Starting at 8 caps deeper displays, as decoded channels have 8 bits: masks of 5, 6 and 5 bits
  // give 5, three of 10 bits give 8.
  int channelBits = 8;
  for (int field : {kRedMask, kGreenMask, kBlueMask}) {
    channelBits = std::min(channelBits, std::popcount(header[field]));
  }
  return XwdImage{std::move(frame), channelBits};
}

}  // namespace kelvanor::testing
