#pragma once
// The run's cache of audio clips and pictures by resource path. An entry, once made, stays for the
// whole run, even an empty one for a path with nothing behind it (so a missing file is looked for
// once). Cost: a hash-map find; the first request of a path reads the file.
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "game/core/singleton.h"

namespace game {

class ResourceManager : public Singleton<ResourceManager> {
 public:
  static constexpr std::string_view kTypeName = "ResourceManager";

  // nullptr: looked for, nothing there (or no sound device to load it with).
  std::unordered_map<std::string, const engine::AudioClip*> _audioCliplist;
  // The picture's resource path, or "" when there is no picture at that path.
  std::unordered_map<std::string, std::string> _spriteCliplist;

  // With isAutoCreate a path not cached yet is loaded and cached. Returns the cached entry
  // (nullptr when none).
  [[nodiscard]] const engine::AudioClip* GetAudioClipForKey(const std::string& filepath, bool isAutoCreate);
  // The same for pictures: the path to give an Image or SpriteRenderer, "" when none.
  [[nodiscard]] std::string GetSpriteClipForKey(const std::string& filePath, bool isAutoCreate);
};

}  // namespace game
