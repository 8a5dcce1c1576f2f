#pragma once

namespace kelvanor {

// How the terminal shows the graphics screen: as its real pixels where the
// terminal can show them (kAuto asks it), always as pixels, or as symbols.
enum class TerminalGraphics { kAuto, kPixels, kSymbols };

}  // namespace kelvanor
