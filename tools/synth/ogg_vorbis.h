#pragma once
// Ogg Vorbis output for the synthesised tunes: the long loops are a tenth of their WAV size this
// way, which the package and the browser's download both feel. Cost: about a second per minute
// of audio, at build time only.
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

// Encodes mono samples in -1..1 at kSampleRate with Vorbis' quality-based VBR (`quality` from
// -0.1 to 1.0; 0.6 is about 90 kbit/s for mono) into `file`. The stream's serial number is fixed,
// so the same samples always give the same bytes. False, with `error` set, when it cannot write.
[[nodiscard]] bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& samples, float quality,
                                  std::string* error);

}  // namespace synth
