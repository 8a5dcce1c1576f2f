#include <benchmark/benchmark.h>

#include <string>

#include "console/screen_model.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/picture_pixels.h"
#include "frontends/terminal/sixel_picture.h"
#include "third_order_pass.h"

namespace kelvanor::bench {
namespace {

// Showing the third-order schematic as one sixel picture, as the terminal
// front end does for each new graphics screen: the framebuffer's palette
// indices scaled and encoded in its 16 colours, at scale 1 (640 x 480) and
// at scale 2 (1280 x 960, a terminal of 1920 x 1080 pixels).
void BM_SixelScreen(benchmark::State& state) {
  const std::optional<ScreenModel> results = ThirdOrderResultsScreen(state);
  if (!results) return;
  const ScreenModel& screen = *results;
  const int scale = static_cast<int>(state.range(0));
  const PixelSize size{kGraphicsWidth * scale, kGraphicsHeight * scale};
  const PictureColours colours = PictureColoursOf(true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string picture = SixelPicture(
        ScaledIndices(screen.framebuffer().pixels, size), size, colours);
    bytes = picture.size();
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetLabel(std::to_string(size.width) + " x " +
                 std::to_string(size.height) + ", " +
                 std::to_string(bytes / 1024) + " KiB");
}
BENCHMARK(BM_SixelScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvanor::bench
