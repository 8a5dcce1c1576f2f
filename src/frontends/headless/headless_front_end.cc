/*
 * Plays a queue of keys, whole key scripts and checkpoints to a console that asks for one key at a
 * time. Each request first shows the screen to the observer, then works through the queue until a
 * key turns up. Opening from options loads the script and hooks the picture and transcript
 * recorders to that observer.
 */
#include "frontends/headless/headless_front_end.h"

#include <memory>
#include <utility>

#include "frontends/headless/key_script_file.h"
#include "frontends/headless/png_snapshot.h"
#include "frontends/headless/transcript.h"
#include "platform/stop_signal.h"

namespace kelvanor {

void HeadlessFrontEnd::Type(std::string_view text) {
  for (char c : text) {
    // The cast keeps bytes from 0x80 up in the range 128 to 255 where char is signed.
    Press(c == '\n' ? Key::Of(KeyKind::kEnter)
                    : Key::Character(static_cast<std::uint8_t>(c)));
  }
}

void HeadlessFrontEnd::Press(Key key) { script_.emplace_back(key); }

void HeadlessFrontEnd::Press(const std::vector<Key>& keys) {
  for (const Key& key : keys) Press(key);
}

void HeadlessFrontEnd::Press(KeyScript script) {
  script_.emplace_back(std::move(script));
}

void HeadlessFrontEnd::Check(Checkpoint check) {
  script_.emplace_back(std::move(check));
}

Key HeadlessFrontEnd::Counted(Key key) {
  ++keysRead_;
  // Kept only while someone observes, since otherwise nobody reads the list.
  if (waitObserver_) keysSinceWait_.push_back(key);
  return key;
}

Key HeadlessFrontEnd::NextKey(const ScreenModel& screen) {
  if (const int signal = PendingStopSignal()) return Key::Stop(signal);
  // Must run before the list is cleared: the observer sees the keys that led to this screen.
  if (waitObserver_) waitObserver_(screen);
  keysSinceWait_.clear();
  while (!script_.empty()) {
    // A script stays at the front, read in place, because one call takes just one of its keys.
    if (auto* keyScript = std::get_if<KeyScript>(&script_.front())) {
      if (const auto key = keyScript->Next()) return Counted(*key);
      script_.pop_front();
      continue;
    }
    // The step leaves the queue before it runs, so a checkpoint placed last already finds the
    // script finished.
    auto step = std::move(script_.front());
    script_.pop_front();
    if (auto* check = std::get_if<Checkpoint>(&step)) {
      (*check)(screen);
      continue;
    }
    return Counted(std::get<Key>(step));
  }
  // Not counted as a key read, and repeated on each later call while the queue stays empty.
  return Key::Of(KeyKind::kEndOfInput);
}

OpenedFrontEnd OpenHeadlessFrontEnd(const HeadlessOptions& options,
                                    const Font8x16& font) {
  auto text = ReadKeyScriptFile(options.keyScriptPath);
  if (auto* fault = std::get_if<FrontEndFault>(&text)) return *fault;
  auto keys = KeyScript::Of(std::move(std::get<std::string>(text)));
  if (!keys) {
    return FrontEndFault{
        "kelvanor: unknown key name in " + options.keyScriptPath, kExitUsage};
  }
  auto frontEnd = std::make_unique<HeadlessFrontEnd>();
  frontEnd->Press(std::move(*keys));
  std::shared_ptr<SnapshotRecorder> pictures;
  if (!options.snapshotDirectory.empty()) {
    pictures =
        std::make_shared<SnapshotRecorder>(options.snapshotDirectory, font);
  }
  std::shared_ptr<TranscriptRecorder> transcript;
  if (!options.transcriptPath.empty()) {
    transcript = std::make_shared<TranscriptRecorder>(options.transcriptPath);
  }
  if (pictures || transcript) {
    // The observer belongs to the front end, so the pointer outlives it.
    const HeadlessFrontEnd* typist = frontEnd.get();
    // Captures by value, and the recorders are shared pointers because std::function needs a
    // copyable callable.
    frontEnd->ObserveWaits([=](const ScreenModel& screen) {
      if (pictures) pictures->Record(screen);
      if (transcript) {
        transcript->Record(screen, typist->keysSinceLastWait(),
                           typist->beeps());
      }
    });
  }
  return frontEnd;
}

}  // namespace kelvanor
