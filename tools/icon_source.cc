// Writes a PNG picture as C++ source defining kelvanor::kWindowIcon, so the
// window carries its icon in the program.
// Usage: icon_source PICTURE.png OUTPUT.cc

#include <png.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  // One 0xAARRGGBB value per pixel, row by row from the top.
  std::vector<std::uint32_t> argbPixels;
};

// Reads in libpng's two steps: the first call fills in the size, the second decodes the pixels. On
// failure it prints libpng's message and leaves the picture unchanged.
bool ReadPicture(const char* path, Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::cerr << "icon_source: " << path << ": " << image.message << '\n';
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng converts other pixel layouts to
  // these four bytes.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    std::cerr << "icon_source: " << path << ": " << image.message << '\n';
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    // Bytes 11 22 33 FF become 0xFF112233. Widening to 32 unsigned bits first keeps the alpha
    // shift from overflowing int.
    picture.argbPixels.push_back(
        std::uint32_t{rgba[i + 3]} << 24 | std::uint32_t{rgba[i]} << 16 |
        std::uint32_t{rgba[i + 1]} << 8 | std::uint32_t{rgba[i + 2]});
  }
  return true;
}

void WriteSource(const Picture& picture, std::ostream& out) {
  out << "// Written by tools/icon_source.cc from data/kelvanor.svg.\n"
         "#include \"frontends/window/window_icon.h\"\n\n"
         "namespace kelvanor {\nnamespace {\n\n"
         "constexpr std::uint32_t kPixels[] = {";
  out << std::hex;
  for (std::size_t i = 0; i < picture.argbPixels.size(); ++i) {
    out << (i % 8 == 0 ? "\n    " : " ") << "0x" << picture.argbPixels[i]
        << ',';
  }
  // Back to decimal, or a width of 32 would be written as 20.
  out << std::dec << "\n};\n\n}  // namespace\n\n"
      << "const WindowIcon kWindowIcon{" << picture.width << ", "
      << picture.height << ", kPixels};\n\n}  // namespace kelvanor\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: icon_source PICTURE.png OUTPUT.cc\n";
    return 2;
  }
  Picture picture;
  if (!ReadPicture(argv[1], picture)) return 1;
  std::ofstream out(argv[2]);
  WriteSource(picture, out);
  // Closing flushes the buffer, so the check below also catches late write errors, besides a
  // failed open.
  out.close();
  if (!out) {
    std::cerr << "icon_source: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
