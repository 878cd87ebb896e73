/*
 * Serves sounds as loaded clips and pictures as checked paths, both through the same steps: find,
 * give up unless isAutoCreate, resolve, store.
 */
#include "game/shell/resource_manager.h"

#include "engine/audio/audio_device.h"
#include "engine/resources/resources.h"

namespace game {

const engine::AudioClip* ResourceManager::GetAudioClipForKey(const std::string& filepath, bool isAutoCreate) {
  auto found = _audioCliplist.find(filepath);
  if (found != _audioCliplist.end()) return found->second;
  if (!isAutoCreate) return nullptr;
  const engine::Services& services = GetWorld().GetServices();
  const engine::AudioClip* clip = nullptr;
  if (services.resources && services.audio)
    if (const auto file = services.resources->Resolve(filepath, engine::ResourceKind::Sound))
      clip = services.audio->LoadClip(*file);
  // A null is stored too, even when a service was absent, so later calls for this path return at
  // the find above without resolving again.
  _audioCliplist.emplace(filepath, clip);
  return clip;
}

std::string ResourceManager::GetSpriteClipForKey(const std::string& filePath, bool isAutoCreate) {
  auto found = _spriteCliplist.find(filePath);
  if (found != _spriteCliplist.end()) return found->second;
  if (!isAutoCreate) return {};
  std::string picture;
  // Resolve is only an existence test here: its result is dropped and the path is kept as given.
  if (const engine::Resources* resources = GetWorld().GetServices().resources)
    if (resources->Resolve(filePath, engine::ResourceKind::Picture)) picture = filePath;
  _spriteCliplist.emplace(filePath, picture);
  return picture;
}

}  // namespace game
