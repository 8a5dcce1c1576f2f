#pragma once

#include <cstdint>
#include <vector>

namespace kelvanor {

inline constexpr int kBeepFrequencyHz = 800;
inline constexpr int kBeepDurationMs = 250;

// The console bell as a PC speaker sounds it: a square wave of
// kBeepFrequencyHz for kBeepDurationMs, mono signed 16-bit samples.
std::vector<std::int16_t> SpeakerTone(int sampleRateHz);

}  // namespace kelvanor
