/*
 * Turns one line of text into a header, a set of named fields, a skip or a fault. SplitBatchLine
 * drops the comment, cuts the rest at commas and unquotes each piece before it decides whether the
 * line is a header or data. Nothing is remembered between calls: the caller passes the columns of
 * a header it has read back in for the lines after it. BatchColumn values serve as indexes into
 * both the name table and the member table, so these must keep the same order.
 */
#include "notation/batch_line.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "notation/request_fields.h"

namespace kelvanor {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

char Lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `a` is lowered, so `b` must already be in lower case, as the entries of kBatchColumnNames
// are.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lowered(a[i]) != b[i]) return false;
  }
  return true;
}

// The column a heading names: a column's name in any case, with or without
// a note in parentheses after it, as spreadsheets' headings carry units.
std::optional<BatchColumn> ColumnNamed(std::string_view heading) {
  // "Cutoff (Hz)" is cut at the parenthesis to "Cutoff " and trimmed to "Cutoff". An empty heading
  // is never asked for its last character, because find has already failed on it.
  if (const std::size_t note = heading.find('(');
      note != std::string_view::npos && heading.back() == ')') {
    heading = Trimmed(heading.substr(0, note));
  }
  for (std::size_t i = 0; i < kBatchColumnNames.size(); ++i) {
    if (SameIgnoringCase(heading, kBatchColumnNames[i])) {
      return static_cast<BatchColumn>(i);
    }
  }
  return std::nullopt;
}

std::string_view NameOf(BatchColumn column) {
  return kBatchColumnNames[static_cast<std::size_t>(column)];
}

// Gives a pointer to the member that holds the column's text, so that SplitBatchLine can fill
// fields in whatever order the header gave. A column added to the names but not to this table
// would get a null member pointer.
std::string BatchFields::*FieldOf(BatchColumn column) {
  static constexpr std::array<std::string BatchFields::*,
                              kBatchColumnNames.size()>
      kFields = {&BatchFields::order,     &BatchFields::cutoff,
                 &BatchFields::tolerance, &BatchFields::kind,
                 &BatchFields::family,    &BatchFields::ripple,
                 &BatchFields::fit,       &BatchFields::opAmp};
  return kFields[static_cast<std::size_t>(column)];
}

std::string Joined(const BatchColumns& columns, std::string_view separator) {
  std::string text;
  for (const BatchColumn column : columns) {
    if (!text.empty()) text += separator;
    text += NameOf(column);
  }
  return text;
}

std::string AllColumnNames() {
  BatchColumns all;
  for (std::size_t i = 0; i < kBatchColumnNames.size(); ++i) {
    all.push_back(static_cast<BatchColumn>(i));
  }
  return Joined(all, ", ");
}

bool Has(const BatchColumns& columns, BatchColumn column) {
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

bool NamesAColumn(const std::vector<std::string>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const std::string& f) {
    return ColumnNamed(f).has_value();
  });
}

// Every heading must name a column, although NamesAColumn lets a line in on the strength of one:
// "order,notes" arrives here and fails on 'notes'. Missing columns are looked for last, so an
// unknown or repeated name is reported first.
SplitBatchLineResult ReadHeader(const std::vector<std::string>& headings) {
  BatchHeader header;
  for (const std::string& heading : headings) {
    const std::optional<BatchColumn> column = ColumnNamed(heading);
    if (!column) {
      return BatchHeaderFault{"the column '" + EchoedText(heading) +
                              "' is none of " + AllColumnNames()};
    }
    if (Has(header.columns, *column)) {
      return BatchHeaderFault{"the column '" + std::string(NameOf(*column)) +
                              "' is named twice"};
    }
    header.columns.push_back(*column);
  }
  for (const BatchColumn needed : {BatchColumn::kOrder, BatchColumn::kCutoff}) {
    if (!Has(header.columns, needed)) {
      return BatchHeaderFault{"the header has no column '" +
                              std::string(NameOf(needed)) +
                              "'; every design needs its order and cutoff"};
    }
  }
  return header;
}

// The fewest fields a line may have: up to the order and the cutoff.
std::size_t FewestFields(const BatchColumns& columns) {
  std::size_t fewest = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == BatchColumn::kOrder ||
        columns[i] == BatchColumn::kCutoff) {
      // Ends as the position after the later of the two: 2 for order,cutoff,tolerance, but 3 for
      // cutoff,tolerance,order, where the tolerance in between cannot be left off.
      fewest = i + 1;
    }
  }
  return fewest;
}

// A field as written, trimmed: plain, or in double quotes with "" standing
// for one quote. Empty when a quote is left open or text follows it.
std::optional<std::string> Unquoted(std::string_view field) {
  field = Trimmed(field);
  if (field.empty() || field.front() != '"') return std::string(field);
  std::string text;
  for (std::size_t i = 1; i < field.size(); ++i) {
    if (field[i] != '"') {
      text += field[i];
    } else if (i + 1 < field.size() && field[i + 1] == '"') {
      text += '"';
      // Steps over the second quote of the pair, which would otherwise be taken for the closing
      // one.
      ++i;
    } else {
      if (!Trimmed(field.substr(i + 1)).empty()) return std::nullopt;
      // Blanks just inside the quotes go too, so " 5 " in quotes reads as 5.
      return std::string(Trimmed(text));
    }
  }
  return std::nullopt;
}

// The line cut at its commas, where a comma in quotes belongs to its field.
std::vector<std::string_view> CutAtCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A doubled quote flips the state twice and leaves it as it was, so pairs need no case of
    // their own. WithoutComment tracks quotes by the same rule, and the two must agree on what is
    // quoted.
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ',' && !quoted) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::string_view WithoutComment(std::string_view line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return line.substr(0, i);
  }
  return line;
}

}  // namespace

const BatchColumns& HeaderlessBatchColumns() {
  static const BatchColumns columns = {
      BatchColumn::kOrder, BatchColumn::kCutoff, BatchColumn::kTolerance};
  return columns;
}

SplitBatchLineResult SplitBatchLine(std::string_view line, bool headerAllowed,
                                    const BatchColumns& columns) {
  // IsBlank does not count a carriage return, so one left here would stay on the last field and
  // turn an otherwise blank line into data.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // The comment goes first, so that the blanks before its `#` are then at the end and get trimmed.
  line = Trimmed(WithoutComment(line));
  if (line.empty()) return BatchLineSkipped{};
  const std::vector<std::string_view> cut = CutAtCommas(line);
  std::vector<std::string> fields;
  for (std::string_view piece : cut) {
    std::optional<std::string> field = Unquoted(piece);
    if (!field)
      return BatchLineFault{
          "a quoted field is not closed, or text follows its closing quote"};
    fields.push_back(std::move(*field));
  }
  // The header test works on unquoted fields, so a heading written in quotes is recognised too. It
  // comes before the count check because a header may have more or fewer fields than `columns`.
  if (headerAllowed && NamesAColumn(fields)) return ReadHeader(fields);
  // The upper bound also keeps columns[i] in range in the loop below. A line always has at least
  // one field, so an empty `columns` refuses every data line.
  if (fields.size() < FewestFields(columns) || fields.size() > columns.size()) {
    return BatchLineFault{"expected " + Joined(columns, ",") + ", found " +
                          std::to_string(fields.size()) +
                          (fields.size() == 1 ? " field" : " fields")};
  }
  BatchFields split;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    split.*FieldOf(columns[i]) = std::move(fields[i]);
  }
  return split;
}

}  // namespace kelvanor
