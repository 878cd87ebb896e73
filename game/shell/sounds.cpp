/*
 * Adds an audio source to its node in OnCreate and passes every later call to it. Until that
 * source exists, commands do nothing and the getters report zero volume, not muted and not
 * playing.
 */
#include "game/shell/sounds.h"

#include "game/shell/resource_manager.h"

namespace game {

void Sounds::OnCreate() {
  _audioSource = &GetNode().AddComponent<engine::AudioSource>();
  // Enabling the node must not start a sound; only PlaySound does.
  _audioSource->playOnEnable = false;
}

void Sounds::PlaySound(const std::string& filepath, SoundPlay how) {
  if (!_audioSource) return;
  const engine::AudioClip* clip = ResourceManager::GetInstance(GetWorld())->GetAudioClipForKey(filepath, true);
  // An empty cache entry leaves the source without a clip, so it stays quiet.
  _audioSource->SetClip(clip ? filepath : std::string());
  // Loop and blend are written on every play because channels are reused, and a looping or
  // positional play would otherwise carry over into the next.
  _audioSource->SetLoop(how.loop);
  _audioSource->spatialBlend = how.is3D ? 1.0f : 0.0f;
  _audioSource->Play();
}

void Sounds::PauseSound() {
  if (_audioSource) _audioSource->Pause();
}

void Sounds::StopSound() {
  if (_audioSource) _audioSource->Stop();
}

float Sounds::Volume() const { return _audioSource ? _audioSource->volume : 0.0f; }

void Sounds::Volume(float volume) {
  if (_audioSource) _audioSource->SetVolume(volume);
}

bool Sounds::Mute() const { return _audioSource && _audioSource->mute; }

void Sounds::Mute(bool mute) {
  if (_audioSource) _audioSource->SetMute(mute);
}

bool Sounds::IsPlayingSound() const { return _audioSource && _audioSource->IsPlaying(); }

}  // namespace game
