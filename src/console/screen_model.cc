#include "console/screen_model.h"

#include <algorithm>
#include <cassert>

namespace kelvanor {
namespace {

int TextIndex(int row, int column) {
  assert(row >= 1 && row <= kTextRows && column >= 1 && column <= kTextColumns);
  return (row - 1) * kTextColumns + (column - 1);
}

int GraphicsTextIndex(int row, int column) {
  assert(row >= 1 && row <= kGraphicsRows && column >= 1 &&
         column <= kTextColumns);
  return (row - 1) * kTextColumns + (column - 1);
}

int PixelIndex(int x, int y) {
  assert(x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight);
  return y * kGraphicsWidth + x;
}

}  // namespace

ScreenModel::ScreenModel() : pixels_(kGraphicsWidth * kGraphicsHeight, 0) {}

void ScreenModel::SetMode(ScreenMode mode) {
  mode_ = mode;
  Touch();
}

int ScreenModel::rows() const {
  return mode_ == ScreenMode::kText ? kTextRows : kGraphicsRows;
}

const TextCell& ScreenModel::TextAt(int row, int column) const {
  return text_[TextIndex(row, column)];
}

void ScreenModel::SetText(int row, int column, TextCell cell) {
  text_[TextIndex(row, column)] = cell;
  Touch();
}

void ScreenModel::ScrollTextUp(int firstRow, int lastRow, TextCell blank) {
  auto first = text_.begin() + TextIndex(firstRow, 1);
  auto last = text_.begin() + TextIndex(lastRow, 1);
  std::copy(first + kTextColumns, last + kTextColumns, first);
  std::fill(last, last + kTextColumns, blank);
  Touch();
}

void ScreenModel::FillText(int firstRow, int lastRow, TextCell blank) {
  std::fill(text_.begin() + TextIndex(firstRow, 1),
            text_.begin() + TextIndex(lastRow, 1) + kTextColumns, blank);
  Touch();
}

void ScreenModel::Restore(const ScreenModel& earlier) {
  const std::uint64_t revision = revision_;
  *this = earlier;
  revision_ = revision;
  Touch();
}

std::uint8_t ScreenModel::PixelAt(int x, int y) const {
  return pixels_[PixelIndex(x, y)];
}

void ScreenModel::SetPixel(int x, int y, std::uint8_t colour) {
  pixels_[PixelIndex(x, y)] = colour;
  Touch();
}

std::uint8_t* ScreenModel::MutablePixels() {
  Touch();
  return pixels_.data();
}

const GraphicsTextCell& ScreenModel::GraphicsTextAt(int row, int column) const {
  return graphicsText_[GraphicsTextIndex(row, column)];
}

void ScreenModel::SetGraphicsText(int row, int column, GraphicsTextCell cell) {
  graphicsText_[GraphicsTextIndex(row, column)] = cell;
  Touch();
}

void ScreenModel::ScrollGraphicsUp(int firstRow, int lastRow,
                                   std::uint8_t blankColour) {
  const int rowPixels = kGraphicsWidth * kCellHeight;
  auto firstPixel = pixels_.begin() + (firstRow - 1) * rowPixels;
  auto lastPixel = pixels_.begin() + (lastRow - 1) * rowPixels;
  std::copy(firstPixel + rowPixels, lastPixel + rowPixels, firstPixel);
  std::fill(lastPixel, lastPixel + rowPixels, blankColour);

  auto firstCell = graphicsText_.begin() + GraphicsTextIndex(firstRow, 1);
  auto lastCell = graphicsText_.begin() + GraphicsTextIndex(lastRow, 1);
  std::copy(firstCell + kTextColumns, lastCell + kTextColumns, firstCell);
  std::fill(lastCell, lastCell + kTextColumns, GraphicsTextCell{});
  Touch();
}

void ScreenModel::ClearGraphics(std::uint8_t colour) {
  std::fill(pixels_.begin(), pixels_.end(), colour);
  graphicsText_.fill(GraphicsTextCell{});
  Touch();
}

void ScreenModel::SetCursor(int row, int column) {
  cursorRow_ = row;
  cursorColumn_ = column;
  Touch();
}

void ScreenModel::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  Touch();
}

}  // namespace kelvanor
