// Compares a screenshot of the program's window with the picture that the
// screen model calls for after the same keys, typed through the headless
// front end: exact pixels (in as many bits a colour channel as the display
// has), with the cursor shown or hidden. Given the
// pictures that `kelvanor --keys KEY_SCRIPT --snapshots DIR` wrote, it also
// checks that the last of them is that same screen, so that the window
// agrees with the program's own headless run.
// Usage: window_picture_check SCREENSHOT.xwd KEY_SCRIPT [SNAPSHOT_DIR]
// Exit status 0 when they match, 1 when not, 2 on a usage or file error; on
// a match it prints "cursor shown" or "cursor hidden" where that shows.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "console/console_font.h"
#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/key_script.h"
#include "frontends/png_picture.h"
#include "frontends/window/frame_pixels.h"
#include "frontends/window/sharp_scaler.h"
#include "frontends/xwd_image.h"
#include "platform/data_directory.h"
#include "shell/main_loop.h"
#include "values/value_files.h"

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
std::optional<ScreenModel> ScreenAfter(const std::vector<Key>& keys,
                                       const Font8x16& font) {
  HeadlessFrontEnd frontEnd;
  frontEnd.Press(keys);
  std::optional<ScreenModel> screen;
  frontEnd.Check([&](const ScreenModel& model) { screen = model; });
  TextConsole console;
  console.Reset(&frontEnd);
  console.SetFont(&font);
  const ValueFiles files = ValueFiles::Load(ProgramDataDirectory());
  try {
    RunProgram(
        console, files,
        LoadOpAmpTable(ProgramDataDirectory() / std::string(kOpAmpTableFile)));
  } catch (const ProgramEnd&) {
  }
  return screen;
}

Frame WindowPicture(const ScreenModel& screen, const Font8x16& font,
                    bool cursorShown, int width, int height) {
  Frame shown = ComposeFrame(screen, font);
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

// Pixels are alike when they agree in the top `channelBits` bits of every
// channel: all that a display of that many bits a channel shows.
Difference Compare(const Frame& expected, const Frame& actual,
                   int channelBits) {
  const std::uint32_t shown = 0xFFu << (8 - channelBits) & 0xFFu;
  const std::uint32_t mask = 0xFF000000u | shown << 16 | shown << 8 | shown;
  Difference difference;
  for (std::size_t i = expected.pixels.size(); i-- > 0;) {
    if ((expected.pixels[i] & mask) != (actual.pixels[i] & mask)) {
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

// The last picture, in name order, that the headless run wrote.
std::optional<std::filesystem::path> LastSnapshot(
    const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> pictures;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() == ".png") pictures.push_back(entry.path());
  }
  if (pictures.empty()) return std::nullopt;
  return *std::max_element(pictures.begin(), pictures.end());
}

// 0 when the headless run's last picture is the model's screen.
int CheckSnapshot(const std::filesystem::path& directory,
                  const ScreenModel& screen, const Font8x16& font) {
  const auto path = LastSnapshot(directory);
  std::string error;
  const auto picture =
      path ? testing::ReadPngPicture(*path, error) : std::optional<Frame>();
  if (!picture) {
    std::cerr << "no headless picture in " << directory << ": " << error
              << '\n';
    return 2;
  }
  const Frame expected = ComposeFrame(screen, font);
  if (picture->width == expected.width && picture->height == expected.height &&
      picture->pixels == expected.pixels) {
    return 0;
  }
  std::cerr << "the headless run's picture " << *path
            << " is not the screen after the keys\n";
  return 1;
}

int Check(const std::string& screenshotPath, const std::string& scriptPath,
          const char* snapshotDirectory) {
  std::string error;
  const auto image = testing::ReadXwdImage(screenshotPath, error);
  if (!image) {
    std::cerr << error << '\n';
    return 2;
  }
  const auto script = ReadFile(scriptPath);
  const auto keys = script ? ParseKeyScript(*script) : std::nullopt;
  if (!keys) {
    std::cerr << "cannot read the key script " << scriptPath << '\n';
    return 2;
  }
  auto loaded = LoadPsfFont(kConsoleFontPath);
  if (const auto* fontError = std::get_if<FontFault>(&loaded)) {
    std::cerr << fontError->message << '\n';
    return 2;
  }
  const Font8x16& font = std::get<Font8x16>(loaded);
  const auto screen = ScreenAfter(*keys, font);
  if (!screen) {
    std::cerr << "the program ended before it waited after the keys\n";
    return 2;
  }
  if (snapshotDirectory != nullptr) {
    if (const int status = CheckSnapshot(snapshotDirectory, *screen, font)) {
      return status;
    }
  }
  const Frame& shot = image->frame;
  const Frame hidden =
      WindowPicture(*screen, font, false, shot.width, shot.height);
  const Frame shown =
      WindowPicture(*screen, font, true, shot.width, shot.height);
  const Difference fromHidden = Compare(hidden, shot, image->channelBits);
  const Difference fromShown = Compare(shown, shot, image->channelBits);
  if (fromHidden.count == 0 || fromShown.count == 0) {
    // Says which phase of the blink the window showed, when they differ.
    if (fromHidden.count != fromShown.count) {
      std::cout << (fromShown.count == 0 ? "cursor shown\n"
                                         : "cursor hidden\n");
    }
    return 0;
  }
  Report("hidden", hidden, shot, fromHidden);
  Report("shown", shown, shot, fromShown);
  return 1;
}

}  // namespace
}  // namespace kelvanor

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: window_picture_check SCREENSHOT.xwd KEY_SCRIPT "
                 "[SNAPSHOT_DIR]\n";
    return 2;
  }
  return kelvanor::Check(argv[1], argv[2], argc == 4 ? argv[3] : nullptr);
}
