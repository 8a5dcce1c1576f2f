#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/cascade_report.h"
#include "cli/design_report.h"
#include "cli/part_list.h"

namespace kelvanor {

// The design as the JSON object docs/json.md describes, indented by two
// blanks, without a line end after it.
std::string DesignJson(const DesignReport& report);

// A cascade as the JSON object docs/json.md describes: the request with its
// family, kind and ripple, the fit, the sections (each with its kind, its
// target and chosen f0 and Q, and its parts), every part, each response's
// summary with its step, the spread and the op-amp; indented by two blanks,
// without a line end after it.
std::string CascadeJson(const CascadeReport& report);

// A batch's records as JSON lines, in the order they are written: a line
// that gave a design has the design's (or cascade's) object with the line
// number first,
// {"line": 3, "order": ...}; one that did not, {"line": 4, "error": "..."}.
class JsonLinesWriter {
 public:
  explicit JsonLinesWriter(std::ostream& out);

  void Design(std::uint64_t lineNumber, const DesignReport& report);
  // A cascade's line: CascadeJson's members after the line number.
  void Design(std::uint64_t lineNumber, const CascadeReport& report);
  void Error(std::uint64_t lineNumber, std::string_view reason);

 private:
  // The line's object: the line number, then what `writeMembers` writes
  // into the JsonWriter it is given.
  template <typename Members>
  void WriteLine(std::uint64_t lineNumber, Members writeMembers);

  std::ostream& out_;
  // One line's text, its storage kept from line to line.
  std::string line_;
  // The parts' shown texts, kept from line to line.
  ShownTextMemo shownTexts_;
};

}  // namespace kelvanor
