#include "shell/screen_text.h"

#include "console/text_console.h"

namespace kelvanor {

void Paint(const std::vector<PaintStep>& steps) {
  TextConsole& console = Console();
  for (const PaintStep& step : steps) {
    console.SetTextColours(step.foreground, step.background);
    if (step.clearFirst) console.ClearText();
    for (const TextPlacement& placement : step.placements) {
      console.PrintAt(placement.row, placement.column, placement.text);
    }
  }
}

std::string Padded(int before, std::string_view text, int after) {
  return Blanks(before) + std::string(text) + Blanks(after);
}

std::string Repeat(int count, std::uint8_t code) {
  return std::string(static_cast<std::size_t>(count), static_cast<char>(code));
}

std::string Blanks(int count) { return Repeat(count, ' '); }

}  // namespace kelvanor
