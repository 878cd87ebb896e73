#pragma once
// The synthesiser behind bunstack_synth: notes on simple oscillators (sine, square, triangle,
// noise) shaped by an envelope, mixed per track, rendered to 16-bit 44.1 kHz mono WAV.
// Everything is in seconds and Hz here; recipe.h turns the table's beats and note names into
// this. Deterministic: noise comes from a generator seeded per sound.
// Cost: a few operations per sample per sounding note; a 15 s tune renders in milliseconds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Noise };

// Attack rises linearly, decay falls towards the sustain level, release fades to silence after
// the note is let go. Times in seconds, sustain 0..1.
struct Envelope {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.05;
};

struct Note {
  double start = 0.0;           // seconds from the start of the sound
  double gate = 0.0;            // seconds held before the release begins
  std::vector<double> pitches;  // Hz; several make a chord, or an arpeggio when arpStep > 0
  double arpStep = 0.0;         // seconds per arpeggio step, cycling through `pitches`
  double slideSemitones = 0.0;  // glide from the pitch by this much...
  double slideTime = 0.0;       // ...over this many seconds (0: over the whole gate)
  double vibratoDepth = 0.0;    // semitones
  double vibratoRate = 5.5;     // Hz
  double volume = 1.0;
  Wave wave = Wave::Square;
  double duty = 0.5;  // square only: the part of a cycle spent high
  Envelope envelope;

  // When the note has fully faded.
  [[nodiscard]] double End() const { return start + gate + envelope.release; }
};

struct Track {
  std::vector<Note> notes;
  double lowpassHz = 0.0;  // a gentle one-pole filter that rounds off harsh edges; 0 = none
};

struct Sound {
  std::vector<Track> tracks;
  double length = 0.0;  // seconds; 0: until the last note has faded
  bool loop = false;    // sound that runs past `length` wraps to the start, so the loop is seamless
  double peak = 0.8;    // the loudest sample is scaled to this (0 leaves levels as they are)
  std::uint64_t seed = 1;
};

// Mono samples in -1..1 at kSampleRate.
[[nodiscard]] std::vector<float> Render(const Sound& sound);

// Writes 16-bit mono PCM; false with the reason in `error` when the file cannot be written.
[[nodiscard]] bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, std::string* error);

}  // namespace synth
