#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "frontends/terminal/chafa_pixels.h"
#include "frontends/terminal/pixel_graphics.h"
#include "frontends/terminal/terminal_input.h"

namespace kelvanor {

// The terminal front end's pictures: what it asks the terminal, what it
// learns from the answers, and the sequences that show the graphics screen
// as pixels. It writes nothing itself.
class TerminalPixels {
 public:
  TerminalPixels(TerminalGraphics choice, char** environment);
  ~TerminalPixels();
  TerminalPixels(const TerminalPixels&) = delete;
  TerminalPixels& operator=(const TerminalPixels&) = delete;

  // The queries to write once at start; empty when pictures are not wanted.
  std::string Queries() const;

  // Takes in one answer of the terminal; true when it changes how the
  // graphics screen shows, so that it must be drawn again.
  bool Learn(const TerminalEvent& event);

  // True once the terminal answered the queries, or when none were sent.
  bool settled() const;

  // Where the picture goes in a terminal of `cells` whose text area the
  // system reports as `reportedPixels` (0 x 0 when it does not); nothing
  // when the graphics screen shows as symbols.
  std::optional<PixelLayout> Layout(TerminalSize cells,
                                    PixelSize reportedPixels) const;

  // The sequences that draw `framebuffer` as `layout` places it, the move
  // to its first cell included.
  std::string Picture(std::span<const std::uint8_t> framebuffer,
                      const PixelLayout& layout);

  // What takes the pictures off the screen before text is drawn where they
  // were (a kitty picture stays over text; a sixel one goes with a clear).
  std::string Removal() const;

 private:
  PixelProtocol Protocol() const;

  TerminalGraphics choice_;
  char** environment_;
  TerminalKnowledge knowledge_;
  std::unique_ptr<PixelEncoder> encoder_;
  PixelProtocol encoderProtocol_ = PixelProtocol::kNone;
  bool registersSet_ = false;
};

}  // namespace kelvanor
