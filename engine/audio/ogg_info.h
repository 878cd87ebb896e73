#pragma once
// The length of an Ogg Vorbis or Opus file from its first and last pages alone, so the silent
// backend knows an Ogg clip's length without a decoder. Cost: two small reads (the head and at
// most the last 64 KiB of the file).
#include <filesystem>
#include <optional>

namespace engine {

struct OggInfo {
  int channels = 0;
  int sampleRate = 0;  // the rate the page positions count in (48000 for Opus)
  double seconds = 0.0;
};

// Nothing unless the file starts with a Vorbis or Opus stream and has a page with a position.
[[nodiscard]] std::optional<OggInfo> ReadOggInfo(const std::filesystem::path& file);

}  // namespace engine
