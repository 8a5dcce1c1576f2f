#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "console/key.h"
#include "console/screen_model.h"

namespace kelvanor {

// The screen as a transcript records it, in UTF-8: which screen is up and the
// cursor, then every row of that screen's character grid (25 text rows, or
// the 30 rows of the graphics screen's text grid) between bars, followed by
// its colours in runs as ColoursOf and GraphicsColoursOf give them:
//   text screen, cursor 17,46 shown
//   01|  ...80 characters...  |15/3*80
std::string ScreenRecord(const ScreenModel& screen);

// Writes a numbered entry for every screen it is shown that differs from the
// last one it wrote, or that rang the bell since, so that a whole scripted
// session reads as the list of screens it waited on:
//   === screen 3
//   keys "9{Enter}"
//   bells 1
//   text screen, cursor 14,59 shown
//   01|...
// The keys are those typed since the last entry, in key-script notation.
// The most a transcript may hold: some 300 times the golden session's, so
// that a key script that loops through the screens cannot fill the disk.
inline constexpr std::size_t kTranscriptCapBytes = 64 * 1024 * 1024;

class TranscriptRecorder {
 public:
  // Creates or empties the file; a name of one of the program's descriptors
  // (/dev/stdout), a device or a FIFO is written as it is, never truncated.
  // Ends the program with kExitFatalError and the reason when it cannot be
  // opened, also for a read-only file.
  explicit TranscriptRecorder(const std::filesystem::path& path,
                              std::size_t capBytes = kTranscriptCapBytes);
  ~TranscriptRecorder();
  TranscriptRecorder(const TranscriptRecorder&) = delete;
  TranscriptRecorder& operator=(const TranscriptRecorder&) = delete;

  // `keysSinceLastWait`: the keys typed since the screen was last shown to
  // the recorder; `bellsSoFar`: the bells rung since the session began. Ends
  // the program with kExitFatalError when the entry cannot be written, or
  // when it would take the file past `capBytes`.
  void Record(const ScreenModel& screen, std::span<const Key> keysSinceLastWait,
              int bellsSoFar);

 private:
  std::filesystem::path path_;
  std::size_t capBytes_;
  int descriptor_;
  std::size_t bytesWritten_ = 0;
  int entriesWritten_ = 0;
  std::string lastEntryBody_;
  // Typed since the last entry: no more than a screen's worth of waits.
  std::vector<Key> keysSinceLastEntry_;
};

}  // namespace kelvanor
