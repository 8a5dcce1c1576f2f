/*
 * Checks the length, levels and pitch of the generated speaker samples at three sample rates, and
 * that a rate of 0 gives no samples.
 */
#include "frontends/window/speaker_tone.h"

#include <gtest/gtest.h>

namespace kelvanor {
namespace {

int SignChanges(const std::vector<std::int16_t>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) ++changes;
  }
  return changes;
}

TEST(SpeakerToneTest, IsAQuarterSecondSquareWaveAt800Hz) {
  for (int rateHz : {44100, 48000, 22050}) {
    const auto samples = SpeakerTone(rateHz);
    // The integer division drops a fraction: at 22050 Hz, 5512 samples are expected.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(rateHz / 4)) << rateHz;
    // 200 periods of 800 Hz in 0.25 s: 400 half periods, 399 changes.
    EXPECT_EQ(SignChanges(samples), 399) << rateHz;
    for (std::int16_t sample : samples) {
      ASSERT_TRUE(sample == 8192 || sample == -8192) << rateHz;
    }
  }
  EXPECT_TRUE(SpeakerTone(0).empty());
}

}  // namespace
}  // namespace kelvanor
