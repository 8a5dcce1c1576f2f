#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/font.h"
#include "graphics/picture.h"

namespace kelvanor {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 480;
inline constexpr int kCellWidth = kGlyphWidth;
inline constexpr int kCellHeight = kGlyphHeight;
inline constexpr int kGraphicsRows = kGraphicsHeight / kCellHeight;  // 30

enum class ScreenMode { kText, kGraphics };

// One cell of the text screen: a code-page-437 byte in PC colours.
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  bool operator==(const TextCell&) const = default;
};

// A cell of the graphics screen's text grid that a text was written into, so
// that a front end which cannot show pixels can still show the character.
struct GraphicsTextCell {
  bool holdsText = false;
  std::uint8_t character = ' ';
  std::uint8_t colour = 15;
  bool operator==(const GraphicsTextCell&) const = default;
};

// Everything a front end needs to show the screen: the text cells, the
// graphics framebuffer of palette indices, the cursor and which screen is up.
// It does no I/O; every console and drawing operation acts on it alone.
// Rows and columns are counted from 1, pixels from 0.
class ScreenModel {
 public:
  ScreenModel();

  ScreenMode mode() const { return mode_; }
  void SetMode(ScreenMode mode);

  // Rows of the character grid of the screen that is up: 25 or 30.
  int rows() const;

  const TextCell& TextAt(int row, int column) const;
  void SetText(int row, int column, TextCell cell);
  // Moves rows first+1..last up by one row and blanks row last with `blank`.
  void ScrollTextUp(int firstRow, int lastRow, TextCell blank);
  void FillText(int firstRow, int lastRow, TextCell blank);

  std::uint8_t PixelAt(int x, int y) const;
  void SetPixel(int x, int y, std::uint8_t colour);
  // The graphics screen's 640 x 480 pixels.
  const Picture& framebuffer() const { return framebuffer_; }
  // Write access for drawing (a Painter, a glyph); counts as a change of
  // every row.
  Picture& MutableFramebuffer();

  const GraphicsTextCell& GraphicsTextAt(int row, int column) const;
  void SetGraphicsText(int row, int column, GraphicsTextCell cell);
  // Moves the graphics grid rows first+1..last (pixels and text marks) up
  // by one cell row and fills row last with colour `blankColour`.
  void ScrollGraphicsUp(int firstRow, int lastRow, std::uint8_t blankColour);
  // Every pixel `colour`, no text marks.
  void ClearGraphics(std::uint8_t colour);

  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  void SetCursor(int row, int column);
  // True while the console waits for typed input at the cursor.
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible);

  // Takes every cell, pixel and the cursor from `earlier` (a copy of this
  // model kept before another screen was shown); counts as a change, so
  // the revision keeps growing and every row counts as changed.
  void Restore(const ScreenModel& earlier);

  // Grows on every change, so a front end redraws only when it moved. A
  // write that leaves the screen as it was is no change.
  std::uint64_t revision() const { return revision_; }
  // The revision at which character row `row` (1 to 30, of whichever
  // screen) last changed: its text cells, its pixels or its text marks, or
  // the switch of screens. A front end that has shown revision r redraws
  // the rows whose revision is above r and no others.
  std::uint64_t RowRevision(int row) const;

 private:
  void Touch() { ++revision_; }
  void TouchRows(int firstRow, int lastRow);
  void TouchAllRows() { TouchRows(1, kGraphicsRows); }

  ScreenMode mode_ = ScreenMode::kText;
  std::array<TextCell, kTextColumns * kTextRows> text_{};
  Picture framebuffer_;
  std::array<GraphicsTextCell, kTextColumns * kGraphicsRows> graphicsText_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  bool cursorVisible_ = false;
  std::uint64_t revision_ = 0;
  std::array<std::uint64_t, kGraphicsRows> rowRevisions_{};
};

}  // namespace kelvanor
