/*
 * Plays music and effects through Sounds components on child nodes. Music goes straight to one
 * channel made in OnCreate; an effect call first asks EffectChannel for a channel, which finds or
 * creates the file's pool, then plays on it. The volume and mute fields hold the current settings
 * because effect channels are made on demand: a new channel takes the mute when it is made and the
 * volume at each play.
 */
#include "game/shell/sound_manager.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace game {

void SoundManager::OnCreate() {
  Singleton<SoundManager>::OnCreate();
  // A duplicate stops here with _background still null, so the music methods test it before use.
  if (IsDuplicate()) return;
  engine::Node& channel = GetWorld().CreateNode("BackgroundSound", &GetNode());
  _background = &channel.AddComponent<Sounds>();
  if (_background->_audioSource) _background->_audioSource->music = true;
}

void SoundManager::PlayBackgroundSound(const std::string& filepath, bool blsLoop) {
  if (!_background) return;
  _background->Volume(_backgroundVolume);
  _background->PlaySound(filepath, {.loop = blsLoop});
}

Sounds* SoundManager::EffectChannel(const std::string& filepath) {
  auto pool = std::find_if(_effectList.begin(), _effectList.end(), [&](const auto& p) { return p.first == filepath; });
  if (pool == _effectList.end()) pool = _effectList.insert(_effectList.end(), {filepath, EffectPool{}});
  // This reference points into _effectList, so no pool may be added while it is in use.
  EffectPool& channels = pool->second;
  // A pool grows to its full size before any idle channel is reused.
  if (channels.size() < kEffectChannelsPerFile) {
    engine::Node& node = GetWorld().CreateNode("EffectSound", &GetNode());
    channels.push_back(&node.AddComponent<Sounds>());
    channels.back()->Mute(_effectMute);
    return channels.back();
  }
  // Ten plays in a row create ten channels even if the first has already ended. The eleventh takes
  // the first quiet one, or gets nullptr when all ten still sound.
  for (Sounds* s : channels)
    if (!s->IsPlayingSound()) return s;
  return nullptr;
}

void SoundManager::PlayEffectSound(const std::string& filepath, SoundPlay how) { PlayEffectSound(filepath, 1.0f, how); }

void SoundManager::PlayEffectSound(const std::string& filepath, float volume, SoundPlay how) {
  if (Sounds* channel = EffectChannel(filepath)) {
    channel->PlaySound(filepath, how);
    // Set on every play, since a reused channel still has its last volume. A volume of 0.2 with
    // _effectVolume at 0.5 gives 0.1.
    channel->Volume(volume * _effectVolume);
  }
}

float SoundManager::BackgroundVolume() const { return _background ? _background->Volume() : _backgroundVolume; }

void SoundManager::BackgroundVolume(float volume) {
  _backgroundVolume = volume;
  if (_background) _background->Volume(volume);
}

void SoundManager::BackgroundMute(bool mute) {
  _backgroundMute = mute;
  if (_background) _background->Mute(mute);
}

void SoundManager::EffectVolume(float v) {
  _effectVolume = v;
  EnumerateEffectSoundList([v](Sounds& s) { s.Volume(v); });
}

void SoundManager::EffectMute(bool m) {
  _effectMute = m;
  EnumerateEffectSoundList([m](Sounds& s) { s.Mute(m); });
}

void SoundManager::EnumerateEffectSoundList(const std::function<void(Sounds&)>& callback) const {
  for (const auto& [path, channels] : _effectList)
    for (Sounds* s : channels) callback(*s);
}

}  // namespace game
