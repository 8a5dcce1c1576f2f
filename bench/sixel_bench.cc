#include <benchmark/benchmark.h>

#include <string>

#include "console/screen_model.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/terminal/chafa_pixels.h"
#include "third_order_pass.h"

namespace kelvanor::bench {
namespace {

// Showing the third-order schematic as one sixel picture, as the terminal
// front end does for each new graphics screen: the framebuffer scaled to
// RGB and encoded by chafa, at scale 1 (640 x 480) and at scale 2 (1280 x
// 960, a terminal of 1920 x 1080 pixels).
void BM_SixelScreen(benchmark::State& state) {
  const std::optional<ScreenModel> results = ThirdOrderResultsScreen(state);
  if (!results) return;
  const ScreenModel& screen = *results;
  const int scale = static_cast<int>(state.range(0));
  const PixelLayout layout{
      scale,  {kGraphicsWidth * scale, kGraphicsHeight * scale}, 0, 0, 0, 0,
      {8, 16}};
  char* environment[] = {nullptr};
  PixelEncoder encoder(PixelProtocol::kSixel, environment);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string picture =
        encoder.Encode(screen.framebuffer().pixels, layout);
    bytes = picture.size();
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetLabel(std::to_string(layout.image.width) + " x " +
                 std::to_string(layout.image.height) + ", " +
                 std::to_string(bytes / 1024) + " KiB");
}
BENCHMARK(BM_SixelScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvanor::bench
