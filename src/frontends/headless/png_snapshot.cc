#include "frontends/headless/png_snapshot.h"

#include <png.h>

#include <array>
#include <system_error>

#include "console/palette.h"
#include "console/program_end.h"
#include "console/text_render.h"

namespace kelvanor {
namespace {

std::array<std::uint8_t, 3 * kVgaPalette.size()> PaletteAsRgb() {
  std::array<std::uint8_t, 3 * kVgaPalette.size()> rgb{};
  for (std::size_t i = 0; i < kVgaPalette.size(); ++i) {
    rgb[3 * i] = static_cast<std::uint8_t>(kVgaPalette[i] >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(kVgaPalette[i] >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(kVgaPalette[i]);
  }
  return rgb;
}

std::string PictureName(int number, ScreenMode mode) {
  std::string digits = std::to_string(number);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits + (mode == ScreenMode::kText ? "-text.png" : "-graphics.png");
}

// The simplified libpng interface's description of an indexed picture; it
// reports errors in its `message` instead of jumping out of the caller.
png_image IndexedImage(int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kVgaPalette.size();
  return image;
}

bool SizeMatches(int width, int height, std::span<const std::uint8_t> pixels) {
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<std::size_t>(width) * height;
}

constexpr const char* kSizeMismatch =
    "the picture's size does not match its pixels";

}  // namespace

std::optional<std::string> WritePng(const std::filesystem::path& path,
                                    int width, int height,
                                    std::span<const std::uint8_t> pixels) {
  if (!SizeMatches(width, height, pixels)) return kSizeMismatch;
  const auto palette = PaletteAsRgb();
  png_image image = IndexedImage(width, height);
  const bool written = png_image_write_to_file(
      &image, path.c_str(), 0, pixels.data(), width, palette.data());
  png_image_free(&image);
  if (written) return std::nullopt;
  return image.message;
}

std::optional<std::string> EncodePng(int width, int height,
                                     std::span<const std::uint8_t> pixels,
                                     std::string& png) {
  if (!SizeMatches(width, height, pixels)) return kSizeMismatch;
  const auto palette = PaletteAsRgb();
  png_image image = IndexedImage(width, height);
  // Asked once for the size, then written into a buffer of that size.
  png_alloc_size_t size = 0;
  bool written = png_image_write_to_memory(
      &image, nullptr, &size, 0, pixels.data(), width, palette.data());
  if (written) {
    png.resize(size);
    written = png_image_write_to_memory(&image, png.data(), &size, 0,
                                        pixels.data(), width, palette.data());
    png.resize(size);
  }
  png_image_free(&image);
  if (written) return std::nullopt;
  return image.message;
}

ScreenPicture PictureOf(const ScreenModel& screen, const Font8x16& font) {
  if (screen.mode() == ScreenMode::kGraphics) {
    return {ScreenMode::kGraphics, kGraphicsWidth, kGraphicsHeight,
            screen.pixels()};
  }
  return {ScreenMode::kText, kTextScreenWidth, kTextScreenHeight,
          RenderTextScreen(screen, font)};
}

SnapshotRecorder::SnapshotRecorder(std::filesystem::path directory,
                                   const Font8x16& font)
    : directory_(std::move(directory)), font_(font) {
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error) {
    EndProgram(kExitFatalError, "kelvanor: cannot make the directory " +
                                    directory_.string() + ": " +
                                    error.message());
  }
}

void SnapshotRecorder::Record(const ScreenModel& screen) {
  ScreenPicture picture = PictureOf(screen, font_);
  if (picture == lastWritten_) return;
  const std::filesystem::path path =
      directory_ / PictureName(picturesWritten_ + 1, picture.mode);
  if (auto error =
          WritePng(path, picture.width, picture.height, picture.pixels)) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot write " + path.string() + ": " + *error);
  }
  ++picturesWritten_;
  lastWritten_ = std::move(picture);
}

}  // namespace kelvanor
