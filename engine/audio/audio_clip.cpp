#include "engine/audio/audio_clip.h"

#include "engine/audio/mixer_library.h"
#include "engine/audio/ogg_info.h"
#include "engine/audio/wav_info.h"

namespace engine {

// A chunk exists only once the mixer is loaded.
void MixChunkFree::operator()(Mix_Chunk* chunk) const { MixerLibrary::Loaded()->FreeChunk(chunk); }

std::optional<double> ReadClipLength(const std::filesystem::path& file) {
  if (const auto wav = ReadWavInfo(file)) return wav->seconds;
  if (const auto ogg = ReadOggInfo(file)) return ogg->seconds;
  return std::nullopt;
}

}  // namespace engine
