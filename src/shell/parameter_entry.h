#pragma once

namespace kelvanor {

// The largest cutoff frequency the designs accept, in hertz.
inline constexpr float kHighestCutoffHz = 36'000'000.0f;

// Asks for the cutoff frequency and the resistor tolerance of the pass, or
// sets abandonFlag when the user asks for the main menu.
void EnterParameters();

// Narrows a reply's value to single precision. Values beyond its range are
// held at the largest finite value of their sign, so nothing infinite is
// ever stored.
float NarrowToSingle(double value);

}  // namespace kelvanor
