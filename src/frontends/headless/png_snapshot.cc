/*
 * Writes the screen as numbered PNG files, one for each change of picture. The constructor makes
 * the directory; each record then renders the screen, drops it if it equals the last one written,
 * and otherwise checks the bound and the target before writing. Any failure ends the program with
 * a message.
 */
#include "frontends/headless/png_snapshot.h"

#include <system_error>
#include <variant>

#include "console/program_end.h"
#include "console/text_render.h"
#include "graphics/png_encoding.h"
#include "platform/output_target.h"

namespace kelvanor {
namespace {

std::string PictureName(int number, ScreenMode mode) {
  std::string digits = std::to_string(number);
  // Padding makes 7 into "007", so names sort in order up to 999; the size test keeps the unsigned
  // subtraction from wrapping for longer numbers.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits + (mode == ScreenMode::kText ? "-text.png" : "-graphics.png");
}

}  // namespace

SnapshotRecorder::SnapshotRecorder(std::filesystem::path directory,
                                   const Font8x16& font, int mostPictures)
    : directory_(std::move(directory)),
      font_(font),
      mostPictures_(mostPictures) {
  // With an error code, a failure is reported below instead of thrown; a directory that already
  // exists is no error.
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  if (error) {
    EndProgram(kExitFatalError, "kelvanor: cannot make the directory " +
                                    directory_.string() + ": " +
                                    error.message());
  }
}

void SnapshotRecorder::Record(const ScreenModel& screen) {
  Picture picture = PictureOf(screen, font_);
  // Compared before the bound, so an unchanged screen is still accepted when the bound is reached.
  // Only the last picture counts: screens A, B, A give three files.
  if (picture == lastWritten_) return;
  if (picturesWritten_ == mostPictures_) {
    EndProgram(kExitFatalError, "kelvanor: the pictures in " +
                                    directory_.string() +
                                    " have reached their bound of " +
                                    std::to_string(mostPictures_));
  }
  const std::filesystem::path path =
      directory_ / PictureName(picturesWritten_ + 1, screen.mode());
  // A picture left read-only is refused, as every output is, also for root.
  const auto kind = OutputKindOf(path);
  if (const int* error = std::get_if<int>(&kind)) {
    EndProgram(kExitFatalError, "kelvanor: cannot write " + path.string() +
                                    ": " +
                                    std::generic_category().message(*error));
  }
  if (auto error = WritePng(path, picture)) {
    EndProgram(kExitFatalError,
               "kelvanor: cannot write " + path.string() + ": " + *error);
  }
  // Counted only after a successful write, which keeps the numbers free of gaps.
  ++picturesWritten_;
  lastWritten_ = std::move(picture);
}

}  // namespace kelvanor
