#include "graphics/flood_fill.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kelvanor {
namespace {

// The fill works on whole segments: maximal runs of a row that hold no
// pixel of the border colour. Every pixel of a segment is reachable from
// every other, so a segment is filled at once, and its ends are found with
// memchr/memrchr rather than pixel by pixel. Filled segments are remembered
// by their first pixel, not by colour, so pixels that already have the fill
// colour are filled through like any other.
class SegmentFill {
 public:
  SegmentFill(Picture& picture, std::uint8_t fillColour,
              std::uint8_t borderColour)
      : pixels_(picture.pixels.data()),
        width_(picture.width),
        height_(picture.height),
        fillColour_(fillColour),
        borderColour_(borderColour),
        filledStarts_(picture.pixels.size()) {}

  void FillFrom(int seedX, int seedY) {
    FillSegmentAt(seedX, seedY);
    while (!pending_.empty()) {
      const Span span = pending_.back();
      pending_.pop_back();
      FillSegmentsOver(span);
    }
  }

 private:
  // A filled segment x1..x2 of row y whose neighbouring rows are still to
  // be searched.
  struct Span {
    int x1;
    int x2;
    int y;
  };

  std::uint8_t* Row(int y) const { return pixels_ + y * width_; }

  // Fills the segment through (x, y), which is not of the border colour,
  // unless it was filled before. Returns the segment's last x.
  int FillSegmentAt(int x, int y) {
    std::uint8_t* row = Row(y);
    const void* leftBorder = memrchr(row, borderColour_, x);
    const int x1 =
        leftBorder ? static_cast<const std::uint8_t*>(leftBorder) - row + 1 : 0;
    const void* rightBorder = std::memchr(row + x, borderColour_, width_ - x);
    const int x2 = rightBorder
                       ? static_cast<const std::uint8_t*>(rightBorder) - row - 1
                       : width_ - 1;
    const std::size_t start = static_cast<std::size_t>(y) * width_ + x1;
    if (filledStarts_[start]) return x2;
    filledStarts_[start] = true;
    std::memset(row + x1, fillColour_, static_cast<std::size_t>(x2 - x1 + 1));
    if (y > 0) pending_.push_back({x1, x2, y - 1});
    if (y + 1 < height_) pending_.push_back({x1, x2, y + 1});
    return x2;
  }

  // Fills every segment of row span.y that touches x1..x2.
  void FillSegmentsOver(const Span& span) {
    const std::uint8_t* row = Row(span.y);
    for (int x = span.x1; x <= span.x2; ++x) {
      if (row[x] != borderColour_) x = FillSegmentAt(x, span.y) + 1;
    }
  }

  std::uint8_t* pixels_;
  int width_;
  int height_;
  std::uint8_t fillColour_;
  std::uint8_t borderColour_;
  // One flag per pixel, set at each filled segment's first pixel: one
  // allocation for the whole fill instead of one per row.
  std::vector<bool> filledStarts_;
  std::vector<Span> pending_;
};

}  // namespace

void FillFrom(Picture& picture, int x, int y, int fillColour,
              int borderColour) {
  const auto border = static_cast<std::uint8_t>(borderColour & 15);
  if (picture.Contains(x, y) && picture.At(x, y) != border) {
    SegmentFill(picture, static_cast<std::uint8_t>(fillColour & 15), border)
        .FillFrom(x, y);
  }
}

}  // namespace kelvanor
