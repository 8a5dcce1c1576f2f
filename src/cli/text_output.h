#pragma once

#include <string>

#include "cli/design_report.h"

namespace kelvanor {

// The design as a readable text, UTF-8, every line ended: what was asked
// for and the series used, the parts (the chosen value as the results panel
// shows it, and the ideal one), the response of the ideal and the chosen
// parts, the tolerance spread and the op-amp's limit with any warning.
std::string DesignText(const DesignReport& report);

}  // namespace kelvanor
