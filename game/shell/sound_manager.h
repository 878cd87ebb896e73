#pragma once
// All of the game's sound: one music channel (child "BackgroundSound") and, per effect file, a
// pool of up to ten channels (children "EffectSound") so an effect can overlap itself. The effect
// mute and volume apply to every effect channel, present and future. Volumes and mutes are not saved. Cost: an effect
// call is a short walk over its pool.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/singleton.h"
#include "game/shell/sounds.h"

namespace game {

class SoundManager : public Singleton<SoundManager> {
 public:
  static constexpr std::string_view kTypeName = "SoundManager";
  static constexpr std::size_t kEffectChannelsPerFile = 10;
  using EffectPool = std::vector<Sounds*>;

  bool _backgroundMute = false;
  bool _effectMute = false;
  float _backgroundVolume = 1.0f;
  float _effectVolume = 1.0f;
  Sounds* _background = nullptr;
  // Pools in the order their paths were first played.
  std::vector<std::pair<std::string, EffectPool>> _effectList;
  float _backgroundSoundSave = 1.0f;
  float _effectSoundSave = 1.0f;

  void OnCreate() override;

  // Replaces and restarts whatever the music channel played.
  void PlayBackgroundSound(const std::string& filepath, bool blsLoop);
  // Plays on a channel of filepath's pool; dropped when all ten are busy.
  void PlayEffectSound(const std::string& filepath, SoundPlay how = {});
  void PlayEffectSound(const std::string& filepath, float volume, SoundPlay how = {});

  [[nodiscard]] float BackgroundVolume() const;
  void BackgroundVolume(float volume);
  [[nodiscard]] bool BackgroundMute() const { return _backgroundMute; }
  void BackgroundMute(bool mute);
  [[nodiscard]] float EffectVolume() const { return _effectVolume; }
  // Sets every effect channel's volume (an effect played with its own volume is scaled by it).
  void EffectVolume(float v);
  [[nodiscard]] bool EffectMute() const { return _effectMute; }
  // Silences or restores every effect channel.
  void EffectMute(bool m);

  // Every effect channel of every pool, pool by pool.
  void EnumerateEffectSoundList(const std::function<void(Sounds&)>& callback) const;

 private:
  // The channel an effect plays on, or nullptr when its pool is full and busy.
  Sounds* EffectChannel(const std::string& filepath);
};

}  // namespace game
