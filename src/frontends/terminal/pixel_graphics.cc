/*
 * Finds out whether a terminal can show the graphics screen as pixels, and where the picture goes.
 * The query texts ask the terminal, and Learn files its replies in TerminalKnowledge. From that,
 * ChoosePixelProtocol picks the protocol and TextAreaPixels the size that LayoutPixels fits a
 * picture into. CellOverScreenCell maps positions through the finished layout.
 */
#include "frontends/terminal/pixel_graphics.h"

#include <algorithm>
#include <string>

#include "console/screen_model.h"
#include "graphics/palette.h"

namespace kelvanor {
namespace {

constexpr int kSixelAttribute = 4;
constexpr int kSixelBandPixels = 6;
constexpr int kSixelAreaItem = 2;

}  // namespace

// True means that the event was a terminal's reply, even one whose content is then ignored; other
// events give false and change nothing. A later reply of a kind overwrites the earlier one.
bool TerminalKnowledge::Learn(const TerminalEvent& event) {
  if (const auto* reply = std::get_if<DeviceAttributesReply>(&event)) {
    deviceAttributes = reply->attributes;
  } else if (const auto* kitty = std::get_if<KittyGraphicsReply>(&event)) {
    kittyGraphics = kitty->ok;
  } else if (const auto* graphics =
                 std::get_if<GraphicsAttributeReply>(&event)) {
    LearnGraphicsAttribute(*graphics);
  } else if (const auto* area = std::get_if<TextAreaPixelsReply>(&event)) {
    textAreaPixels = PixelSize{area->width, area->height};
  } else if (const auto* cell = std::get_if<CellPixelsReply>(&event)) {
    cellPixels = PixelSize{cell->width, cell->height};
  } else {
    return false;
  }
  return true;
}

void TerminalKnowledge::LearnGraphicsAttribute(
    const GraphicsAttributeReply& reply) {
  // A status other than 0 reports a failure, and a sixel area learnt before is kept.
  if (reply.status != 0) return;
  if (reply.item == kSixelAreaItem && reply.values.size() >= 2) {
    sixelArea = PixelSize{reply.values[0], reply.values[1]};
  }
}

std::string ResizeQueryText() {
  return "\x1b[?2;4;0S"  // the largest sixel image area (XTSMGRAPHICS)
         "\x1b[14t"      // text area in pixels
         "\x1b[16t";     // cell in pixels
}

// The pictures need 16 colour registers, which every sixel terminal has.
std::string QueryText(bool askKitty) {
  std::string queries = ResizeQueryText();
  // The action a=q has the terminal check a one-pixel image and answer without showing it.
  if (askKitty) queries += "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  // Device attributes are asked for last: terminals answer in order, so this reply also tells that
  // the earlier queries have had their turn.
  return queries + "\x1b[c";
}

PixelProtocol ChoosePixelProtocol(TerminalGraphics choice,
                                  const TerminalKnowledge& knowledge) {
  if (choice == TerminalGraphics::kSymbols) return PixelProtocol::kNone;
  const bool answered = knowledge.deviceAttributes.has_value();
  const bool saysSixel =
      answered &&
      std::count(knowledge.deviceAttributes->begin(),
                 knowledge.deviceAttributes->end(), kSixelAttribute) > 0;
  // The terminal's own word comes before the library's, and kitty before sixel when both are
  // there.
  if (knowledge.kittyGraphics) return PixelProtocol::kKitty;
  if (saysSixel) return PixelProtocol::kSixel;
  // Unless pixels are demanded, the library's view of the environment counts only for a terminal
  // that has not answered and is not inside a multiplexer. An answer without the sixel attribute
  // is thus taken as a no.
  const bool libraryCounts = !answered && !knowledge.insideMultiplexer;
  if (choice == TerminalGraphics::kPixels || libraryCounts) {
    if (knowledge.libraryKnowsSixel) return PixelProtocol::kSixel;
    if (knowledge.libraryKnowsKitty) return PixelProtocol::kKitty;
  }
  // Demanded pixels without any evidence are tried as sixels.
  return choice == TerminalGraphics::kPixels ? PixelProtocol::kSixel
                                             : PixelProtocol::kNone;
}

std::optional<PixelSize> TextAreaPixels(TerminalSize cells,
                                        PixelSize reportedPixels,
                                        const TerminalKnowledge& knowledge) {
  if (reportedPixels.width > 0 && reportedPixels.height > 0) {
    return reportedPixels;
  }
  if (knowledge.textAreaPixels) return knowledge.textAreaPixels;
  // The last resort multiplies up: cells of 10 x 20 pixels on an 80 x 24 terminal give 800 x 480.
  if (knowledge.cellPixels) {
    return PixelSize{knowledge.cellPixels->width * cells.columns,
                     knowledge.cellPixels->height * cells.rows};
  }
  return std::nullopt;
}

std::optional<PixelLayout> LayoutPixels(TerminalSize cells,
                                        std::optional<PixelSize> pixels,
                                        std::optional<PixelSize> limit) {
  // The terminal's last row is kept out of the picture, so a single row leaves no room for one.
  if (!pixels || cells.columns <= 0 || cells.rows <= 1) return std::nullopt;
  const PixelSize cell{pixels->width / cells.columns,
                       pixels->height / cells.rows};
  if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
  // Built from whole cells: 805 pixels over 80 columns make cells of 10 and a width of 800.
  int width = cell.width * cells.columns;
  int height = cell.height * (cells.rows - 1);
  if (limit) {
    width = std::min(width, limit->width);
    height = std::min(height, limit->height);
  }
  PixelLayout layout;
  layout.cell = cell;
  // The tighter axis decides: 1300 x 1000 pixels allow scale 2, an image of 1280 x 960. Scale 0
  // means that the screen has to shrink.
  layout.scale = std::min(width / kGraphicsWidth, height / kGraphicsHeight);
  if (layout.scale >= 1) {
    layout.image = {kGraphicsWidth * layout.scale,
                    kGraphicsHeight * layout.scale};
  } else {
    int imageHeight = std::min(height, width * 3 / 4);
    // Whole sixel bands, and a multiple of 6 also makes the 4:3 width exact: 600 x 400 pixels give
    // a height of 400, cut to 396, and a width of 528.
    imageHeight -= imageHeight % kSixelBandPixels;
    if (imageHeight <= 0) return std::nullopt;
    layout.image = {imageHeight * 4 / 3, imageHeight};
  }
  // Rounded up, so a partly covered cell counts as the picture's: 528 pixels over cells of 10 take
  // 53 columns.
  layout.columns = (layout.image.width + cell.width - 1) / cell.width;
  layout.rows = (layout.image.height + cell.height - 1) / cell.height;
  layout.left = std::max(0, (cells.columns - layout.columns) / 2);
  layout.top = std::max(0, (cells.rows - 1 - layout.rows) / 2);
  return layout;
}

CellPosition CellOverScreenCell(const PixelLayout& layout, int row,
                                int column) {
  // Finds the terminal cell under the screen cell's top left pixel. At scale 1 with cells of 10 x
  // 20, row 3 and column 5 start at y = 32 and x = 32, which is 1 row and 3 columns into the
  // picture.
  const long y = static_cast<long>(row - 1) * kCellHeight *
                 layout.image.height / kGraphicsHeight;
  const long x = static_cast<long>(column - 1) * kCellWidth *
                 layout.image.width / kGraphicsWidth;
  return {layout.top + static_cast<int>(y / layout.cell.height),
          layout.left + static_cast<int>(x / layout.cell.width)};
}

}  // namespace kelvanor
