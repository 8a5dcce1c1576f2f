#pragma once

#include <string>

namespace kelvanor {

// Why an analysis has no result: a part, a setting or a figure of the
// response that is no number the circuit can have (a damaged value file can
// give a zero or an infinity). `reason` is a phrase without a capital or a
// full stop, for example "chosen C1 is 0 F", so that a caller can put it
// after its own words.
struct AnalysisFault {
  std::string reason;
  bool operator==(const AnalysisFault&) const = default;
};

}  // namespace kelvanor
