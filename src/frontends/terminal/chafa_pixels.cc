#include "frontends/terminal/chafa_pixels.h"

#include <chafa.h>

#include <algorithm>
#include <vector>

#include "console/screen_model.h"

namespace kelvanor {
namespace {

ChafaTermInfo* DetectTerminal(char** environment) {
  return chafa_term_db_detect(chafa_term_db_get_default(), environment);
}

}  // namespace

LibraryKnowledge LibraryKnowledgeOf(char** environment) {
  ChafaTermInfo* info = DetectTerminal(environment);
  const LibraryKnowledge knowledge{
      chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS) != FALSE,
      chafa_term_info_have_seq(
          info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1) != FALSE};
  chafa_term_info_unref(info);
  return knowledge;
}

// The terminal's sequences, completed by chafa's fallback ones where its
// kind is not known to show pictures although it answered that it does.
struct PixelEncoder::Chafa {
  ChafaTermInfo* terminal = nullptr;
  ChafaCanvas* canvas = nullptr;
  PixelLayout canvasLayout;

  ~Chafa() {
    if (canvas != nullptr) chafa_canvas_unref(canvas);
    if (terminal != nullptr) chafa_term_info_unref(terminal);
  }
};

PixelEncoder::PixelEncoder(PixelProtocol protocol, char** environment)
    : protocol_(protocol), chafa_(std::make_unique<Chafa>()) {
  chafa_->terminal = DetectTerminal(environment);
  ChafaTermInfo* fallback =
      chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  chafa_term_info_supplement(chafa_->terminal, fallback);
  chafa_term_info_unref(fallback);
}

PixelEncoder::~PixelEncoder() = default;

// A sixel picture is laid out in pixels, one "cell" to each; a kitty
// picture in the terminal's cells, which it fills exactly when the pixels
// are padded to whole cells.
std::string PixelEncoder::Encode(std::span<const std::uint8_t> framebuffer,
                                 const PixelLayout& layout) {
  const bool sixel = protocol_ == PixelProtocol::kSixel;
  const PixelSize canvasPixels =
      sixel ? layout.image
            : PixelSize{layout.columns * layout.cell.width,
                        layout.rows * layout.cell.height};
  if (chafa_->canvas == nullptr || !(chafa_->canvasLayout == layout)) {
    if (chafa_->canvas != nullptr) chafa_canvas_unref(chafa_->canvas);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_pixel_mode(
        config, sixel ? CHAFA_PIXEL_MODE_SIXELS : CHAFA_PIXEL_MODE_KITTY);
    if (sixel) {
      chafa_canvas_config_set_geometry(config, canvasPixels.width,
                                       canvasPixels.height);
      chafa_canvas_config_set_cell_geometry(config, 1, 1);
    } else {
      chafa_canvas_config_set_geometry(config, layout.columns, layout.rows);
      chafa_canvas_config_set_cell_geometry(config, layout.cell.width,
                                            layout.cell.height);
    }
    // Sixteen colours need no dithering, and must not get any.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_->canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_->canvasLayout = layout;
  }
  const int scale = std::max(layout.scale, 1);
  const PixelSize source = layout.scale >= 1
                               ? (sixel ? layout.image : canvasPixels)
                               : PixelSize{kGraphicsWidth, kGraphicsHeight};
  const std::vector<std::uint8_t> rgb =
      FramebufferRgb(framebuffer, scale, source);
  chafa_canvas_draw_all_pixels(chafa_->canvas, CHAFA_PIXEL_RGB8, rgb.data(),
                               source.width, source.height, source.width * 3);
  GString* printed = chafa_canvas_print(chafa_->canvas, chafa_->terminal);
  std::string sequences(printed->str, printed->len);
  g_string_free(printed, TRUE);
  return sequences;
}

}  // namespace kelvanor
