#include "frontends/window/sdl_speaker.h"

#include <SDL2/SDL.h>
#include <alsa/asoundlib.h>

#include <vector>

#include "frontends/window/speaker_tone.h"

namespace kelvanor {
namespace {

constexpr int kWantedSampleRateHz = 44100;
constexpr int kBufferSamples = 1024;
// Silence after the tone, so that closing the device once the queue is empty
// does not cut off what the sound system still holds.
constexpr int kTrailingSilenceMs = 100;

// ALSA reports a missing sound card on standard error; here that only
// means a silent bell.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*,
                                ...) {}

}  // namespace

SdlSpeaker::~SdlSpeaker() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSpeaker::OpenDevice() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  if (!subsystemStarted_) {
    snd_lib_error_set_handler(IgnoreAlsaError);
    subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystemStarted_) {
      unavailable_ = true;
      return false;
    }
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedSampleRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    unavailable_ = true;
    return false;
  }
  sampleRateHz_ = obtained.freq;
  return true;
}

void SdlSpeaker::Beep() {
  if (!OpenDevice()) return;
  std::vector<std::int16_t> samples = SpeakerTone(sampleRateHz_);
  samples.resize(samples.size() + static_cast<std::size_t>(sampleRateHz_) *
                                      kTrailingSilenceMs / 1000);
  SDL_QueueAudio(device_, samples.data(),
                 static_cast<Uint32>(samples.size() * sizeof(samples[0])));
  SDL_PauseAudioDevice(device_, 0);
}

void SdlSpeaker::CloseWhenSilent() {
  if (device_ == 0 || SDL_GetQueuedAudioSize(device_) != 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace kelvanor
