#pragma once
// The player's own settings, kept across runs in the settings store, each under its own key:
// music volume and mute, effect volume and mute, and the Relaxed mode (guests wait twice as
// long). They are read once when the game starts and written when the player changes them.
// Progress keys live in saved_progress.h; the window's size and fullscreen are the program's.
//
// Volumes are stored as whole percents (0 to 100); a stored value out of range is clamped, a
// missing one takes its default. Cost: one store read per key at start, one write per change.
#include <string_view>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

namespace keys {
inline constexpr std::string_view kMusicVolume = "MUSICVOLUME";
inline constexpr std::string_view kMusicMute = "MUSICMUTE";
inline constexpr std::string_view kEffectVolume = "EFFECTVOLUME";
inline constexpr std::string_view kEffectMute = "EFFECTMUTE";
inline constexpr std::string_view kRelaxed = "RELAXED";
}  // namespace keys

struct KeptSettings {
  float musicVolume = 0.25f;  // music starts quiet, under the effects
  bool musicMute = false;
  float effectVolume = 1.0f;
  bool effectMute = false;
  bool relaxed = false;

  [[nodiscard]] static KeptSettings Read(const engine::SettingsStore& store);
  // The settings as the running game holds them (sound manager and game manager).
  [[nodiscard]] static KeptSettings Current(engine::World& world);
  // Hands the settings to the sound manager and the game manager.
  void Apply(engine::World& world) const;
  // Writes the keys whose value differs from what the store holds (volumes compare as percents),
  // in one batch; returns what its Commit returns (true when nothing differed).
  bool Write(engine::SettingsStore& store) const;

  // Guests' patience in seconds for a stage that gives `seconds`: doubled in Relaxed mode.
  [[nodiscard]] static float Patience(float seconds, bool relaxed) { return relaxed ? 2.0f * seconds : seconds; }
};

}  // namespace game
