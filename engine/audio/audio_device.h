#pragma once
// Sound output for the whole program on SDL2_mixer: clips loaded once and cached, and voices
// (one playing instance of a clip each) on the mixer's channels, with channel 0 kept for music.
// When no device opens, or the caller asks for silence, a silent backend runs the same voices on
// clocks by clip length, so playing state is the same with or without sound.
// Main thread only. Cost per call: a few array lookups; Update walks the 64 channels.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioDevice {
 public:
  // A playing instance of a clip. A handle is never reused soon, so a stale one (its clip ended,
  // was stopped or replaced) is simply ignored by every call below.
  using Voice = int;
  static constexpr Voice kNoVoice = -1;
  static constexpr int kChannels = 64;  // channel 0 is music, the rest effects
  static constexpr int kMusicChannel = 0;

  // Opens SDL audio and the mixer (44.1 kHz stereo) unless `silent`. Any failure is one warning
  // and the silent backend; never throws. Only one mixer device can be open at a time.
  [[nodiscard]] static std::unique_ptr<AudioDevice> Create(bool silent);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  [[nodiscard]] bool IsSilent() const { return silent_; }

  // A WAV (or Ogg, where the mixer decodes it) clip, loaded on first use and cached by path.
  // A missing or unreadable file is one warning and nullptr (asking again stays quiet).
  // Cost: reads and decodes the whole file the first time.
  [[nodiscard]] const AudioClip* LoadClip(const std::filesystem::path& file);

  struct VoiceOptions {
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool music = false;
  };
  // Starts `clip` (one loaded by this device). Music replaces whatever plays on the music
  // channel; an effect takes the lowest free effect channel, or gets kNoVoice when all are busy.
  Voice Play(const AudioClip& clip, const VoiceOptions& how);
  void Pause(Voice voice);   // only a playing voice; its position is kept
  void Resume(Voice voice);  // only a paused voice
  void Stop(Voice voice);
  void SetVolume(Voice voice, float volume);
  // True while sounding: not while paused, not once a non-looping clip has ended.
  [[nodiscard]] bool IsPlaying(Voice voice) const;
  [[nodiscard]] bool IsPaused(Voice voice) const;

  // Once per frame with the real (unscaled) elapsed seconds: moves the silent clocks on and
  // frees the channels of ended voices.
  void Update(float unscaledSeconds);

  // Scales every voice, 0..1.
  void SetMasterVolume(float volume);
  [[nodiscard]] float MasterVolume() const { return master_; }
  void StopAll();
  // For a process about to end: every voice stops now, and the device is left for the end of
  // the process to take instead of closed when this object goes, since a close lets SDL drain
  // two buffers first (46 ms) and only makes quitting slower. A later device in the same
  // process plays silently.
  void KeepOpenUntilExit();

 private:
  struct VoiceState {
    Voice handle = kNoVoice;
    const AudioClip* clip = nullptr;
    bool loop = false;
    bool paused = false;
    float volume = 1.0f;
    double elapsed = 0.0;  // silent backend only
  };

  enum class Backend { Silent, Mixer };  // the mixer backend owns SDL's audio subsystem
  explicit AudioDevice(Backend backend);
  [[nodiscard]] const VoiceState* Find(Voice voice) const;
  [[nodiscard]] VoiceState* Find(Voice voice);
  [[nodiscard]] bool Sounding(int channel) const;
  [[nodiscard]] bool Free(int channel) const;
  void ApplyVolume(int channel) const;

  bool silent_;
  bool ownsSdlAudio_;
  bool keptUntilExit_ = false;
  float master_ = 1.0f;
  int nextSerial_ = 1;
  std::array<VoiceState, kChannels> voices_{};
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: failed, warned once
};

}  // namespace engine
