#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontends/terminal/picture_pixels.h"
#include "frontends/terminal/pixel_graphics.h"
#include "frontends/terminal/terminal_input.h"

namespace kelvanor {

// The terminal front end's pictures: what it asks the terminal, what it
// learns from the answers, and the sequences that show the graphics screen
// as pixels. It writes nothing itself.
class TerminalPixels {
 public:
  // `coloursWanted` false (NO_COLOR) draws the pictures in greys.
  TerminalPixels(TerminalGraphics choice, char** environment,
                 bool coloursWanted);

  // The queries to write once at start; empty when pictures are not wanted.
  std::string Queries() const;

  // The queries whose answers a change of the terminal's size may change:
  // the largest sixel image and the text area; empty when pictures are not
  // wanted.
  std::string ResizeQueries() const;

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
  // to its first cell included; nothing when that very picture is up
  // already. A kitty picture the terminal still holds is only placed again.
  std::string Picture(std::span<const std::uint8_t> framebuffer,
                      const PixelLayout& layout);

  // What takes the pictures off the screen before text is drawn where they
  // were (a kitty picture stays over text; a sixel one goes with a clear).
  std::string Removal();

 private:
  // The picture last sent: what it showed, where, and by which protocol.
  struct SentPicture {
    std::vector<std::uint8_t> framebuffer;
    PixelLayout layout;
    PixelProtocol protocol = PixelProtocol::kNone;
  };

  PixelProtocol Protocol() const;
  bool IsSent(std::span<const std::uint8_t> framebuffer,
              const PixelLayout& layout, PixelProtocol protocol) const;
  std::string Encoded(std::span<const std::uint8_t> framebuffer,
                      const PixelLayout& layout, PixelProtocol protocol) const;

  TerminalGraphics choice_;
  PictureColours colours_;
  TerminalKnowledge knowledge_;
  std::optional<SentPicture> sent_;
  bool pictureUp_ = false;  // the picture sent is on the screen
};

}  // namespace kelvanor
