#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli/arguments.h"
#include "cli/cascade_report.h"
#include "notation/batch_line.h"
#include "notation/request_fields.h"

namespace kelvanor {

// One batch line's design: one of the three classic circuits or a cascade,
// the fit of its parts, and the op-amp the line names.
struct BatchRequest {
  std::variant<DesignRequest, CascadeRequest> filter;
  FitMode fit = FitMode::kBest;
  std::optional<std::string> opAmp;
  bool operator==(const BatchRequest&) const = default;
};

// Reads a line's fields as `kelvanor design` reads the same options, an
// empty field taking the command's option (`batch`) or its default: the
// order 1 to 10, the cutoff (for the classic circuits checked against what
// `lowest` can serve, narrowed to single precision), the tolerance (1 %),
// kind, family, ripple (Chebyshev only), fit (nearest only for the classic
// circuits) and op-amp (not beside --gbw). A fault names the field and the
// text, as "cutoff '1x' has an unknown suffix; give hertz as ...".
std::variant<BatchRequest, BatchLineFault> ReadBatchRequest(
    const BatchFields& fields, const BatchArguments& batch,
    const LowestCutoffs& lowest);

}  // namespace kelvanor
