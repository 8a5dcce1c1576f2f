#include "notation/batch_line.h"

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

bool IsOrderHeading(std::string_view field) {
  constexpr std::string_view kHeading = "order";
  if (field.size() != kHeading.size()) return false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char lower = field[i] >= 'A' && field[i] <= 'Z'
                           ? static_cast<char>(field[i] - 'A' + 'a')
                           : field[i];
    if (lower != kHeading[i]) return false;
  }
  return true;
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
      ++i;
    } else {
      if (!Trimmed(field.substr(i + 1)).empty()) return std::nullopt;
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

// The value read from a field, or the fault that names it.
template <typename Value, typename Reader>
std::variant<Value, BatchLineFault> Read(std::string_view fieldName,
                                         const std::string& text,
                                         Reader reader) {
  std::variant<Value, FieldFault> read = reader(text);
  if (auto* fault = std::get_if<FieldFault>(&read)) {
    return BatchLineFault{DescribeFieldFault(fieldName, text, *fault)};
  }
  return std::get<Value>(read);
}

}  // namespace

SplitBatchLineResult SplitBatchLine(std::string_view line, bool headerAllowed) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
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
  if (headerAllowed && IsOrderHeading(fields.front()))
    return BatchLineSkipped{};
  if (fields.size() != 2 && fields.size() != 3) {
    return BatchLineFault{"expected order,cutoff,tolerance, found " +
                          std::to_string(fields.size()) +
                          (fields.size() == 1 ? " field" : " fields")};
  }
  fields.resize(3);
  return BatchFields{fields[0], fields[1], fields[2]};
}

BatchLine ParseBatchLine(std::string_view line, bool headerAllowed,
                         const LowestCutoffs& lowest) {
  SplitBatchLineResult split = SplitBatchLine(line, headerAllowed);
  if (auto* skipped = std::get_if<BatchLineSkipped>(&split)) return *skipped;
  if (auto* fault = std::get_if<BatchLineFault>(&split)) return *fault;
  const BatchFields& fields = std::get<BatchFields>(split);
  const auto order = Read<FilterOrder>("order", fields.order, &ReadOrder);
  if (auto* fault = std::get_if<BatchLineFault>(&order)) return *fault;
  const auto cutoff =
      Read<float>("cutoff", fields.cutoff, [&](std::string_view text) {
        return ReadCutoffHz(text, std::get<FilterOrder>(order), lowest);
      });
  if (auto* fault = std::get_if<BatchLineFault>(&cutoff)) return *fault;
  const auto tolerance =
      fields.tolerance.empty()
          ? std::variant<float, BatchLineFault>(1.0f)
          : Read<float>("tolerance", fields.tolerance, &ReadTolerancePercent);
  if (auto* fault = std::get_if<BatchLineFault>(&tolerance)) return *fault;
  return DesignRequest{std::get<FilterOrder>(order), std::get<float>(cutoff),
                       std::get<float>(tolerance)};
}

}  // namespace kelvanor
