// bunstack_synth: renders every sound of the table into WAV or Ogg Vorbis files, so the
// repository keeps short recipes instead of audio binaries.
//   bunstack_synth <output folder> [sound table]   (the table defaults to the one in the source tree)
// Writes <output folder>/<path>.wav (or .ogg, for an entry with "format": "ogg") for each entry; a mistake in the table
// stops it with one line.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "tools/synth/ogg_vorbis.h"
#include "tools/synth/recipe.h"
#include "tools/synth/synth_core.h"

// Vorbis quality for the tunes. At 0.6 (about 90 kbit/s mono) a decoded tune keeps every
// sample's place, so the loops stay seamless, and differs from its WAV by a residue about 35 dB
// under the music (sox's stat on the difference); 0.4 leaves 31 dB for a quarter less size.
constexpr float kOggQuality = 0.6f;

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bunstack_synth <output folder> [sound table]\n");
    return 2;
  }
  const auto began = std::chrono::steady_clock::now();
  const std::filesystem::path out = argv[1];
  const std::filesystem::path tablePath =
      argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(BUNSTACK_SYNTH_TABLE);
  try {
    std::ifstream in(tablePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + tablePath.string());
    const nlohmann::json table = nlohmann::json::parse(in);
    // Everything is read before anything is written: a broken table leaves no half-made folder.
    const std::vector<synth::NamedSound> sounds = synth::ParseTable(table);
    // Sounds are independent (each has its own noise seed), so they render side by side.
    std::vector<std::future<std::vector<float>>> rendered;
    rendered.reserve(sounds.size());
    for (const synth::NamedSound& entry : sounds)
      rendered.push_back(std::async(std::launch::async, [&entry] { return synth::Render(entry.sound); }));
    double seconds = 0.0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
      const std::vector<float> samples = rendered[i].get();
      std::string error;
      const std::filesystem::path file = out / (sounds[i].path + synth::Extension(sounds[i].format));
      const bool written = sounds[i].format == synth::OutputFormat::OggVorbis
                               ? synth::WriteOggVorbis(file, samples, kOggQuality, &error)
                               : synth::WriteWav(file, samples, &error);
      if (!written) throw std::runtime_error(error);
      // A sound that changed format leaves no stale twin that the loader would find first.
      const synth::OutputFormat other =
          sounds[i].format == synth::OutputFormat::Wav ? synth::OutputFormat::OggVorbis : synth::OutputFormat::Wav;
      std::error_code gone;
      std::filesystem::remove(out / (sounds[i].path + synth::Extension(other)), gone);
      seconds += static_cast<double>(samples.size()) / synth::kSampleRate;
    }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
    std::printf("bunstack_synth: %zu sounds, %.1f s of audio, in %lld ms\n", sounds.size(), seconds,
                static_cast<long long>(ms));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bunstack_synth: %s: %s\n", tablePath.string().c_str(), e.what());
    return 1;
  }
  return 0;
}
