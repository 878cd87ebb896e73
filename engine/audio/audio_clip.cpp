/*
 * Frees mixer chunks and finds clip lengths: the WAV reader goes first, and the Ogg reader is
 * tried only when it finds nothing.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL_mixer.h>

#include "engine/audio/ogg_info.h"
#include "engine/audio/wav_info.h"

namespace engine {

void MixChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::optional<double> ReadClipLength(const std::filesystem::path& file) {
  if (const auto wav = ReadWavInfo(file)) return wav->seconds;
  if (const auto ogg = ReadOggInfo(file)) return ogg->seconds;
  return std::nullopt;
}

}  // namespace engine
