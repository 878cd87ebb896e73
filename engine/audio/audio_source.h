#pragma once
// A sound on a scene object: a clip by resource path ("Sound/EffectSound/bell"), looping,
// volume, mute and spatial blend, with play, pause, stop and is-playing. Music sources use the
// device's music channel. Cost: a voice handle and a few calls into the device per change.
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/scene/component.h"

namespace engine {

class TypeRegistry;

class AudioSource : public Component {
 public:
  std::string clip;  // resource path without extension
  bool loop = false;
  float volume = 1.0f;        // 0..1
  bool mute = false;          // keeps playing, silently
  float spatialBlend = 0.0f;  // 0 flat .. 1 positional; kept for the game, the mix is flat
  bool playOnEnable = false;
  bool music = false;  // play on the music channel

  void SetClip(const std::string& path);
  [[nodiscard]] const std::string& Clip() const { return clip; }
  void Play();
  void Pause();
  void Stop();
  [[nodiscard]] bool IsPlaying() const;
  void SetVolume(float v);
  void SetMute(bool m);
  void SetLoop(bool l) { loop = l; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] AudioDevice* Device() const;
  const AudioClip* LoadedClip();
  void ApplyVolume();

  AudioDevice::Voice voice_ = AudioDevice::kNoVoice;
  const AudioClip* loaded_ = nullptr;
  std::string loadedPath_;
};

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace engine
