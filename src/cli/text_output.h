#pragma once

#include <string>
#include <string_view>

#include "cli/cascade_report.h"
#include "cli/design_report.h"

namespace kelvanor {

// The design as a readable text, UTF-8, every line ended: what was asked
// for and the series used, the parts (the chosen value as the results panel
// shows it, and the ideal one), the response of the ideal and the chosen
// parts, the tolerance spread and the op-amp's limit with any warning.
std::string DesignText(const DesignReport& report);

// A cascade the same way: what was asked for, each section's target and
// chosen f0 and Q with its parts as sold (R1.., C1.., IC1.. in signal
// order), any widened windows, the response of the ideal and the chosen
// parts (the cutoff at its own level, the -3 dB point, the deviation from
// the family's ideal response, the ripple, the step), the spread and the
// op-amp.
std::string CascadeText(const CascadeReport& report);

// "first-order high-pass", "Sallen-Key low-pass".
std::string_view SectionKindWords(SectionKind kind);

}  // namespace kelvanor
