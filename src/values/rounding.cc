#include "values/rounding.h"

#include <cmath>
#include <cstdint>

namespace kelvanor {
namespace {

float Narrow(double value) { return static_cast<float>(value); }

struct Neighbour {
  float value;
  std::int64_t recordNumber;
};

// The first record whose value, narrowed, lies above the target. Every record
// read moves the scan on, so it ends at the end of the file at the latest,
// with the fault of the record one past the last.
std::variant<Neighbour, DesignFault> UpperNeighbour(
    const StandardValueFile& file, float target) {
  const std::vector<double>& values = file.values();
  float upperCandidate = 0;
  std::size_t index = 0;
  do {
    if (index == values.size()) {
      return file.RecordFault("Input past end of file",
                              static_cast<std::int64_t>(index) + 1);
    }
    const double value = values[index++];
    if (target < value) upperCandidate = Narrow(value);
  } while (upperCandidate <= target);
  return Neighbour{upperCandidate, static_cast<std::int64_t>(index)};
}

}  // namespace

std::variant<float, DesignFault> RoundToStandard(const StandardValueFile& file,
                                                 float target) {
  auto found = UpperNeighbour(file, target);
  if (auto* fault = std::get_if<DesignFault>(&found)) return std::move(*fault);
  const Neighbour upper = std::get<Neighbour>(found);
  const std::int64_t lowerRecord = upper.recordNumber - 1;
  if (lowerRecord < 1)
    return file.RecordFault("Bad record number", lowerRecord);
  const float lower = Narrow(file.values()[lowerRecord - 1]);
  const float upperDifference = Narrow(double{upper.value} - double{target});
  const float lowerDifference = Narrow(double{target} - double{lower});
  if (upperDifference < lowerDifference) return upper.value;
  // A damaged file can hold NaN or an infinity at the lower neighbour; when
  // the comparison falls to it, it must not become a part value. (The upper
  // neighbour is finite whenever it wins.)
  if (!std::isfinite(lower)) return file.RecordFault("Overflow", lowerRecord);
  return lower;
}

std::optional<float> LargestValueOfSoundSeries(const StandardValueFile& file) {
  if (!file.soundSeries()) return std::nullopt;
  return Narrow(file.values().back());
}

}  // namespace kelvanor
