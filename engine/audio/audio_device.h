#pragma once
// Sound output for the whole program on SDL2_mixer: clips loaded once and cached, and voices
// (one playing instance of a clip each) on the mixer's channels, with channel 0 kept for music.
// When no device opens, or the caller asks for silence, a silent backend runs the same voices on
// clocks by clip length, so playing state is the same with or without sound.
// The device opens on a thread of its own (a sound server can take tens of milliseconds), so
// the first frame does not wait for it. Until it is open the voices run on the silent clocks and
// clips are only measured; once it is, the clips are decoded and every voice still sounding
// starts from its beginning, so nothing played during the wait is lost.
// Main thread only. Cost per call: a few array lookups; Update walks the 64 channels.
#include <array>
#include <filesystem>
#include <future>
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

  // Starts opening SDL audio and the mixer (44.1 kHz stereo) unless `silent`; the SDL library
  // must be started. Any failure is one warning (on the first call after the opening ended) and
  // the silent backend; never throws. Only one mixer device can be open at a time.
  [[nodiscard]] static std::unique_ptr<AudioDevice> Create(bool silent);
  ~AudioDevice();  // waits for an opening still under way
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // True when it plays silently for good. Waits for an opening still under way.
  [[nodiscard]] bool IsSilent();

  // A WAV (or Ogg, where the mixer decodes it) clip, loaded on first use and cached by path.
  // A missing or unreadable file is one warning and nullptr (asking again stays quiet).
  // Cost: reads and decodes the whole file the first time (while the device opens, only its
  // header; it is decoded once the device is open). A file of neither kind waits for the
  // device, since only the mixer can tell whether it reads it.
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
  // What the opening thread did: opened, or why not and what it left for the main thread to
  // undo.
  struct Opening {
    bool opened = false;
    bool audioLayerUp = false;  // SDL's audio subsystem was started
    std::string warning;
  };
  [[nodiscard]] static Opening Open();
  // Takes the opening's outcome once it is ready (at once when `wait`): the mixer backend, or a
  // warning and silence for good.
  void Settle(bool wait);
  [[nodiscard]] bool Conclude(const Opening& outcome);
  // The clips loaded and the voices started while the device opened, now on the mixer.
  void CatchUp();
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
  std::future<Opening> opening_;  // valid while the device opens
  std::array<VoiceState, kChannels> voices_{};
  std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;  // null: failed, warned once
};

}  // namespace engine
