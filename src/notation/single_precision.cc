/*
 * Clamps before the cast, because converting a double beyond float's range is undefined; NaN
 * passes both tests.
 */
#include "notation/single_precision.h"

#include <limits>

namespace kelvanor {

float NarrowToSingle(double value) {
  constexpr float kLargest = std::numeric_limits<float>::max();
  if (value > kLargest) return kLargest;
  if (value < -kLargest) return -kLargest;
  return static_cast<float>(value);
}

}  // namespace kelvanor
