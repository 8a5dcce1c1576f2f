/*
 * Decides by which pixel protocol a picture can be shown and builds the escape sequences for it,
 * returning strings for the caller to write. The constructor seeds knowledge_ from the
 * environment, the answers passed to Learn add to it, and Protocol derives the choice afresh on
 * each call, so a late answer takes effect at once. sent_ remembers the last picture encoded and
 * pictureUp_ whether it is on the screen. Picture sets both and Removal clears only the second,
 * which lets a kitty image be placed again without sending its pixels.
 */
#include "frontends/terminal/terminal_pixels.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "frontends/terminal/chafa_pixels.h"
#include "frontends/terminal/kitty_picture.h"
#include "frontends/terminal/sixel_picture.h"

namespace kelvanor {
namespace {

// The one image the program keeps in a kitty terminal.
constexpr int kKittyImageId = 31;

std::string Decimal(int value) {
  // A 32-bit int takes at most 11 characters ("-2147483648"), so to_chars has room. It writes no
  // terminator, hence the string built from the range.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string(digits, end);
}

// The TERM prefix is a second sign beside the variables, since a remote login passes TERM on but
// usually not TMUX or STY: "screen-256color" counts as inside.
bool InsideMultiplexer() {
  const char* term = std::getenv("TERM");
  const std::string_view type = term == nullptr ? "" : term;
  return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr ||
         type.starts_with("screen") || type.starts_with("tmux");
}

// `indices` of `size` on black to `padded`, from the top left.
std::vector<std::uint8_t> Padded(const std::vector<std::uint8_t>& indices,
                                 PixelSize size, PixelSize padded) {
  std::vector<std::uint8_t> out(
      static_cast<std::size_t>(padded.width) * padded.height, 0);
  // Rows are copied one by one because the two widths differ: a 3 x 2 image padded to 4 x 3 has
  // its second row moved from index 3 to index 4. The minimums crop an image larger than the
  // target.
  for (int y = 0; y < std::min(size.height, padded.height); ++y) {
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * size.width,
                std::min(size.width, padded.width),
                out.begin() + static_cast<std::ptrdiff_t>(y) * padded.width);
  }
  return out;
}

}  // namespace

TerminalPixels::TerminalPixels(TerminalGraphics choice, char** environment,
                               bool coloursWanted)
    : choice_(choice), colours_(PictureColoursOf(coloursWanted)) {
  const LibraryKnowledge library = LibraryKnowledgeOf(environment);
  knowledge_.libraryKnowsSixel = library.sixel;
  knowledge_.libraryKnowsKitty = library.kitty;
  knowledge_.insideMultiplexer = InsideMultiplexer();
}

std::string TerminalPixels::Queries() const {
  if (choice_ == TerminalGraphics::kSymbols) return "";
  return QueryText(knowledge_.libraryKnowsKitty &&
                   !knowledge_.insideMultiplexer);
}

std::string TerminalPixels::ResizeQueries() const {
  if (choice_ == TerminalGraphics::kSymbols) return "";
  return ResizeQueryText();
}

bool TerminalPixels::Learn(const TerminalEvent& event) {
  // Both copies must be taken before knowledge_.Learn changes what they are compared with. An
  // answer that is taken in but alters neither the protocol nor a measurement returns false, which
  // spares a redraw.
  const PixelProtocol before = Protocol();
  const TerminalKnowledge earlier = knowledge_;
  if (!knowledge_.Learn(event)) return false;
  return Protocol() != before || knowledge_.sixelArea != earlier.sixelArea ||
         knowledge_.textAreaPixels != earlier.textAreaPixels ||
         knowledge_.cellPixels != earlier.cellPixels;
}

// The device attributes alone settle the matter; other answers may still be missing and can change
// the picture later through Learn.
bool TerminalPixels::settled() const {
  return choice_ == TerminalGraphics::kSymbols ||
         knowledge_.deviceAttributes.has_value();
}

PixelProtocol TerminalPixels::Protocol() const {
  return ChoosePixelProtocol(choice_, knowledge_);
}

std::optional<PixelLayout> TerminalPixels::Layout(
    TerminalSize cells, PixelSize reportedPixels) const {
  const PixelProtocol protocol = Protocol();
  if (protocol == PixelProtocol::kNone) return std::nullopt;
  // Only sixel is held to the largest area the terminal reported; for kitty the limit stays empty.
  const std::optional<PixelSize> limit =
      protocol == PixelProtocol::kSixel ? knowledge_.sixelArea : std::nullopt;
  return LayoutPixels(cells, TextAreaPixels(cells, reportedPixels, knowledge_),
                      limit);
}

bool TerminalPixels::IsSent(std::span<const std::uint8_t> framebuffer,
                            const PixelLayout& layout,
                            PixelProtocol protocol) const {
  // With both ends given, std::equal also compares the lengths, so a framebuffer of another size
  // never matches. The colours need no comparison, as they are fixed at construction.
  return sent_ && sent_->protocol == protocol && sent_->layout == layout &&
         std::equal(framebuffer.begin(), framebuffer.end(),
                    sent_->framebuffer.begin(), sent_->framebuffer.end());
}

// A sixel picture is the image itself; a kitty picture is padded to the
// cells it covers, which it then fills exactly.
std::string TerminalPixels::Encoded(std::span<const std::uint8_t> framebuffer,
                                    const PixelLayout& layout,
                                    PixelProtocol protocol) const {
  const std::vector<std::uint8_t> indices =
      ScaledIndices(framebuffer, layout.image);
  if (protocol == PixelProtocol::kSixel) {
    return SixelPicture(indices, layout.image, colours_);
  }
  // The full cell area in pixels: 80 columns of cells 8 wide give 640, even if the scaled image is
  // narrower.
  const PixelSize cells{layout.columns * layout.cell.width,
                        layout.rows * layout.cell.height};
  return KittyPicture(Padded(indices, layout.image, cells), cells, colours_,
                      kKittyImageId);
}

std::string TerminalPixels::Picture(std::span<const std::uint8_t> framebuffer,
                                    const PixelLayout& layout) {
  const PixelProtocol protocol = Protocol();
  const bool sent = IsSent(framebuffer, layout, protocol);
  if (sent && pictureUp_) return "";
  // The layout counts cells from 0 and the cursor sequence from 1, so top 2 and left 5 give row 3,
  // column 6.
  std::string sequences =
      "\x1b[" + Decimal(layout.top + 1) + ";" + Decimal(layout.left + 1) + "H";
  // Reached with `sent` true only after Removal. The kitty image is then placed by its id, while a
  // sixel picture must be encoded again because the terminal keeps no copy to recall.
  if (sent && protocol == PixelProtocol::kKitty) {
    sequences += KittyPlacement(kKittyImageId);
  } else {
    sequences += Encoded(framebuffer, layout, protocol);
    sent_ =
        SentPicture{{framebuffer.begin(), framebuffer.end()}, layout, protocol};
  }
  pictureUp_ = true;
  return sequences;
}

std::string TerminalPixels::Removal() {
  // sent_ is kept on purpose: the delete command without further keys takes away placements but
  // not the image data, so Picture can still place the image by its id.
  pictureUp_ = false;
  return sent_ && sent_->protocol == PixelProtocol::kKitty ? "\x1b_Ga=d\x1b\\"
                                                           : "";
}

}  // namespace kelvanor
