#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "design/filter_design.h"
#include "notation/request_fields.h"

namespace kelvanor {

// The three fields of a batch line, trimmed and unquoted; a line of two
// fields has an empty tolerance.
struct BatchFields {
  std::string order;
  std::string cutoff;
  std::string tolerance;
  bool operator==(const BatchFields&) const = default;
};

// A line with nothing to design: blank, a comment or the header.
struct BatchLineSkipped {
  bool operator==(const BatchLineSkipped&) const = default;
};

// Why a line cannot be read, such as "3 fields expected, 4 found".
struct BatchLineFault {
  std::string reason;
  bool operator==(const BatchLineFault&) const = default;
};

using SplitBatchLineResult =
    std::variant<BatchFields, BatchLineSkipped, BatchLineFault>;

// Splits one line of a batch, CSV of the form `order,cutoff,tolerance`.
// Everything from a `#` on is a comment; a line holding nothing else is
// skipped, and so is the header when `headerAllowed`: a line whose first
// field is "order" in any case. Each field is trimmed of blanks and may be
// written in double quotes ("" for a quote inside). A line ending of CR LF
// is read as LF. Fails when the line has other than two or three fields or
// an unclosed quote.
SplitBatchLineResult SplitBatchLine(std::string_view line, bool headerAllowed);

using BatchLine = std::variant<DesignRequest, BatchLineSkipped, BatchLineFault>;

// Reads one line of a batch into a request: SplitBatchLine, then each field
// by ReadOrder, ReadCutoffHz and ReadTolerancePercent, an empty tolerance
// being 1 %. A fault names the field, as in "cutoff '1x' has an unknown
// suffix; give hertz as ...".
BatchLine ParseBatchLine(std::string_view line, bool headerAllowed,
                         const LowestCutoffs& lowest);

}  // namespace kelvanor
