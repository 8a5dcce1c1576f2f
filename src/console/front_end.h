#pragma once

#include "console/key.h"
#include "console/screen_model.h"

namespace kelvanor {

// How the console reaches a screen and a keyboard. Implementations show the
// model, hand over keys and sound the bell; they decide nothing else.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows the model as it stands now.
  virtual void Present(const ScreenModel& screen) = 0;
  // Blocks until the next key; the model may be presented again meanwhile.
  virtual Key NextKey(const ScreenModel& screen) = 0;
  virtual void Beep() = 0;
};

}  // namespace kelvanor
