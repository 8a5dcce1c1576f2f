/*
 * Reads a PNG file into a Frame through libpng's simplified API, passing on libpng's own message
 * when either step fails.
 */
#include "png_picture.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace kelvanor::testing {

std::optional<Frame> ReadPngPicture(const std::filesystem::path& path,
                                    std::string& error) {
  png_image image{};
  // libpng checks the version before it reads, and needs the rest of the structure zeroed.
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = image.message;
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  Frame frame{
      static_cast<int>(image.width), static_cast<int>(image.height), {}};
  frame.pixels.reserve(rgb.size() / 3);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Bytes 12, 34, 56 in hex become 0xFF123456.
    frame.pixels.push_back(0xFF000000 | std::uint32_t{rgb[i]} << 16 |
                           std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  }
  return frame;
}

}  // namespace kelvanor::testing
