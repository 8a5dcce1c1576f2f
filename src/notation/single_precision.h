#pragma once

namespace kelvanor {

// Narrows a typed value to single precision, as every design input is
// stored. Values beyond its range are held at the largest finite value of
// their sign, so nothing infinite is ever stored.
float NarrowToSingle(double value);

}  // namespace kelvanor
