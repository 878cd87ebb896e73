/*
 * Turns a Sound into mono float samples and packs such samples into a 16-bit WAV file. Render adds
 * each note into a track buffer through a loop compiled for its waveform, filters that buffer,
 * sums it into the mix, then fades, scales and clamps the result for WriteWav. One noise generator
 * runs through a sound's notes in order, so reordering tracks or notes changes the noise. The sine
 * table is the only state shared between concurrent renders, and it is read-only once built.
 */
#include "tools/synth/synth_core.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kVibratoFadeIn = 0.2;  // seconds; vibrato creeping in sounds sung, not wobbly

// Small, fast and the same on every platform (std:: distributions are not).
class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
  double Next() {  // -1..1
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly; scaling by 2/2^53 and subtracting 1 gives -1 up to
    // just below 1.
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }

 private:
  std::uint64_t state_;
};

// Smooths the jump of a square wave over one sample either side, which keeps high notes from
// aliasing into a harsh buzz.
double PolyBlep(double t, double dt) {
  // `t` is the phase since the jump and `dt` the phase per sample. For a rise, the correction runs
  // 0 to 1 just before the jump and -1 to 0 just after, so both sides meet at the midpoint: at t =
  // 0 the high level 1 becomes 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// sin() by table and straight-line steps between entries: far cheaper per sample, and the error
// (below 1e-6) is under what 16-bit samples can hold.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i <= kSize; ++i) values_[static_cast<std::size_t>(i)] = std::sin(kTwoPi * i / kSize);
  }
  // `phase` must stay below 1: the last interval reads entry 4096, which is why the table holds
  // one more than kSize.
  [[nodiscard]] double At(double phase) const {  // phase 0..1
    const double x = phase * kSize;
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    return values_[i] + (values_[i + 1] - values_[i]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<double, kSize + 1> values_{};
};

const SineTable& Sines() {
  // Built on first use; the language makes that initialisation run once even when several threads
  // render together.
  static const SineTable table;
  return table;
}

template <Wave W>
double Oscillator(double phase, double dt, double duty, double noise) {
  if constexpr (W == Wave::Sine) {
    return Sines().At(phase);
  } else if constexpr (W == Wave::Triangle) {
    return 4.0 * std::abs(phase - 0.5) - 1.0;
  } else if constexpr (W == Wave::Noise) {
    return noise;
  } else {
    double v = phase < duty ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // Phase since the falling edge, wrapped into 0..1: with duty 0.25, phase 0.1 is 0.85 past the
    // last fall.
    const double fall = phase >= duty ? phase - duty : phase + 1.0 - duty;
    v -= PolyBlep(fall, dt);
    // The mean of the raw pulse is 2 * duty - 1. At duty 0.25 that is -0.5, so the levels become
    // 1.5 and -0.5 and average zero.
    return v - (2.0 * duty - 1.0);  // a narrow pulse is centred, not pushed to one side
  }
}

// The envelope one sample at a time, by recurrence: no exp() per sample.
class EnvelopeRun {
 public:
  // Factors are per sample: after `decay` seconds exp(-5), under 1%, of the distance to sustain is
  // left. A zero time gives a step of 1 or a factor of 0, which finishes that stage in one sample
  // without dividing by zero.
  EnvelopeRun(const Envelope& e, double gate, double rate)
      : e_(e),
        gateSamples_(static_cast<std::int64_t>(std::ceil(gate * rate))),
        attackStep_(e.attack > 0.0 ? 1.0 / (e.attack * rate) : 1.0),
        decayFactor_(e.decay > 0.0 ? std::exp(-5.0 / (e.decay * rate)) : 0.0),
        releaseFactor_(e.release > 0.0 ? std::exp(-4.0 / (e.release * rate)) : 0.0),
        releaseStep_(e.release > 0.0 ? 1.0 / (e.release * rate) : 1.0) {}

  // Samples until silence: the end of the release, or sooner when a sound with no sustain has
  // decayed below hearing while still held.
  [[nodiscard]] std::int64_t Length(double rate) const {
    std::int64_t held = gateSamples_;
    // After three decay times exp(-15) remains. With attack 0.005, decay 0.1 and a 1 s gate, the
    // note stops after about 0.305 s and its release is skipped.
    if (e_.sustain <= 0.0 && e_.decay > 0.0)
      held = std::min(held, static_cast<std::int64_t>(std::ceil((e_.attack + 3.0 * e_.decay) * rate)));
    return held == gateSamples_ ? held + static_cast<std::int64_t>(std::ceil(e_.release * rate)) : held;
  }

  // Call once per sample, in order. `held_` keeps the last level before the gate ends, so a note
  // let go mid-attack fades from where it was rather than jumping; a zero gate leaves it at 0 and
  // the note silent.
  double Next() {
    double level;
    if (i_ < gateSamples_) {
      if (attack_ < 1.0) {
        level = attack_;
        attack_ += attackStep_;
      } else {
        level = e_.sustain + (1.0 - e_.sustain) * decay_;
        decay_ *= decayFactor_;
      }
      held_ = level;
    } else {
      level = held_ * fade_ * std::max(line_, 0.0);  // exponential fade that also reaches zero
      fade_ *= releaseFactor_;
      line_ -= releaseStep_;
    }
    ++i_;
    return level;
  }

 private:
  Envelope e_;
  std::int64_t gateSamples_;
  double attackStep_, decayFactor_, releaseFactor_, releaseStep_;
  std::int64_t i_ = 0;
  double attack_ = 0.0, decay_ = 1.0, held_ = 0.0, fade_ = 1.0, line_ = 1.0;
};

// Adds to `out` rather than overwriting, so notes overlap. Needs at least one pitch and a
// non-empty buffer, which RenderNote checks: the chord gain and the wrap both divide by those
// sizes.
template <Wave W>
void RenderNoteAs(const Note& n, std::vector<float>& out, bool wrap, NoiseSource& noise) {
  constexpr int kControlSamples = 16;  // pitch is worked out this often (0.4 ms)
  const double rate = kSampleRate;
  const double gate = std::max(n.gate, 0.0);
  EnvelopeRun envelope(n.envelope, gate, rate);
  const bool arpeggio = n.arpStep > 0.0 && n.pitches.size() > 1;
  const std::size_t oscillators = arpeggio ? 1 : n.pitches.size();
  // Dividing by the square root keeps chords near the loudness of one note: four pitches get half
  // the gain each.
  const double gain = n.volume / std::sqrt(static_cast<double>(oscillators));
  const double slideTime = n.slideTime > 0.0 ? n.slideTime : std::max(gate, 1.0 / rate);
  const double duty = std::clamp(n.duty, 0.01, 0.99);
  const auto arpSamples = static_cast<std::int64_t>(std::max(1.0, std::round(n.arpStep * rate)));

  std::vector<double> phase(oscillators, 0.0);
  std::vector<double> step(oscillators, 0.0);  // phase advance per sample
  std::vector<double> held(oscillators, 0.0);
  // Drawn for every waveform, so even a sine note advances the shared generator and shifts the
  // noise of later notes.
  for (double& h : held) h = noise.Next();

  const auto size = static_cast<std::int64_t>(out.size());
  const auto count = envelope.Length(rate);
  std::int64_t at = static_cast<std::int64_t>(std::llround(n.start * rate));
  // A start beyond the loop folds back: 2.5 s in a 2 s loop lands at 0.5 s.
  if (wrap) at %= size;
  double ratio = 1.0;
  for (std::int64_t i = 0; i < count; ++i, ++at) {
    if (at >= size) {
      if (!wrap) break;
      at = 0;
    }
    const bool control = i % kControlSamples == 0;
    if (control) {
      const double t = static_cast<double>(i) / rate;
      const double slide = n.slideSemitones * std::min(t / slideTime, 1.0);
      const double vibrato = n.vibratoDepth * std::min(t / kVibratoFadeIn, 1.0) * std::sin(kTwoPi * n.vibratoRate * t);
      ratio = slide != 0.0 || vibrato != 0.0 ? std::exp2((slide + vibrato) / 12.0) : 1.0;
    }
    // Arpeggio steps need their own test because they rarely fall on a control sample: 0.05 s is
    // 2205 samples, not a multiple of 16.
    if (control || (arpeggio && i % arpSamples == 0)) {
      for (std::size_t k = 0; k < oscillators; ++k) {
        const double pitch =
            arpeggio ? n.pitches[static_cast<std::size_t>(i / arpSamples) % n.pitches.size()] : n.pitches[k];
        step[k] = pitch * ratio / rate;
      }
    }
    const double level = envelope.Next();
    double sum = 0.0;
    for (std::size_t k = 0; k < oscillators; ++k) {
      sum += Oscillator<W>(phase[k], step[k], duty, held[k]);
      phase[k] += step[k];
      if (phase[k] >= 1.0) {
        // Keeping the fraction avoids pitch drift, and floor() also covers steps longer than a
        // whole cycle.
        phase[k] -= std::floor(phase[k]);
        if constexpr (W == Wave::Noise) held[k] = noise.Next();  // a fresh level per cycle: pitch sets brightness
      }
    }
    out[static_cast<std::size_t>(at)] += static_cast<float>(sum * gain * level);
  }
}

void RenderNote(const Note& n, std::vector<float>& out, bool wrap, NoiseSource& noise) {
  if (n.pitches.empty() || out.empty()) return;
  switch (n.wave) {
    case Wave::Sine:
      return RenderNoteAs<Wave::Sine>(n, out, wrap, noise);
    case Wave::Square:
      return RenderNoteAs<Wave::Square>(n, out, wrap, noise);
    case Wave::Triangle:
      return RenderNoteAs<Wave::Triangle>(n, out, wrap, noise);
    case Wave::Noise:
      return RenderNoteAs<Wave::Noise>(n, out, wrap, noise);
  }
}

void LowPass(std::vector<float>& samples, double cutoffHz, bool loop) {
  if (cutoffHz <= 0.0 || samples.empty()) return;
  // Share of the gap to the input closed per sample: about 0.13 for a 1000 Hz cutoff, nearing 1 as
  // the cutoff rises.
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
  double y = 0.0;
  if (loop)  // start from the state the end of the loop leaves, so the seam stays smooth
    for (float x : samples) y += a * (x - y);
  for (float& x : samples) {
    y += a * (x - y);
    x = static_cast<float>(y);
  }
}

// Lowest byte first, whatever the host order: 44100 (0xAC44) in four bytes is 44 AC 00 00.
void PutLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::vector<float> Render(const Sound& sound) {
  // Looping needs an explicit length; without one the sound is rendered as a one-shot, long enough
  // for its last note to fade.
  const bool loop = sound.loop && sound.length > 0.0;
  double seconds = sound.length;
  if (seconds <= 0.0)
    for (const Track& track : sound.tracks)
      for (const Note& note : track.notes) seconds = std::max(seconds, note.End());
  const auto frames = static_cast<std::size_t>(std::ceil(seconds * kSampleRate));
  std::vector<float> mix(frames, 0.0f);
  if (frames == 0) return mix;

  NoiseSource noise(sound.seed);
  std::vector<float> track(frames);
  for (const Track& t : sound.tracks) {
    std::fill(track.begin(), track.end(), 0.0f);
    for (const Note& note : t.notes) RenderNote(note, track, loop, noise);
    LowPass(track, t.lowpassHz, loop);
    for (std::size_t i = 0; i < frames; ++i) mix[i] += track[i];
  }

  if (!loop) {  // a sound cut short by its length ends in a quick fade, not a click
    // 88 samples, about 2 ms; the final one is multiplied by zero. Loops skip this because a fade
    // would break the seam.
    const std::size_t fade = std::min<std::size_t>(frames, kSampleRate / 500);
    for (std::size_t i = 0; i < fade; ++i) mix[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  }
  float loudest = 0.0f;
  for (float s : mix) loudest = std::max(loudest, std::abs(s));
  // Measured after the fade, on the samples that are kept. A loudest sample of 2.0 with peak 0.8
  // gives gain 0.4; quiet mixes are raised likewise, and silence is left alone to avoid dividing
  // by zero.
  if (sound.peak > 0.0 && loudest > 0.0f) {
    const auto gain = static_cast<float>(sound.peak / loudest);
    for (float& s : mix) s *= gain;
  }
  for (float& s : mix) s = std::clamp(s, -1.0f, 1.0f);
  return mix;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, std::string* error) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes minus 8, plus the data.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLittleEndian(bytes, 16, 4);  // fmt chunk size
  PutLittleEndian(bytes, 1, 2);   // integer PCM
  PutLittleEndian(bytes, 1, 2);   // mono
  PutLittleEndian(bytes, kSampleRate, 4);
  PutLittleEndian(bytes, kSampleRate * 2, 4);  // bytes per second
  PutLittleEndian(bytes, 2, 2);                // bytes per frame
  PutLittleEndian(bytes, 16, 2);               // bits per sample
  bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
  PutLittleEndian(bytes, dataBytes, 4);
  for (float s : samples) {
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    PutLittleEndian(bytes, static_cast<std::uint16_t>(v), 2);
  }

  std::error_code ec;
  // A failure here does not throw; it shows up when the file cannot be opened, and `ec` then adds
  // the cause to the message.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check flushes buffered bytes, so a late write error is also reported.
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + file.string() + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  return true;
}

}  // namespace synth
