#pragma once
// A loaded sound: its file, its length and, while the mixer is up, its decoded samples.
// Clips are made, cached and owned by the AudioDevice that loaded them and live as long as it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

struct Mix_Chunk;

namespace engine {

struct MixChunkFree {
  void operator()(Mix_Chunk* chunk) const;
};

struct AudioClip {
  std::string path;
  float lengthSeconds = 0.0f;
  std::unique_ptr<Mix_Chunk, MixChunkFree> chunk;  // null on the silent backend
};

// A WAV or Ogg file's length in seconds from its headers (see wav_info.h, ogg_info.h), without
// decoding it; nothing when the file is missing or neither format.
[[nodiscard]] std::optional<double> ReadClipLength(const std::filesystem::path& file);

}  // namespace engine
