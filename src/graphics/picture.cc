/*
 * Builds filled pictures and whole-number enlargements, computing the pixel counts in size_t so
 * that the product does not overflow an int.
 */
#include "graphics/picture.h"

namespace kelvanor {

Picture::Picture(int widthPixels, int heightPixels, std::uint8_t colour)
    : width(widthPixels),
      height(heightPixels),
      pixels(static_cast<std::size_t>(widthPixels) * heightPixels, colour) {}

Picture Scaled(const Picture& picture, int scale) {
  Picture scaled;
  scaled.width = picture.width * scale;
  scaled.height = picture.height * scale;
  scaled.pixels.reserve(static_cast<std::size_t>(scaled.width) * scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    // Integer division repeats the source rows: at scale 3, rows 0 to 2 read source row 0 and row
    // 3 reads row 1.
    const std::uint8_t* row =
        picture.pixels.data() +
        static_cast<std::size_t>(y / scale) * picture.width;
    for (int x = 0; x < scaled.width; ++x)
      scaled.pixels.push_back(row[x / scale]);
  }
  return scaled;
}

}  // namespace kelvanor
