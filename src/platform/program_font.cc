#include "platform/program_font.h"

namespace kelvanor {

const Font8x16& ProgramFont() {
  // Blank glyphs until the console font loader is in place.
  static const Font8x16 font{};
  return font;
}

}  // namespace kelvanor
