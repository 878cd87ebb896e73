#pragma once
// One sound channel: wraps the engine audio source it adds to its own object at creation.
// Clips come from the resource cache, so each file is read once per run.
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace game {

// How a channel plays a clip: once or looping, flat or positional.
struct SoundPlay {
  bool loop = false;
  bool is3D = false;
};

class Sounds : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Sounds";
  engine::AudioSource* _audioSource = nullptr;

  void OnCreate() override;

  // Plays filepath from its start (a path with no sound behind it plays nothing).
  void PlaySound(const std::string& filepath, SoundPlay how = {});
  void PauseSound();
  void StopSound();
  [[nodiscard]] float Volume() const;
  void Volume(float volume);
  [[nodiscard]] bool Mute() const;
  void Mute(bool mute);
  [[nodiscard]] bool IsPlayingSound() const;
};

}  // namespace game
