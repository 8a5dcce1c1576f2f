// Any command line, its arguments split at NUL bytes: the screens' options,
// `design` and `batch` must each end in a result or a fault, and a fault is
// one line (what it echoes escaped), so that no argument can break the
// message or the terminal it is shown on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/options.h"
#include "cli/arguments.h"
#include "values/value_files.h"

namespace {

std::vector<std::string> SplitAtNul(std::string_view bytes) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != bytes.npos;
       start = end + 1) {
    arguments.emplace_back(bytes.substr(start, end - start));
  }
  arguments.emplace_back(bytes.substr(start));
  return arguments;
}

void MustBeOneLine(const std::string& message) {
  if (message.empty() || message.find('\n') != std::string::npos) std::abort();
}

template <typename Parsed>
void CheckFault(const Parsed& parsed) {
  if (const auto* fault = std::get_if<kelvanor::UsageFault>(&parsed)) {
    MustBeOneLine(fault->message);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const kelvanor::ValueFiles files =
      kelvanor::ValueFiles::Load(KELVANOR_DATA_BUILD_DIR);
  const std::vector<std::string> arguments =
      SplitAtNul({reinterpret_cast<const char*>(data), size});
  CheckFault(kelvanor::ParseDesignArguments(arguments, files));
  CheckFault(kelvanor::ParseBatchArguments(arguments));
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  const auto options = kelvanor::ParseOptions(views);
  if (const auto* fault = std::get_if<kelvanor::OptionFault>(&options)) {
    MustBeOneLine(fault->message);
  }
  return 0;
}
