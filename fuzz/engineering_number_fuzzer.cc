// Any text: engineering notation must end without reading out of bounds,
// give a finite value or a fault, and read its own shortest output back to
// the same double.
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "notation/engineering_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = kelvanor::ParseEngineeringNumber(text, "Hz");
  const double* value = std::get_if<double>(&parsed);
  if (value == nullptr) return 0;
  if (!std::isfinite(*value)) std::abort();

  const auto padded = kelvanor::ParseEngineeringNumber(" " + text + " ", "Hz");
  const double* paddedValue = std::get_if<double>(&padded);
  if (paddedValue == nullptr || !(*paddedValue == *value)) std::abort();

  std::array<char, 32> shortest{};
  const auto written =
      std::to_chars(shortest.data(), shortest.data() + shortest.size(), *value);
  const std::string_view printed(shortest.data(),
                                 written.ptr - shortest.data());
  const auto reread = kelvanor::ParseEngineeringNumber(printed, "Hz");
  const double* rereadValue = std::get_if<double>(&reread);
  if (rereadValue == nullptr || !(*rereadValue == *value)) std::abort();
  return 0;
}
