/*
 * Keeps the cells, pixels and cursor of both screens and records what changed. A change to content
 * raises revision_ and stamps the rows concerned with the new value, which a front end compares
 * with the revision it last showed. A cursor change raises revision_ but stamps no row. The
 * single-cell, pixel and cursor setters compare first, so writing the same value again costs no
 * redraw.
 */
#include "console/screen_model.h"

#include <algorithm>
#include <cassert>

namespace kelvanor {
namespace {

// Cells lie row by row: row 2, column 1 is index 80, and row 25, column 80 is 1999, the last one.
int TextIndex(int row, int column) {
  assert(row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns);
  return (row - 1) * kTextColumns + (column - 1);
}

int GraphicsTextIndex(int row, int column) {
  assert(row >= 1 && row <= kGraphicsRows && column >= 1 &&
         column <= kTextColumns);
  return (row - 1) * kTextColumns + (column - 1);
}

// Pixels 0 to 15 belong to row 1, pixel 16 starts row 2.
int RowOfPixel(int y) { return y / kCellHeight + 1; }

}  // namespace

ScreenModel::ScreenModel() : framebuffer_(kGraphicsWidth, kGraphicsHeight) {}

void ScreenModel::SetMode(ScreenMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  TouchAllRows();
}

int ScreenModel::rows() const {
  return mode_ == ScreenMode::kText ? kTextRows : kGraphicsRows;
}

const TextCell& ScreenModel::TextAt(int row, int column) const {
  return text_[TextIndex(row, column)];
}

void ScreenModel::SetText(int row, int column, TextCell cell) {
  TextCell& stored = text_[TextIndex(row, column)];
  if (stored == cell) return;
  stored = cell;
  TouchRows(row, row);
}

void ScreenModel::ScrollTextUp(int firstRow, int lastRow, TextCell blank) {
  auto first = text_.begin() + TextIndex(firstRow, 1);
  auto last = text_.begin() + TextIndex(lastRow, 1);
  // The target starts before the source, so the overlapping copy is sound when it runs forwards.
  // With rows 1 to 24, rows 2 to 24 land on 1 to 23; when first and last are the same row, nothing
  // is copied and the row is only blanked.
  std::copy(first + kTextColumns, last + kTextColumns, first);
  std::fill(last, last + kTextColumns, blank);
  TouchRows(firstRow, lastRow);
}

void ScreenModel::FillText(int firstRow, int lastRow, TextCell blank) {
  std::fill(text_.begin() + TextIndex(firstRow, 1),
            text_.begin() + TextIndex(lastRow, 1) + kTextColumns, blank);
  TouchRows(firstRow, lastRow);
}

void ScreenModel::Restore(const ScreenModel& earlier) {
  // The copy brings its own, older revision. With this model at 50 and the copy at 40, keeping 50
  // makes the restored screen revision 51, with all rows stamped 51; otherwise a front end that
  // had shown 50 would see nothing new.
  const std::uint64_t revision = revision_;
  *this = earlier;
  revision_ = revision;
  TouchAllRows();
}

std::uint8_t ScreenModel::PixelAt(int x, int y) const {
  assert(framebuffer_.Contains(x, y));
  return framebuffer_.At(x, y);
}

void ScreenModel::SetPixel(int x, int y, std::uint8_t colour) {
  assert(framebuffer_.Contains(x, y));
  std::uint8_t& stored = framebuffer_.At(x, y);
  if (stored == colour) return;
  stored = colour;
  const int row = RowOfPixel(y);
  TouchRows(row, row);
}

// The rows are stamped before the caller draws, so pixels written through a reference kept past
// the next showing go unrecorded.
Picture& ScreenModel::MutableFramebuffer() {
  TouchAllRows();
  return framebuffer_;
}

const GraphicsTextCell& ScreenModel::GraphicsTextAt(int row, int column) const {
  return graphicsText_[GraphicsTextIndex(row, column)];
}

void ScreenModel::SetGraphicsText(int row, int column, GraphicsTextCell cell) {
  GraphicsTextCell& stored = graphicsText_[GraphicsTextIndex(row, column)];
  if (stored == cell) return;
  stored = cell;
  TouchRows(row, row);
}

void ScreenModel::ScrollGraphicsUp(int firstRow, int lastRow,
                                   std::uint8_t blankColour) {
  // One character row is 640 * 16 = 10240 pixels. Pixels and text marks must move by the same row,
  // or the marks would name characters that no longer stand there.
  const int rowPixels = kGraphicsWidth * kCellHeight;
  auto firstPixel = framebuffer_.pixels.begin() + (firstRow - 1) * rowPixels;
  auto lastPixel = framebuffer_.pixels.begin() + (lastRow - 1) * rowPixels;
  std::copy(firstPixel + rowPixels, lastPixel + rowPixels, firstPixel);
  std::fill(lastPixel, lastPixel + rowPixels, blankColour);

  auto firstCell = graphicsText_.begin() + GraphicsTextIndex(firstRow, 1);
  auto lastCell = graphicsText_.begin() + GraphicsTextIndex(lastRow, 1);
  std::copy(firstCell + kTextColumns, lastCell + kTextColumns, firstCell);
  std::fill(lastCell, lastCell + kTextColumns, GraphicsTextCell{});
  TouchRows(firstRow, lastRow);
}

void ScreenModel::ClearGraphics(std::uint8_t colour) {
  std::fill(framebuffer_.pixels.begin(), framebuffer_.pixels.end(), colour);
  graphicsText_.fill(GraphicsTextCell{});
  TouchAllRows();
}

// No range is checked here: column 81, just right of a full line, is a position the console uses.
void ScreenModel::SetCursor(int row, int column) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  cursorRow_ = row;
  cursorColumn_ = column;
  Touch();
}

void ScreenModel::SetCursorVisible(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  Touch();
}

std::uint64_t ScreenModel::RowRevision(int row) const {
  assert(row >= 1 && row <= kGraphicsRows);
  return rowRevisions_[static_cast<std::size_t>(row - 1)];
}

void ScreenModel::TouchRows(int firstRow, int lastRow) {
  // Raising the revision first gives the rows the new number. Both row bounds are included, hence
  // the end at lastRow rather than lastRow - 1.
  Touch();
  std::fill(rowRevisions_.begin() + (firstRow - 1),
            rowRevisions_.begin() + lastRow, revision_);
}

}  // namespace kelvanor
