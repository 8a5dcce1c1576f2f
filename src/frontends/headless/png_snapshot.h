#pragma once

#include <filesystem>
#include <optional>

#include "console/screen_model.h"
#include "graphics/font.h"
#include "graphics/picture.h"

namespace kelvanor {

// Writes a numbered picture (001-text.png, 002-graphics.png, ...) of every
// screen it is shown that differs from the last one it wrote.
// The most pictures one run writes: more than a hundred times the golden
// session's, so that a key script that loops through the screens cannot
// fill the disk.
inline constexpr int kMostSnapshots = 10'000;

class SnapshotRecorder {
 public:
  // Creates the directory when it is missing; ends the program with
  // kExitFatalError, a run-time failure, when it cannot.
  SnapshotRecorder(std::filesystem::path directory, const Font8x16& font,
                   int mostPictures = kMostSnapshots);

  // Ends the program with kExitFatalError when the picture cannot be
  // written, or would be one more than `mostPictures`.
  void Record(const ScreenModel& screen);

 private:
  std::filesystem::path directory_;
  const Font8x16& font_;
  int mostPictures_;
  int picturesWritten_ = 0;
  std::optional<Picture> lastWritten_;
};

}  // namespace kelvanor
