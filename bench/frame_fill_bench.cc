#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/screen_model.h"
#include "console/text_console.h"
#include "schematic/graphics.h"
#include "schematic/schematic_frame.h"

namespace kelvanor::bench {
namespace {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kWhite = 15;

// The frame's outlines: the border around the field, and the third order's
// panel box, the tallest of the three.
struct Box {
  int left, top, right, bottom;
};
constexpr Box kBorder = {1, 18, 638, 463};
constexpr int kPanelLeft = 8, kPanelRight = 195;
constexpr const char* kFrameLabel = "third-order frame";

Box ThirdOrderPanel() {
  const PanelGeometry& panel = PanelGeometryFor(FilterOrder::kThird);
  return {kPanelLeft, panel.topY, kPanelRight, panel.bottomY};
}

// A graphics screen holding the white border, as the frame has it before
// its first fill.
void DrawBorder() {
  Console().Reset(nullptr);
  EnterGraphicsMode();
  SetColour(kWhite);
  DrawBoxOutline(kBorder.left, kBorder.top, kBorder.right, kBorder.bottom);
}

// Both benchmarks draw the panel outline between the two fills and take it
// away again afterwards, so that every iteration finds the screen as the
// first did; that work is the same on both sides of the comparison.
void DrawPanelOutline(const Box& panel) {
  SetColour(kWhite);
  DrawBoxOutline(panel.left, panel.top, panel.right, panel.bottom);
}

void ErasePanelOutline(const Box& panel) {
  SetColour(kBlue);
  DrawBoxOutline(panel.left, panel.top, panel.right, panel.bottom);
}

void FillInside(const Box& box, int colour) {
  std::uint8_t* pixels = Console().screen().MutablePixels();
  for (int y = box.top + 1; y < box.bottom; ++y) {
    std::uint8_t* row = pixels + y * kGraphicsWidth;
    std::fill(row + box.left + 1, row + box.right,
              static_cast<std::uint8_t>(colour));
  }
}

void FloodFillFrame(const Box& panel) {
  FloodFill(kBorder.left + 1, kBorder.top + 1, kBlue, kWhite);
  DrawPanelOutline(panel);
  FloodFill(panel.left + 1, panel.top + 1, kBlack, kWhite);
  ErasePanelOutline(panel);
}

void StdFillFrame(const Box& panel) {
  FillInside(kBorder, kBlue);
  DrawPanelOutline(panel);
  FillInside(panel, kBlack);
  ErasePanelOutline(panel);
}

// The comparison holds only while both ways leave the very same screen.
bool FillsAgree(benchmark::State& state, const Box& panel) {
  DrawBorder();
  FloodFillFrame(panel);
  const std::vector<std::uint8_t> flooded = Console().screen().pixels();
  DrawBorder();
  StdFillFrame(panel);
  if (Console().screen().pixels() != flooded) {
    state.SkipWithError("the flood fills and std::fill cover other pixels");
    return false;
  }
  return true;
}

// The frame's two flood fills: the blue field inside the border, then the
// black panel inside its box.
void BM_FrameFloodFills(benchmark::State& state) {
  const Box panel = ThirdOrderPanel();
  if (!FillsAgree(state, panel)) return;
  DrawBorder();
  for (auto _ : state) {
    FloodFillFrame(panel);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kFrameLabel);
  Console().Reset(nullptr);
}
BENCHMARK(BM_FrameFloodFills)->Unit(benchmark::kMicrosecond);

// The same pixels written row by row with std::fill: the plain cost of
// colouring them, without finding them.
void BM_FrameStdFill(benchmark::State& state) {
  const Box panel = ThirdOrderPanel();
  if (!FillsAgree(state, panel)) return;
  DrawBorder();
  for (auto _ : state) {
    StdFillFrame(panel);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kFrameLabel);
  Console().Reset(nullptr);
}
BENCHMARK(BM_FrameStdFill)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvanor::bench
