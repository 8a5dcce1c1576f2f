#include "frontends/window/speaker_tone.h"

namespace kelvanor {
namespace {

// A quarter of full scale: loud enough to hear, far from clipping.
constexpr std::int16_t kAmplitude = 8192;

}  // namespace

std::vector<std::int16_t> SpeakerTone(int sampleRateHz) {
  if (sampleRateHz <= 0) return {};
  const auto sampleCount =
      static_cast<std::size_t>(sampleRateHz) * kBeepDurationMs / 1000;
  std::vector<std::int16_t> samples(sampleCount);
  for (std::size_t i = 0; i < sampleCount; ++i) {
    // The half period the sample falls in, from the exact ratio so that
    // the pitch does not drift at sample rates that 1600 does not divide.
    const std::size_t halfPeriod =
        i * 2 * kBeepFrequencyHz / static_cast<std::size_t>(sampleRateHz);
    samples[i] = halfPeriod % 2 == 0 ? kAmplitude : -kAmplitude;
  }
  return samples;
}

}  // namespace kelvanor
