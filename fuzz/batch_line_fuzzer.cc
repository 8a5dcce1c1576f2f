// Any text as one batch line: splitting must end without reading out of
// bounds, give trimmed fields, and give the same fields again when they are
// written back as quoted CSV.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "notation/batch_line.h"

namespace {

std::string Quoted(const std::string& field) {
  std::string text = "\"";
  for (char c : field)
    text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

bool IsTrimmed(const std::string& field) {
  return field.empty() || (field.front() != ' ' && field.front() != '\t' &&
                           field.back() != ' ' && field.back() != '\t');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  using kelvanor::BatchFields;
  static_cast<void>(kelvanor::SplitBatchLine(line, true));
  const auto split = kelvanor::SplitBatchLine(line, false);
  const auto* fields = std::get_if<BatchFields>(&split);
  if (fields == nullptr) return 0;
  if (!IsTrimmed(fields->order) || !IsTrimmed(fields->cutoff) ||
      !IsTrimmed(fields->tolerance)) {
    std::abort();
  }
  const std::string rewritten = Quoted(fields->order) + "," +
                                Quoted(fields->cutoff) + "," +
                                Quoted(fields->tolerance);
  const auto again = kelvanor::SplitBatchLine(rewritten, false);
  const auto* againFields = std::get_if<BatchFields>(&again);
  if (againFields == nullptr || !(*againFields == *fields)) std::abort();
  return 0;
}
