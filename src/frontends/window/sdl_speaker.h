#pragma once

#include <SDL2/SDL_audio.h>

namespace kelvanor {

// The bell through SDL audio. The device is opened for a beep and closed
// once the tone has played, so that an idle program keeps no audio stream
// running; without a device every beep is silent.
class SdlSpeaker {
 public:
  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker();

  void Beep();
  // Closes the device when everything queued has played.
  void CloseWhenSilent();

 private:
  bool OpenDevice();

  bool unavailable_ = false;
  bool subsystemStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
  int sampleRateHz_ = 0;
};

}  // namespace kelvanor
