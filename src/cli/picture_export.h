#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/design_report.h"
#include "console/font.h"

namespace kelvanor {

// Row-major indexes of the PC palette.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The response screen as F2 shows it, drawn from the report's own analysis
// (so with its op-amp and spread settings), text in `font`.
Picture ResponseScreenPicture(const DesignReport& report, const Font8x16& font);

// The schematic screen of `design` with its parts list, as the results
// screen shows it while it waits for Enter, text in `font`.
Picture SchematicScreenPicture(const FilterDesign& design,
                               const Font8x16& font);

// Each pixel `scale` x `scale` pixels, as a whole-number zoom shows it.
Picture Scaled(const Picture& picture, int scale);

}  // namespace kelvanor
