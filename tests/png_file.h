#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kelvanor::testing {

// A PNG file as its reader sees it, whatever its colour type.
struct PngFile {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel, row major
  std::uint32_t At(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * width + x];
  }
};

// Reads the PNG at `path` through libpng; a test failure and an empty
// picture when it cannot.
inline PngFile ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  PngFile result;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return result;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return result;
  }
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    result.rgb.push_back(std::uint32_t{bytes[i]} << 16 |
                         std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return result;
}

}  // namespace kelvanor::testing
