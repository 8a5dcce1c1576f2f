// Arbitrary file bytes and an arbitrary target through the standard-value
// file and the nearest-value search: the search must end with a value of
// the file or with a fault, never crash or hang.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <variant>
#include <vector>

#include "values/rounding.h"
#include "values/standard_value_file.h"

namespace {

bool SameFloat(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The result must be one of the file's values, narrowed.
bool IsAValueOfTheFile(const kelvanor::StandardValueFile& file, float value) {
  for (double candidate : file.values()) {
    if (SameFloat(static_cast<float>(candidate), value)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 5) return 0;
  float target;
  std::memcpy(&target, data, sizeof target);
  const std::size_t recordBytes = (data[4] & 1) ? 12 : 8;
  const kelvanor::StandardValueFile file(
      "FUZZ.DAT", std::vector<unsigned char>(data + 5, data + size),
      recordBytes);
  const auto rounded = kelvanor::RoundToStandard(file, target);
  if (const auto* chosen = std::get_if<float>(&rounded)) {
    if (!IsAValueOfTheFile(file, *chosen)) std::abort();
  } else if (std::get<kelvanor::DesignFault>(rounded).place.rfind(
                 "FUZZ.DAT record ", 0) != 0) {
    std::abort();
  }
  return 0;
}
