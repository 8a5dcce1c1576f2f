#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/screen_model.h"
#include "graphics/painter.h"
#include "graphics/palette.h"
#include "schematic/schematic_frame.h"

namespace kelvanor::bench {
namespace {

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
void DrawBorder(ScreenModel& screen) {
  screen = ScreenModel();
  screen.SetMode(ScreenMode::kGraphics);
  Painter painter(screen.MutableFramebuffer());
  painter.SetColour(kWhite);
  painter.DrawBoxOutline(kBorder.left, kBorder.top, kBorder.right,
                         kBorder.bottom);
}

// Both benchmarks draw the panel outline between the two fills and take it
// away again afterwards, so that every iteration finds the screen as the
// first did; that work is the same on both sides of the comparison.
void DrawPanelOutline(Painter& painter, const Box& panel) {
  painter.SetColour(kWhite);
  painter.DrawBoxOutline(panel.left, panel.top, panel.right, panel.bottom);
}

void ErasePanelOutline(Painter& painter, const Box& panel) {
  painter.SetColour(kBlue);
  painter.DrawBoxOutline(panel.left, panel.top, panel.right, panel.bottom);
}

void FillInside(ScreenModel& screen, const Box& box, int colour) {
  std::uint8_t* pixels = screen.MutableFramebuffer().pixels.data();
  for (int y = box.top + 1; y < box.bottom; ++y) {
    std::uint8_t* row = pixels + y * kGraphicsWidth;
    std::fill(row + box.left + 1, row + box.right,
              static_cast<std::uint8_t>(colour));
  }
}

void FloodFillFrame(ScreenModel& screen, const Box& panel) {
  Painter painter(screen.MutableFramebuffer());
  painter.FloodFill(kBorder.left + 1, kBorder.top + 1, kBlue, kWhite);
  DrawPanelOutline(painter, panel);
  painter.FloodFill(panel.left + 1, panel.top + 1, kBlack, kWhite);
  ErasePanelOutline(painter, panel);
}

void StdFillFrame(ScreenModel& screen, const Box& panel) {
  Painter painter(screen.MutableFramebuffer());
  FillInside(screen, kBorder, kBlue);
  DrawPanelOutline(painter, panel);
  FillInside(screen, panel, kBlack);
  ErasePanelOutline(painter, panel);
}

// The comparison holds only while both ways leave the very same screen.
bool FillsAgree(benchmark::State& state, const Box& panel) {
  ScreenModel screen;
  DrawBorder(screen);
  FloodFillFrame(screen, panel);
  const std::vector<std::uint8_t> flooded = screen.framebuffer().pixels;
  DrawBorder(screen);
  StdFillFrame(screen, panel);
  if (screen.framebuffer().pixels != flooded) {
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
  ScreenModel screen;
  DrawBorder(screen);
  for (auto _ : state) {
    FloodFillFrame(screen, panel);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kFrameLabel);
}
BENCHMARK(BM_FrameFloodFills)->Unit(benchmark::kMicrosecond);

// The same pixels written row by row with std::fill: the plain cost of
// colouring them, without finding them.
void BM_FrameStdFill(benchmark::State& state) {
  const Box panel = ThirdOrderPanel();
  if (!FillsAgree(state, panel)) return;
  ScreenModel screen;
  DrawBorder(screen);
  for (auto _ : state) {
    StdFillFrame(screen, panel);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kFrameLabel);
}
BENCHMARK(BM_FrameStdFill)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvanor::bench
