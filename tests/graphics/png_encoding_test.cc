/*
 * Writes small pictures as PNG, to files and to memory, and reads them back to compare colours
 * with the VGA palette. Each test works in a scratch directory that the fixture creates and
 * removes; an empty optional from the encoder means success.
 */
#include "graphics/png_encoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/palette.h"
#include "png_file.h"
#include "scratch_path.h"

namespace kelvanor::testing {
namespace {

namespace fs = std::filesystem;

class PngEncodingTest : public ::testing::Test {
 protected:
  PngEncodingTest() : directory(ScratchPath("kelvanor-png-encoding-")) {
    fs::create_directories(directory);
  }
  // Runs even when an ASSERT leaves the test body early.
  ~PngEncodingTest() override { fs::remove_all(directory); }

  fs::path directory;
};

TEST_F(PngEncodingTest, WritesEveryPaletteColourAsTheVgaAdapterShowsIt) {
  Picture picture(16, 3);
  std::vector<std::uint8_t>& pixels = picture.pixels;
  // Each of the three rows holds the colours 0 to 15 in order.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 16;
  ASSERT_EQ(WritePng(directory / "colours.png", picture), std::nullopt);
  const PngFile back = ReadPng(directory / "colours.png");
  EXPECT_EQ(back.width, 16);
  EXPECT_EQ(back.height, 3);
  ASSERT_EQ(back.rgb.size(), pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    EXPECT_EQ(back.rgb[i], kVgaPalette[pixels[i]]) << i;
  }
}

TEST_F(PngEncodingTest, ReportsWhyAPictureCannotBeWritten) {
  const Picture square(2, 2, 1);
  EXPECT_NE(WritePng(directory / "missing" / "x.png", square), std::nullopt);
  Picture tooFewPixels = square;
  // The picture now claims 3 x 2 = 6 pixels but holds only 4.
  tooFewPixels.width = 3;
  EXPECT_NE(WritePng(directory / "short.png", tooFewPixels), std::nullopt);
}

TEST_F(PngEncodingTest, EncodesInMemoryWhatItWritesToAFile) {
  Picture picture(5, 4, 3);
  picture.At(4, 3) = 14;
  ASSERT_EQ(WritePng(directory / "file.png", picture), std::nullopt);
  std::string encoded;
  ASSERT_EQ(EncodePng(picture, encoded), std::nullopt);
  const fs::path fromMemory = directory / "memory.png";
  {
    // The inner scope closes the stream, so every byte is in the file before ReadPng opens it.
    std::ofstream out(fromMemory, std::ios::binary);
    out << encoded;
  }
  const PngFile file = ReadPng(directory / "file.png");
  EXPECT_EQ(ReadPng(fromMemory).rgb, file.rgb);
  EXPECT_EQ(file.At(4, 3), kVgaPalette[14]);
  EXPECT_EQ(file.At(0, 0), kVgaPalette[3]);
}

}  // namespace
}  // namespace kelvanor::testing
