#pragma once

#include <functional>

#include "console/program_end.h"
#include "console/text_console.h"
#include "frontends/headless/headless_front_end.h"
#include "frontends/headless/screen_dump.h"

namespace kelvanor::testing {

// Drives a procedure of the system through the headless front end with a
// fresh console.
class Dialogue {
 public:
  Dialogue() { console.Reset(&keys); }

  // Runs until the procedure returns (result -1) or the program ends (its
  // exit status).
  int Run(const std::function<void()>& procedure) {
    try {
      procedure();
    } catch (const ProgramEnd& end) {
      endMessage = end.message;
      return end.exitStatus;
    }
    return -1;
  }

  const ScreenModel& screen() const { return console.screen(); }
  std::string Text(int row, int column, int length) const {
    return TextOf(screen(), row, column, length);
  }
  std::string Colours(int row, int column, int length) const {
    return ColoursOf(screen(), row, column, length);
  }

  HeadlessFrontEnd keys;
  TextConsole console;
  std::string endMessage;
};

}  // namespace kelvanor::testing
