#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "frontends/terminal/size_notice.h"
#include "frontends/terminal/terminal_graphics.h"
#include "frontends/terminal/terminal_input.h"

namespace kelvanor {

// The two protocols terminals have for pixels, or none: symbols.
enum class PixelProtocol { kNone, kSixel, kKitty };

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// What the program learned of the terminal: its answers to the queries
// (QueryText), and what the terminal library knows of its kind.
struct TerminalKnowledge {
  std::optional<std::vector<int>> deviceAttributes;  // none: no answer yet
  bool kittyGraphics = false;  // the kitty graphics query was answered OK
  std::optional<PixelSize> sixelArea;  // the largest sixel image it takes
  std::optional<PixelSize> textAreaPixels;
  std::optional<PixelSize> cellPixels;
  bool libraryKnowsSixel = false;  // from the environment: TERM and the like
  bool libraryKnowsKitty = false;
  bool insideMultiplexer = false;  // tmux or screen, from the environment

  // Takes in one answer; false for an event that is none.
  bool Learn(const TerminalEvent& event);

 private:
  void LearnGraphicsAttribute(const GraphicsAttributeReply& reply);
};

// The queries to send at start, the device attributes last: every terminal
// answers those, so their answer tells that the others have been answered
// or will never be. The kitty query goes only to a terminal the library
// takes for one that may understand it.
std::string QueryText(bool askKitty);

// The queries to send after a change of the terminal's size: the largest
// sixel image (XTSMGRAPHICS, its maximum rather than the current area,
// which terminals keep at the window's size), the text area and the cell in
// pixels.
std::string ResizeQueryText();

// The protocol for the graphics screen. `kSymbols` never uses pixels.
// `kAuto` takes what the terminal says it has (sixel in its device
// attributes, an OK to the kitty query), and what the library knows only
// when the terminal did not answer; inside tmux or screen only the
// multiplexer's own answer counts, so pixels are used only where it passes
// them through. `kPixels` uses pixels even where nothing tells of them:
// what the terminal or the library names, else sixel.
PixelProtocol ChoosePixelProtocol(TerminalGraphics choice,
                                  const TerminalKnowledge& knowledge);

// Where the picture stands: its size in pixels, and the cells it covers
// (from 0), centred in the terminal above its last row, which stays free
// so that the terminal never scrolls.
struct PixelLayout {
  int scale = 0;  // 0: scaled down smoothly to `image`
  PixelSize image;
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
  PixelSize cell;
  bool operator==(const PixelLayout&) const = default;
};

// The layout in a terminal of `cells` and `pixels` (its text area), whose
// sixel images may be at most `limit` (none: no limit): the largest whole
// scale of 640 x 480 that fits, or the largest 4:3 size below it, a whole
// number of sixel bands (6 pixels) high. Nothing when the terminal's pixel
// size is unknown.
std::optional<PixelLayout> LayoutPixels(TerminalSize cells,
                                        std::optional<PixelSize> pixels,
                                        std::optional<PixelSize> limit);

// The text area in pixels from what is known: the terminal's own report of
// its window size (TIOCGWINSZ), else its answers to the queries.
std::optional<PixelSize> TextAreaPixels(TerminalSize cells,
                                        PixelSize reportedPixels,
                                        const TerminalKnowledge& knowledge);

// The cell of the terminal (from 0) over which the screen's cell (row,
// column) (from 1) lies.
struct CellPosition {
  int row = 0;
  int column = 0;
  bool operator==(const CellPosition&) const = default;
};
CellPosition CellOverScreenCell(const PixelLayout& layout, int row, int column);

}  // namespace kelvanor
