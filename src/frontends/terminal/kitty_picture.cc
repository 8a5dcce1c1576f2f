/*
 * Builds command strings for the kitty graphics protocol and returns them for the caller to send.
 * Palette indices become RGB bytes, which are compressed, encoded as base64 and cut into chunks.
 * KittyPlacement carries no pixels and relies on the id of an image sent earlier.
 */
#include "frontends/terminal/kitty_picture.h"

#include <glib.h>
#include <zlib.h>

#include <string_view>
#include <vector>

namespace kelvanor {
namespace {

constexpr std::size_t kChunkBytes = 4096;  // the protocol's largest chunk

std::vector<std::uint8_t> Rgb(std::span<const std::uint8_t> indices,
                              const PictureColours& colours) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(indices.size() * 3);
  for (const std::uint8_t index : indices) {
    const std::uint32_t colour = colours[index & 15];
    // The casts keep the low byte, so 0xAA5500 is stored as AA, 55, 00.
    rgb.push_back(static_cast<std::uint8_t>(colour >> 16));
    rgb.push_back(static_cast<std::uint8_t>(colour >> 8));
    rgb.push_back(static_cast<std::uint8_t>(colour));
  }
  return rgb;
}

std::string Base64OfCompressed(const std::vector<std::uint8_t>& bytes) {
  // Room for the worst case; compress2 then overwrites the size with the length it really used,
  // and just that much is encoded.
  uLongf compressedSize = compressBound(bytes.size());
  std::vector<Bytef> compressed(compressedSize);
  compress2(compressed.data(), &compressedSize, bytes.data(), bytes.size(),
            Z_BEST_SPEED);
  gchar* text = g_base64_encode(compressed.data(), compressedSize);
  std::string base64(text);
  g_free(text);
  return base64;
}

}  // namespace

std::string KittyPicture(std::span<const std::uint8_t> indices, PixelSize size,
                         const PictureColours& colours, int id) {
  const std::string data = Base64OfCompressed(Rgb(indices, colours));
  std::string commands;
  // The first chunk alone carries the image's settings, and m=1 says that more follows: 10,000
  // characters go out as 4096, 4096 and 1808. The test for at == 0 sends one closing command even
  // for empty data.
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunkBytes) {
    const bool last = at + kChunkBytes >= data.size();
    commands += "\x1b_G";
    if (at == 0) {
      commands += "a=T,f=24,o=z,q=2,C=1,s=" + std::to_string(size.width) +
                  ",v=" + std::to_string(size.height) +
                  ",i=" + std::to_string(id) + ",";
    }
    commands += last ? "m=0;" : "m=1;";
    commands += std::string_view(data).substr(at, kChunkBytes);
    commands += "\x1b\\";
  }
  return commands;
}

std::string KittyPlacement(int id) {
  return "\x1b_Ga=p,q=2,C=1,i=" + std::to_string(id) + "\x1b\\";
}

}  // namespace kelvanor
