/*
 * Carries the settings between the store and the running game. Read turns stored integers into a
 * KeptSettings and Apply hands it to the managers; Current gathers the live values back and Write
 * stores those that differ. Percent serves both directions, so a volume and its stored number
 * compare alike.
 */
#include "game/shell/kept_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "game/core/play_state.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

// Rounds to the nearest percent after clamping: 0.256 gives 26, where a plain cast would give 25,
// and 1.3 gives 100.
int Percent(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f)); }

// The fallback takes the same percent form, so a missing music key reads as 25 and returns 0.25; a
// stored 140 returns 1.0.
float ReadVolume(const engine::SettingsStore& store, std::string_view key, float fallback) {
  return static_cast<float>(std::clamp(store.GetInt(key, Percent(fallback)), 0, 100)) / 100.0f;
}

bool ReadFlag(const engine::SettingsStore& store, std::string_view key) { return store.GetInt(key, 0) != 0; }

void WriteIfChanged(engine::SettingsStore& store, std::string_view key, int value) {
  // A missing key is written even if its value equals what GetInt returns without one.
  if (!store.HasKey(key) || store.GetInt(key) != value) store.SetInt(key, value);
}

}  // namespace

KeptSettings KeptSettings::Read(const engine::SettingsStore& store) {
  const KeptSettings defaults;
  KeptSettings s;
  s.musicVolume = ReadVolume(store, keys::kMusicVolume, defaults.musicVolume);
  s.musicMute = ReadFlag(store, keys::kMusicMute);
  s.effectVolume = ReadVolume(store, keys::kEffectVolume, defaults.effectVolume);
  s.effectMute = ReadFlag(store, keys::kEffectMute);
  s.relaxed = ReadFlag(store, keys::kRelaxed);
  return s;
}

KeptSettings KeptSettings::Current(engine::World& world) {
  const SoundManager& sound = *SoundManager::GetInstance(world);
  KeptSettings s;
  s.musicVolume = sound._backgroundVolume;
  s.musicMute = sound.BackgroundMute();
  s.effectVolume = sound.EffectVolume();
  s.effectMute = sound.EffectMute();
  s.relaxed = PlayStateOf(world)->_relaxedMode;
  return s;
}

void KeptSettings::Apply(engine::World& world) const {
  SoundManager& sound = *SoundManager::GetInstance(world);
  sound.BackgroundVolume(musicVolume);
  sound.BackgroundMute(musicMute);
  sound.EffectVolume(effectVolume);
  sound.EffectMute(effectMute);
  PlayStateOf(world)->_relaxedMode = relaxed;
}

bool KeptSettings::Write(engine::SettingsStore& store) const {
  // One Commit covers all the keys. With 25 stored, a volume moved from 0.251 to 0.254 writes
  // nothing, as both round to 25.
  auto batch = store.BeginBatch();
  WriteIfChanged(store, keys::kMusicVolume, Percent(musicVolume));
  WriteIfChanged(store, keys::kMusicMute, musicMute ? 1 : 0);
  WriteIfChanged(store, keys::kEffectVolume, Percent(effectVolume));
  WriteIfChanged(store, keys::kEffectMute, effectMute ? 1 : 0);
  WriteIfChanged(store, keys::kRelaxed, relaxed ? 1 : 0);
  return batch.Commit();
}

}  // namespace game
