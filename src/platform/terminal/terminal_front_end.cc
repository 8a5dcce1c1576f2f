#include "platform/terminal/terminal_front_end.h"

namespace kelvanor {
namespace {

// Placeholder until the ncurses front end lands.
class TerminalFrontEnd : public FrontEnd {
 public:
  void Present(const ScreenModel&) override {}
  Key NextKey(const ScreenModel&) override {
    return Key::Of(KeyKind::kEndOfInput);
  }
  void Beep() override {}
};

}  // namespace

std::unique_ptr<FrontEnd> MakeTerminalFrontEnd() {
  return std::make_unique<TerminalFrontEnd>();
}

}  // namespace kelvanor
