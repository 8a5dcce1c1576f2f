/*
 * Compares the schematic of each filter order pixel by pixel with a stored PNG. The test draws on
 * the fixture's console and sets the framebuffer's palette indices against those that
 * ReadIndexedPng recovers from the picture's colours. With KELVANOR_BLESS_GOLDEN set, the same
 * test writes the picture instead and compares nothing.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/graphics_fixture.h"
#include "graphics/palette.h"
#include "graphics/png_encoding.h"
#include "schematic/schematics.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

// The golden pictures sit beside this test; tools/bless-golden-images.sh
// rewrites them from the drawings as they stand, in the tree it runs in.
fs::path GoldenDirectory() {
  // The environment variable wins over the directory compiled in under the same name, so a built
  // test can be pointed at other pictures.
  const char* chosen = std::getenv("KELVANOR_GOLDEN_DIR");
  return fs::path(chosen != nullptr ? chosen : KELVANOR_GOLDEN_DIR);
}

// Only the variable's presence counts: an empty value or "0" switches blessing on too.
bool Blessing() { return std::getenv("KELVANOR_BLESS_GOLDEN") != nullptr; }

// The picture as palette indices; empty when it cannot be read.
std::vector<std::uint8_t> ReadIndexedPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from the format as well as
  // the dimensions.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  const bool read =
      image.width == kGraphicsWidth && image.height == kGraphicsHeight &&
      png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
  png_image_free(&image);
  if (!read) return {};
  std::vector<std::uint8_t> indices;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // Packed as 0xRRGGBB. A colour missing from the palette leaves the index at the palette's
    // size, one past the last valid entry.
    const std::uint32_t colour = rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
    std::size_t index = 0;
    while (index < kVgaPalette.size() && kVgaPalette[index] != colour) ++index;
    indices.push_back(static_cast<std::uint8_t>(index));
  }
  return indices;
}

struct GoldenCase {
  const char* name;
  void (*draw)(TextConsole&);
};

void PrintTo(const GoldenCase& golden, std::ostream* out) {
  *out << golden.name;
}

class GoldenImageTest : public GraphicsTest,
                        public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenImageTest, DrawingMatchesItsGoldenPicture) {
  GetParam().draw(dialogue.console);
  const Picture& picture = dialogue.screen().framebuffer();
  const std::vector<std::uint8_t>& drawn = picture.pixels;
  const fs::path golden =
      GoldenDirectory() / (GetParam().name + std::string(".png"));
  if (Blessing()) {
    EXPECT_EQ(WritePng(golden, picture), std::nullopt);
    return;
  }
  const std::vector<std::uint8_t> expected = ReadIndexedPng(golden);
  // An unreadable picture comes back empty and has to stop the test before the loop indexes it.
  ASSERT_EQ(expected.size(), drawn.size()) << "cannot read " << golden;
  int differing = 0;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    differing += drawn[i] != expected[i];
  if (differing != 0) {
    const fs::path actual = fs::path(::testing::TempDir()) /
                            (GetParam().name + std::string(".png"));
    WritePng(actual, picture);
    ADD_FAILURE() << differing << " pixels differ from " << golden
                  << "; the drawing is in " << actual;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ThreeOrders, GoldenImageTest,
    ::testing::Values(GoldenCase{"first-order", DrawFirstOrderSchematic},
                      GoldenCase{"second-order", DrawSecondOrderSchematic},
                      GoldenCase{"third-order", DrawThirdOrderSchematic}),
    [](const auto& test) {
      std::string name = test.param.name;
      // GoogleTest does not allow hyphens in test names, so "first-order" becomes "firstorder".
      std::erase(name, '-');
      return name;
    });

}  // namespace
}  // namespace kelvanor::testing
