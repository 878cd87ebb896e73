#pragma once
// Reads the sound table (sounds.json, its format described in README.md beside it) into
// synth::Sound values: note names become Hz, beats become seconds, track defaults fill in each
// note. A mistake in the table (unknown key, bad note name, wrong type) throws
// std::runtime_error naming the sound, track and note, so the build stops with a clear line.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/synth/synth_core.h"

namespace synth {

// How a sound is stored: short effects as WAV (no decoding when played), the long tunes as Ogg
// Vorbis (a tenth of the size).
enum class OutputFormat { Wav, OggVorbis };

struct NamedSound {
  std::string path;  // output path without extension, e.g. "Sound/EffectSound/bell"
  Sound sound;
  OutputFormat format = OutputFormat::Wav;
};

// The file name ending of a format: ".wav" or ".ogg".
[[nodiscard]] const char* Extension(OutputFormat format);

// Hz of a note name such as "A4" (440), "C#5" or "Bb3"; throws on anything else.
[[nodiscard]] double NoteFrequency(const std::string& name);

// One entry of the table; `path` names it in error messages and seeds its noise.
[[nodiscard]] Sound ParseSound(const nlohmann::json& entry, const std::string& path);

// Every entry of the table's "sounds" object; keys starting with "_" are notes for readers.
[[nodiscard]] std::vector<NamedSound> ParseTable(const nlohmann::json& table);

}  // namespace synth
