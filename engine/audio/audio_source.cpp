/*
 * Ties a scene object's sound settings to one voice on the world's audio device. Play stops the
 * source's old voice, finds the clip through Resources and keeps the new handle, which the later
 * calls pass back to the device. Without a device no sound is started or changed.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/resources/resources.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {

AudioDevice* AudioSource::Device() const {
  Node& node = GetNode();
  return node.GetWorld() ? node.GetWorld()->GetServices().audio : nullptr;
}

const AudioClip* AudioSource::LoadedClip() {
  // Comparing paths catches a clip field written directly, without SetClip. A failed load leaves
  // loaded_ null, so the next Play tries again.
  if (loaded_ && loadedPath_ == clip) return loaded_;
  loaded_ = nullptr;
  loadedPath_ = clip;
  AudioDevice* device = Device();
  // Play has already found a device, so the node is in a world here.
  Resources* resources = GetWorld().GetServices().resources;
  if (!device || !resources || clip.empty()) return nullptr;
  if (const auto file = resources->Resolve(clip, ResourceKind::Sound)) loaded_ = device->LoadClip(*file);
  return loaded_;
}

void AudioSource::SetClip(const std::string& path) {
  if (path == clip) return;
  // The old voice ends here; the new clip waits for Play.
  Stop();
  clip = path;
}

void AudioSource::Play() {
  AudioDevice* device = Device();
  if (!device) return;
  device->Stop(voice_);
  voice_ = AudioDevice::kNoVoice;
  if (const AudioClip* c = LoadedClip()) {
    // Muted sound runs at volume 0, so unmuting carries on mid-clip. loop and music are read only
    // here, so a later change waits for the next Play.
    voice_ = device->Play(*c, {.loop = loop, .volume = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f), .music = music});
  }
}

void AudioSource::Pause() {
  if (AudioDevice* d = Device()) d->Pause(voice_);
}

void AudioSource::Stop() {
  if (AudioDevice* d = Device()) d->Stop(voice_);
  voice_ = AudioDevice::kNoVoice;
}

bool AudioSource::IsPlaying() const {
  const AudioDevice* d = Device();
  return d && d->IsPlaying(voice_);
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (AudioDevice* d = Device()) d->SetVolume(voice_, mute ? 0.0f : volume);
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

// A source on a hidden object falls silent, as players expect of a closed panel.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void RegisterAudioTypes(TypeRegistry& registry) {
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Field("music", &AudioSource::music)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
