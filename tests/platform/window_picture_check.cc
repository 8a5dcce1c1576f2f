// Compares a screenshot of the program's window with the picture that the
// screen model calls for after the same keys, typed through the headless
// front end: exact pixels, with the cursor shown or hidden.
// Usage: window_picture_check SCREENSHOT.xwd KEY_SCRIPT
// Exit status 0 when they match, 1 when not, 2 on a usage or file error.

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "console/program_end.h"
#include "console/text_console.h"
#include "platform/data_directory.h"
#include "platform/headless/headless_front_end.h"
#include "platform/headless/key_script.h"
#include "platform/program_font.h"
#include "platform/window/frame_pixels.h"
#include "platform/window/sharp_scaler.h"
#include "shell/design_record.h"
#include "shell/main_loop.h"
#include "values/value_files.h"
#include "xwd_image.h"

namespace kelvanor {
namespace {

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// The screen model as it stands when the program, set up as the executable
// sets it up, waits for the key after the script.
std::optional<ScreenModel> ScreenAfter(const std::vector<Key>& keys) {
  HeadlessFrontEnd frontEnd;
  frontEnd.Press(keys);
  std::optional<ScreenModel> screen;
  frontEnd.Check([&](const ScreenModel& model) { screen = model; });
  Console().Reset(&frontEnd);
  Console().SetFont(&ProgramFont());
  SetDataDirectory(ProgramDataDirectory());
  ResetDesignRecord();
  try {
    RunProgram();
  } catch (const ProgramEnd&) {
  }
  Console().Reset(nullptr);
  return screen;
}

Frame WindowPicture(const ScreenModel& screen, bool cursorShown, int width,
                    int height) {
  Frame shown = ComposeFrame(screen, ProgramFont());
  const auto mark = CursorMarkOf(screen);
  if (cursorShown && mark) Fill(shown, mark->underline, mark->colour);
  const SharpScaler scaler(shown.width, shown.height, width, height);
  Frame output{width, height,
               std::vector<std::uint32_t>(
                   static_cast<std::size_t>(width) * height, 0xFF000000)};
  scaler.Draw(shown, scaler.area(), output);
  return output;
}

struct Difference {
  int count = 0;
  std::size_t first = 0;
};

Difference Compare(const Frame& expected, const Frame& actual) {
  Difference difference;
  for (std::size_t i = expected.pixels.size(); i-- > 0;) {
    if (expected.pixels[i] != actual.pixels[i]) {
      ++difference.count;
      difference.first = i;
    }
  }
  return difference;
}

void Report(const char* name, const Frame& expected, const Frame& actual,
            const Difference& difference) {
  const std::size_t i = difference.first;
  std::cerr << "with the cursor " << name << ": " << difference.count << " of "
            << expected.pixels.size() << " pixels differ, the first at ("
            << i % expected.width << ", " << i / expected.width
            << "): expected " << std::hex << expected.pixels[i]
            << ", the window shows " << actual.pixels[i] << std::dec << '\n';
}

int Check(const std::string& screenshotPath, const std::string& scriptPath) {
  std::string error;
  const auto shot = testing::ReadXwdImage(screenshotPath, error);
  if (!shot) {
    std::cerr << error << '\n';
    return 2;
  }
  const auto script = ReadFile(scriptPath);
  const auto keys = script ? ParseKeyScript(*script) : std::nullopt;
  if (!keys) {
    std::cerr << "cannot read the key script " << scriptPath << '\n';
    return 2;
  }
  const auto screen = ScreenAfter(*keys);
  if (!screen) {
    std::cerr << "the program ended before it waited after the keys\n";
    return 2;
  }
  const Frame hidden = WindowPicture(*screen, false, shot->width, shot->height);
  const Frame shown = WindowPicture(*screen, true, shot->width, shot->height);
  const Difference fromHidden = Compare(hidden, *shot);
  const Difference fromShown = Compare(shown, *shot);
  if (fromHidden.count == 0 || fromShown.count == 0) return 0;
  Report("hidden", hidden, *shot, fromHidden);
  Report("shown", shown, *shot, fromShown);
  return 1;
}

}  // namespace
}  // namespace kelvanor

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: window_picture_check SCREENSHOT.xwd KEY_SCRIPT\n";
    return 2;
  }
  return kelvanor::Check(argv[1], argv[2]);
}
