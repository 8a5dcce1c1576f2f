// Any bytes as a batch's input: the batch must end with a status of 0 or 1
// (2 for a header it cannot read, with no record), write one record for each
// line it does not skip (a line past the cap included) and no more, each a JSON
// line that begins with its line number, the numbers rising.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/op_amp_table.h"
#include "cli/batch_command.h"
#include "values/value_files.h"

namespace {

constexpr std::string_view kRecordStart = "{\"line\":";

std::size_t LinesOf(std::string_view bytes) {
  std::size_t lines = 0;
  for (const char c : bytes) lines += c == '\n' ? 1 : 0;
  return lines + (bytes.empty() || bytes.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const kelvanor::ValueFiles files =
      kelvanor::ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  static const kelvanor::LoadedOpAmpTable opAmps =
      kelvanor::LoadOpAmpTable(std::filesystem::path(KELVANOR_DATA_BUILD_DIR) /
                               kelvanor::kOpAmpTableFile);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream in{std::string(bytes)};
  std::ostringstream out;
  std::ostringstream err;
  const int status =
      kelvanor::RunBatchCommand({"--trials", "0"}, files, opAmps, in, out, err);
  // A header it cannot read ends the batch before any record, status 2.
  const bool headerRefused = status == 2 && out.str().empty() &&
                             err.str().starts_with("kelvanor batch: line ");
  if (status != 0 && status != 1 && !headerRefused) std::abort();
  std::istringstream records(out.str());
  std::size_t count = 0;
  unsigned long previousLine = 0;
  for (std::string record; std::getline(records, record);) {
    ++count;
    if (!record.starts_with(kRecordStart) || record.back() != '}') std::abort();
    const unsigned long line =
        std::strtoul(record.c_str() + kRecordStart.size(), nullptr, 10);
    if (line <= previousLine || line > LinesOf(bytes)) std::abort();
    previousLine = line;
  }
  if (count > LinesOf(bytes)) std::abort();
  return 0;
}
