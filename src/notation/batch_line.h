#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvanor {

// The columns a batch line may have, as a header names them in any case:
// "order", "cutoff", "tolerance", "kind", "family", "ripple", "fit",
// "opamp". Without a header a line is order,cutoff,tolerance.
enum class BatchColumn {
  kOrder,
  kCutoff,
  kTolerance,
  kKind,
  kFamily,
  kRipple,
  kFit,
  kOpAmp
};
inline constexpr std::array<std::string_view, 8> kBatchColumnNames = {
    "order", "cutoff", "tolerance", "kind", "family", "ripple", "fit", "opamp"};

// The columns of a batch's lines, in the order of their fields.
using BatchColumns = std::vector<BatchColumn>;
const BatchColumns& HeaderlessBatchColumns();

// The fields of a batch line by column, trimmed and unquoted; a column the
// line lacks is empty.
struct BatchFields {
  std::string order;
  std::string cutoff;
  std::string tolerance;
  std::string kind;
  std::string family;
  std::string ripple;
  std::string fit;
  std::string opAmp;
  bool operator==(const BatchFields&) const = default;
};

// A line with nothing to design: blank or a comment.
struct BatchLineSkipped {
  bool operator==(const BatchLineSkipped&) const = default;
};

// Why a line cannot be read, such as "3 fields expected, 4 found".
struct BatchLineFault {
  std::string reason;
  bool operator==(const BatchLineFault&) const = default;
};

// The header: the columns of the lines after it.
struct BatchHeader {
  BatchColumns columns;
  bool operator==(const BatchHeader&) const = default;
};

// A header the lines cannot be read by: "the column 'notes' is none of
// order, cutoff, ...", a column named twice, order or cutoff missing.
struct BatchHeaderFault {
  std::string reason;
  bool operator==(const BatchHeaderFault&) const = default;
};

using SplitBatchLineResult =
    std::variant<BatchFields, BatchLineSkipped, BatchLineFault, BatchHeader,
                 BatchHeaderFault>;

// Splits one line of a batch whose fields are `columns`. Everything from a
// `#` on is a comment; a line holding nothing else is skipped. When
// `headerAllowed`, a line with any field that names a column is the header:
// each field a column's name in any case, optionally followed by a note in
// parentheses ("Cutoff (Hz)"). Each field is trimmed of blanks and may be
// written in double quotes ("" for a quote inside). A line ending of CR LF
// is read as LF. A line may leave out the columns after the last of order
// and cutoff; it fails with more fields than columns, fewer than that, or
// an unclosed quote.
SplitBatchLineResult SplitBatchLine(
    std::string_view line, bool headerAllowed,
    const BatchColumns& columns = HeaderlessBatchColumns());

}  // namespace kelvanor
