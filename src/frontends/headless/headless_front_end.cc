#include "frontends/headless/headless_front_end.h"

#include "platform/stop_signal.h"

namespace kelvanor {

void HeadlessFrontEnd::Type(std::string_view text) {
  for (char c : text) {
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
  if (waitObserver_) keysSinceWait_.push_back(key);
  return key;
}

Key HeadlessFrontEnd::NextKey(const ScreenModel& screen) {
  if (const int signal = PendingStopSignal()) return Key::Stop(signal);
  if (waitObserver_) waitObserver_(screen);
  keysSinceWait_.clear();
  while (!script_.empty()) {
    if (auto* keyScript = std::get_if<KeyScript>(&script_.front())) {
      if (const auto key = keyScript->Next()) return Counted(*key);
      script_.pop_front();
      continue;
    }
    auto step = std::move(script_.front());
    script_.pop_front();
    if (auto* check = std::get_if<Checkpoint>(&step)) {
      (*check)(screen);
      continue;
    }
    return Counted(std::get<Key>(step));
  }
  return Key::Of(KeyKind::kEndOfInput);
}

}  // namespace kelvanor
