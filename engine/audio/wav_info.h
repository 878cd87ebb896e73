#pragma once
// The format and length of a WAV file, read from its chunk headers alone: a clip's length is
// known without decoding it and without an audio device. Cost: a few small reads; the sample
// data itself is skipped, never read.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>

namespace engine {

struct WavInfo {
  int format = 0;  // 1 integer PCM, 3 float; the sub-format when the file says "extensible"
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;           // bytes per frame, all channels together
  std::uint64_t dataBytes = 0;  // sample bytes the file really holds (a cut-off file is clamped)
  double seconds = 0.0;
};

// Nothing unless the stream is RIFF/WAVE with a usable "fmt " chunk and a "data" chunk.
[[nodiscard]] std::optional<WavInfo> ReadWavInfo(std::istream& in);
[[nodiscard]] std::optional<WavInfo> ReadWavInfo(const std::filesystem::path& file);

}  // namespace engine
