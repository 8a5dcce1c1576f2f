#pragma once

#include <memory>
#include <string>
#include <variant>

#include "console/key.h"
#include "console/program_end.h"
#include "console/screen_model.h"

namespace kelvanor {

// How the console reaches a screen and a keyboard. Implementations show the
// model, hand over keys and sound the bell; they decide nothing else.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The next key. A key already waiting is returned at once, without showing
  // the model, so that a burst of keys (a paste) costs one picture, not one
  // per key; otherwise the model is shown as it stands and the wait begins,
  // the model shown again as the display needs it (a resize, a blink).
  virtual Key NextKey(const ScreenModel& screen) = 0;
  virtual void Beep() = 0;
};

// Why a front end cannot be opened: one line for standard error (none when
// the program ends quietly, as for a stop signal) and the status the program
// ends with for it.
struct FrontEndFault {
  std::string message;
  int exitStatus = kExitFatalError;
};

// What each front end's factory returns. The three share one shape:
// Open<Name>FrontEnd(const <Name>Options&, const Font8x16&).
using OpenedFrontEnd = std::variant<std::unique_ptr<FrontEnd>, FrontEndFault>;

}  // namespace kelvanor
