// Any text as one batch line: splitting must end without reading out of
// bounds, give trimmed fields, and give the same fields again when they are
// written back as quoted CSV; a classic circuit's request read from it must
// be one the designs accept.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/batch_request.h"
#include "notation/batch_line.h"
#include "values/value_files.h"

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

// A capacitor series of 1 pF to 1 F, the resistor files missing: only the
// cutoff's check reads the series.
const kelvanor::ValueFiles& Files() {
  static const kelvanor::ValueFiles files = [] {
    std::vector<unsigned char> bytes;
    for (double farads = 1e-12; farads <= 1; farads *= 10) {
      const auto bits = std::bit_cast<std::uint64_t>(farads);
      for (int i = 0; i < 8; ++i) bytes.push_back((bits >> (8 * i)) & 0xFF);
      bytes.insert(bytes.end(), 4, 0);
    }
    const kelvanor::DesignFault missing{"File not found", "1RESARY.DAT"};
    return kelvanor::ValueFiles(
        missing, missing, missing,
        kelvanor::StandardValueFile("CAPTRARY.DAT", bytes, 12));
  }();
  return files;
}

bool Accepted(const kelvanor::DesignRequest& request) {
  const int order = static_cast<int>(request.order);
  const float tolerance = request.tolerancePercent;
  return order >= 1 && order <= 3 && request.cutoffHz > 0 &&
         request.cutoffHz <= kelvanor::kHighestCutoffHz &&
         (tolerance == 1 || tolerance == 5 || tolerance == 10);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  using kelvanor::BatchFields;
  static_cast<void>(kelvanor::SplitBatchLine(line, true));
  static const kelvanor::LowestCutoffs lowest(Files());
  const auto split = kelvanor::SplitBatchLine(line, false);
  const auto* fields = std::get_if<BatchFields>(&split);
  if (fields == nullptr) return 0;
  const auto read =
      kelvanor::ReadBatchRequest(*fields, kelvanor::BatchArguments{}, lowest);
  if (const auto* request = std::get_if<kelvanor::BatchRequest>(&read)) {
    const auto* classic =
        std::get_if<kelvanor::DesignRequest>(&request->filter);
    if (classic != nullptr && !Accepted(*classic)) std::abort();
  }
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
