/*
 * Encodes palette-index pictures as PNG through libpng's simplified interface, to a file or into a
 * string. Both ways check the size first, because libpng gets a bare pixel pointer and would read
 * width times height bytes from it. They then share one colour map and image description, and hand
 * over the pixels unconverted, since each byte already is an index into the map. The message is an
 * array inside the struct, so it can still be read after png_image_free.
 */
#include "graphics/png_encoding.h"

#include <png.h>

#include <array>
#include <cstdint>

#include "graphics/palette.h"

namespace kelvanor {
namespace {

std::array<std::uint8_t, 3 * kVgaPalette.size()> PaletteAsRgb() {
  std::array<std::uint8_t, 3 * kVgaPalette.size()> rgb{};
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
    // The casts keep the low byte of each shifted value: 0xAA5500 becomes AA, 55, 00.
    rgb[3 * i] = static_cast<std::uint8_t>(kVgaPalette[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(kVgaPalette[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(kVgaPalette[i]);
  }
  return rgb;
}

// The simplified libpng interface's description of an indexed picture; it
// reports errors in its `message` instead of jumping out of the caller.
png_image IndexedImage(const Picture& picture) {
  // libpng requires the struct's opaque pointer to be null at the start, which the zeroing
  // ensures.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kVgaPalette.size();
  return image;
}

bool SizeMatches(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() ==
             static_cast<std::size_t>(picture.width) * picture.height;
}

constexpr const char* kSizeMismatch =
    "the picture's size does not match its pixels";

}  // namespace

std::optional<std::string> WritePng(const std::filesystem::path& path,
                                    const Picture& picture) {
  if (!SizeMatches(picture)) return kSizeMismatch;
  const auto palette = PaletteAsRgb();
  png_image image = IndexedImage(picture);
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(),
                              picture.width, palette.data());
  png_image_free(&image);
  if (written) return std::nullopt;
  return image.message;
}

std::optional<std::string> EncodePng(const Picture& picture, std::string& png) {
  if (!SizeMatches(picture)) return kSizeMismatch;
  const auto palette = PaletteAsRgb();
  png_image image = IndexedImage(picture);
  // Asked once for the size, then written into a buffer of that size.
  png_alloc_size_t size = 0;
  bool written = png_image_write_to_memory(&image, nullptr, &size, 0,
                                           picture.pixels.data(), picture.width,
                                           palette.data());
  if (written) {
    png.resize(size);
    written = png_image_write_to_memory(&image, png.data(), &size, 0,
                                        picture.pixels.data(), picture.width,
                                        palette.data());
    // The call sets size to the bytes it wrote, so the string ends exactly there. A failure in the
    // first call leaves png untouched; one in the second does not.
    png.resize(size);
  }
  png_image_free(&image);
  if (written) return std::nullopt;
  return image.message;
}

}  // namespace kelvanor
