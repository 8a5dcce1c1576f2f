// Any text: the number rule must end, never read out of bounds, and give a
// value that agrees with the scan.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/value_of_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kelvanor::NumberScan scan = kelvanor::ScanNumber(text);
  if (scan.end > text.size()) std::abort();
  if (!scan.hasNumber && scan.value != 0) std::abort();
  if (scan.value != scan.value) std::abort();  // never NaN
  if (kelvanor::ValueOfText(text) != scan.value) std::abort();
  return 0;
}
