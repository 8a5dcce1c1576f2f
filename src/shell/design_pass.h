#pragma once

#include <optional>
#include <string>

#include "design/filter_design.h"

namespace kelvanor {

// The state of one design pass, from the main menu's reply to the design
// shown on the results screen. Each pass starts from a fresh one.
struct DesignPass {
  std::string menuSelection;
  // Set when the user asks for the main menu at a parameter prompt: the pass
  // then computes, draws and waits for nothing more.
  bool abandoned = false;
  DesignRequest request;
  std::optional<FilterDesign> design;
};

}  // namespace kelvanor
