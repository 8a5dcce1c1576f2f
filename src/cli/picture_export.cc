/*
 * Makes pictures by running the screen drawing code on a TextConsole of its own and copying out
 * the palette indexes. The response plot is read straight from the console, while the results
 * display, which waits for a key, gets a front end that answers it and keeps the screen. Enlarging
 * is a separate step on a finished picture.
 */
#include "cli/picture_export.h"

#include <optional>

#include "console/front_end.h"
#include "console/text_console.h"
#include "plot/response_plot.h"
#include "response/response_screen.h"
#include "results/results_panels.h"
#include "schematic/schematics.h"

namespace kelvanor {
namespace {

// Answers the first wait with Enter and keeps the screen it was shown then.
class FirstWaitFrontEnd final : public FrontEnd {
 public:
  Key NextKey(const ScreenModel& screen) override {
    // Copied on the first wait only, so nothing drawn after the Enter changes the kept screen.
    if (!shown_) shown_ = screen;
    return Key::Of(KeyKind::kEnter);
  }
  void Beep() override {}
  // Needs an earlier NextKey call, since the optional is read without a check.
  const ScreenModel& shown() const { return *shown_; }

 private:
  std::optional<ScreenModel> shown_;
};

}  // namespace

Picture SchematicScreenPicture(const FilterDesign& design,
                               const Font8x16& font) {
  FirstWaitFrontEnd frontEnd;
  TextConsole console;
  console.Reset(&frontEnd);
  console.SetFont(&font);
  DrawSchematicOf(console, design.request.order);
  ShowResults(console, design);
  return {kGraphicsWidth, kGraphicsHeight, frontEnd.shown().pixels()};
}

Picture ResponseScreenPicture(const DesignReport& report,
                              const Font8x16& font) {
  // A console without a front end: it draws, and nothing waits for a key.
  TextConsole console;
  console.Reset(nullptr);
  console.SetFont(&font);
  const DesignRequest& request = report.design.request;
  DrawResponsePlot(console,
                   LayOutResponsePlot(static_cast<int>(request.order),
                                      request.cutoffHz, report.analysis));
  return {kGraphicsWidth, kGraphicsHeight, console.screen().pixels()};
}

Picture Scaled(const Picture& picture, int scale) {
  Picture scaled{picture.width * scale, picture.height * scale, {}};
  scaled.pixels.reserve(static_cast<std::size_t>(scaled.width) * scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    // Integer division finds the source row: at scale 3, rows 6, 7 and 8 all repeat row 2.
    const std::uint8_t* row =
        picture.pixels.data() +
        static_cast<std::size_t>(y / scale) * picture.width;
    for (int x = 0; x < scaled.width; ++x)
      scaled.pixels.push_back(row[x / scale]);
  }
  return scaled;
}

}  // namespace kelvanor
