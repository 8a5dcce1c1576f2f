/*
 * Keeps a readable log of a session's screens. Record gathers the typed keys, builds a body from
 * the bell count and ScreenRecord, and writes a numbered entry when that body differs from the
 * last one. ScreenRecord builds its lines row by row from the screen dumps. A failed open or
 * write, or reaching the size bound, goes to EndProgram.
 */
#include "frontends/headless/transcript.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "console/program_end.h"
#include "frontends/headless/key_script.h"
#include "frontends/headless/screen_dump.h"
#include "platform/output_target.h"
#include "platform/stop_signal.h"

namespace kelvanor {
namespace {

std::string TwoDigits(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string RowRecord(const ScreenModel& screen, int row) {
  const bool graphics = screen.mode() == ScreenMode::kGraphics;
  const std::string text = graphics
                               ? GraphicsTextOf(screen, row, 1, kTextColumns)
                               : TextOf(screen, row, 1, kTextColumns);
  const std::string colours =
      graphics ? GraphicsColoursOf(screen, row, 1, kTextColumns)
               : ColoursOf(screen, row, 1, kTextColumns);
  return TwoDigits(row) + "|" + text + "|" + colours + "\n";
}

void EndWhenUnwritable(int error, const std::filesystem::path& path) {
  if (error == 0) return;
  EndProgram(kExitFatalError, "kelvanor: cannot write " + path.string() + ": " +
                                  std::generic_category().message(error));
}

// The open descriptor, or the end of the program with the reason (quietly
// for a stop signal that came while a FIFO waited for its reader).
int OpenTranscript(const std::filesystem::path& path) {
  const int descriptor = OpenStreamedOutput(path);
  if (descriptor == -EINTR) {
    // An interrupted open with no stop signal pending goes on to the check below and is reported
    // like other errors.
    if (const int signal = PendingStopSignal()) {
      EndProgram(kExitSignalBase + signal);
    }
  }
  // Failures arrive as negated errno values, so -13 is reported as error 13.
  EndWhenUnwritable(descriptor < 0 ? -descriptor : 0, path);
  return descriptor;
}

}  // namespace

std::string ScreenRecord(const ScreenModel& screen) {
  std::string record =
      std::string(screen.mode() == ScreenMode::kGraphics ? "graphics"
                                                         : "text") +
      " screen, cursor " + std::to_string(screen.cursorRow()) + "," +
      std::to_string(screen.cursorColumn()) +
      (screen.cursorVisible() ? " shown\n" : " hidden\n");
  for (int row = 1; row <= screen.rows(); ++row) {
    record += RowRecord(screen, row);
  }
  return record;
}

TranscriptRecorder::TranscriptRecorder(const std::filesystem::path& path,
                                       std::size_t capBytes)
    : path_(path), capBytes_(capBytes), descriptor_(OpenTranscript(path)) {}

TranscriptRecorder::~TranscriptRecorder() { ::close(descriptor_); }

void TranscriptRecorder::Record(const ScreenModel& screen,
                                std::span<const Key> keysSinceLastWait,
                                int bellsSoFar) {
  // Keys are gathered before the comparison, so those typed over an unchanged screen are kept for
  // the next entry that is written.
  keysSinceLastEntry_.insert(keysSinceLastEntry_.end(),
                             keysSinceLastWait.begin(),
                             keysSinceLastWait.end());
  // The bell count belongs to the compared body, so a bell over an unchanged screen still makes an
  // entry. The entry number and the keys stay out of it, since the number would make every body
  // differ.
  std::string body =
      "bells " + std::to_string(bellsSoFar) + "\n" + ScreenRecord(screen);
  if (entriesWritten_ > 0 && body == lastEntryBody_) return;
  const std::string entry = "=== screen " +
                            std::to_string(entriesWritten_ + 1) + "\nkeys \"" +
                            KeyScriptText(keysSinceLastEntry_) + "\"\n" + body;
  // Checked before the entry is written, so the bound never cuts an entry in half. With a bound of
  // 100 and 90 bytes written, an entry of 10 bytes still fits and one of 11 ends the program.
  if (bytesWritten_ + entry.size() > capBytes_) {
    EndProgram(kExitFatalError, "kelvanor: the transcript " + path_.string() +
                                    " has reached its bound of " +
                                    std::to_string(capBytes_) + " bytes");
  }
  ++entriesWritten_;
  bytesWritten_ += entry.size();
  // Written entry by entry, so a session that ends abruptly still shows
  // every screen up to the end.
  EndWhenUnwritable(WriteAll(descriptor_, entry), path_);
  // Moved only now, because the entry above needed its own copy of the body.
  lastEntryBody_ = std::move(body);
  keysSinceLastEntry_.clear();
}

}  // namespace kelvanor
