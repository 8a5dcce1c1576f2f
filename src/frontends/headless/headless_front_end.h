#pragma once

#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/front_end.h"
#include "frontends/headless/key_script.h"
#include "graphics/font.h"

namespace kelvanor {

// A front end for tests and tools: it types a scripted list of keys and
// keeps the screen model for inspection. When the script runs out it reports
// the end of input, as a closed keyboard would; a stop signal ends it as it
// ends every front end.
class HeadlessFrontEnd : public FrontEnd {
 public:
  using Checkpoint = std::function<void(const ScreenModel&)>;

  // Queues the keys of `text`: '\n' is Enter, every other byte is typed.
  void Type(std::string_view text);
  void Press(Key key);
  void Press(const std::vector<Key>& keys);
  // Queues the keys of a script, read one by one as they are taken.
  void Press(KeyScript script);
  // Runs `check` on the screen as it stands when the console next waits for
  // a key after those queued so far.
  void Check(Checkpoint check);
  // Runs `observer` on the screen every time the console waits for a key,
  // the last time included, when the script has run out.
  void ObserveWaits(Checkpoint observer) {
    waitObserver_ = std::move(observer);
  }

  Key NextKey(const ScreenModel& screen) override;
  void Beep() override { ++beeps_; }

  int beeps() const { return beeps_; }
  int keysRead() const { return keysRead_; }
  // The keys read since the console last waited, for the wait observer.
  std::span<const Key> keysSinceLastWait() const { return keysSinceWait_; }
  bool scriptFinished() const { return script_.empty(); }

 private:
  // Counts a key read, and keeps it for the wait observer.
  Key Counted(Key key);

  std::deque<std::variant<Key, Checkpoint, KeyScript>> script_;
  Checkpoint waitObserver_;
  int beeps_ = 0;
  int keysRead_ = 0;
  std::vector<Key> keysSinceWait_;
};

struct HeadlessOptions {
  std::string keyScriptPath;      // the keys to type
  std::string snapshotDirectory;  // empty, or where to write PNG pictures
  std::string transcriptPath;     // empty, or where to write the screens' text
};

// The headless front end that types the key script at
// `options.keyScriptPath` and, at each wait, writes a picture of the screen
// drawn with `font` and its transcript where the options ask. Fails with the
// usage status when the script cannot be read or names an unknown key.
OpenedFrontEnd OpenHeadlessFrontEnd(const HeadlessOptions& options,
                                    const Font8x16& font);

}  // namespace kelvanor
