#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "engine/audio/mixer_library.h"
#include "engine/core/log.h"
#include "engine/core/run_soon.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;

// SDL_mixer keeps one global mixer, so a second device would fight the first over it.
bool g_mixerOpen = false;

// The mixer's calls; only reached once the device is open, so the library is loaded.
const MixerLibrary& Mixer() { return *MixerLibrary::Loaded(); }

// NaN and both infinities become 0, so a bad volume is silence; std::clamp alone would let NaN
// through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

int MixVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }

// Gives back this device's hold on audio, and shuts SDL down fully only when no other subsystem,
// such as video, is still running.
void ReleaseSdlAudio() {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Length of a decoded chunk in the mixer's output format.
double ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  if (Mixer().QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0.0;
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  if (bytesPerFrame <= 0) return 0.0;
  const Uint32 wholeFrames = chunk.alen / static_cast<Uint32>(bytesPerFrame);
  return static_cast<double>(wholeFrames) / frequency;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Create(bool silent) {
  auto device = std::unique_ptr<AudioDevice>(new AudioDevice(Backend::Silent));
  if (silent) return device;
  if (g_mixerOpen) {
    Log::Warning("An audio device is already open; this one plays silently");
    return device;
  }
  g_mixerOpen = true;  // taken while it opens
  device->opening_ = RunSoon([caller = std::this_thread::get_id()] {
    Opening outcome = Open();
    // SDL keeps per-thread state (its error text) that it gives back only for its own threads.
    if (std::this_thread::get_id() != caller) SDL_TLSCleanup();
    return outcome;
  });
  return device;
}

// On the opening thread. Only SDL's audio subsystem and the mixer are touched here; SDL's error
// text is the thread's own, so it is read here too.
AudioDevice::Opening AudioDevice::Open() {
  Opening outcome;
  std::string missing;
  if (MixerLibrary::Get(missing) == nullptr) {
    outcome.warning = "No audio mixer (" + missing + "); playing silently";
    return outcome;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    outcome.warning = std::string("No audio device (") + SDL_GetError() + "); playing silently";
    return outcome;
  }
  outcome.audioLayerUp = true;
  // Ogg is optional: without its decoder each Ogg clip says so when it is loaded.
  Mixer().Init(MIX_INIT_OGG);
  if (Mixer().OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    outcome.warning = std::string("Cannot open the audio mixer (") + Mix_GetError() + "); playing silently";
    Mixer().Quit();
    return outcome;
  }
  if (Mixer().AllocateChannels(kChannels) < kChannels) {
    outcome.warning = std::string("The audio mixer has too few channels (") + Mix_GetError() + "); playing silently";
    Mixer().CloseAudio();
    Mixer().Quit();
    return outcome;
  }
  Mixer().ReserveChannels(1);  // channel 0, the music channel, is never picked for an effect
  outcome.opened = true;
  return outcome;
}

bool AudioDevice::Conclude(const Opening& outcome) {
  if (!outcome.opened) {
    Log::Warning(outcome.warning);
    g_mixerOpen = false;
    // After a failed open SDL's audio layer stays up: quitting it waits for its device watch
    // thread (ALSA's wakes every 100 ms), a tenth of a second on a machine without sound. It
    // holds nothing worth giving back, and the end of the process takes the thread.
    if (!outcome.audioLayerUp && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return false;
  }
  silent_ = false;
  ownsSdlAudio_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("Audio: ") + (driver ? driver : "?") + ", " + std::to_string(kChannels) + " channels");
  return true;
}

void AudioDevice::Settle(bool wait) {
  if (!opening_.valid()) return;
  // A deferred opening (no thread to spare) runs now, on the first call that asks.
  if (!wait && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return;
  // What was sounding on the silent clocks is read before the backend changes under it.
  std::array<bool, kChannels> sounding{};
  for (int channel = 0; channel < kChannels; ++channel) sounding[static_cast<std::size_t>(channel)] = Sounding(channel);
  if (!Conclude(opening_.get())) return;
  for (int channel = 0; channel < kChannels; ++channel)
    if (!sounding[static_cast<std::size_t>(channel)]) voices_[static_cast<std::size_t>(channel)] = VoiceState{};
  CatchUp();
}

void AudioDevice::CatchUp() {
  for (auto& [key, clip] : clips_) {
    if (!clip || clip->chunk) continue;
    clip->chunk.reset(Mixer().LoadWAV_RW(SDL_RWFromFile(key.c_str(), "rb"), 1));
    if (!clip->chunk) Log::Warning("Sound " + key + " cannot be decoded (" + Mix_GetError() + "); it stays silent");
  }
  for (int channel = 0; channel < kChannels; ++channel) {
    VoiceState& v = voices_[static_cast<std::size_t>(channel)];
    if (v.handle == kNoVoice) continue;
    ApplyVolume(channel);
    if (!v.clip->chunk || Mixer().PlayChannelTimed(channel, v.clip->chunk.get(), v.loop ? -1 : 0, -1) < 0) {
      v = VoiceState{};
      continue;
    }
    if (v.paused) Mixer().Pause(channel);
  }
}

bool AudioDevice::IsSilent() {
  Settle(true);
  return silent_;
}

AudioDevice::AudioDevice(Backend backend)
    : silent_(backend == Backend::Silent), ownsSdlAudio_(backend == Backend::Mixer) {}

AudioDevice::~AudioDevice() {
  if (opening_.valid()) (void)Conclude(opening_.get());  // nothing to catch up: it is going
  if (silent_) return;
  Mixer().HaltChannel(-1);
  clips_.clear();  // chunks go before the mixer that made them (freeing one waits for the mixer)
  if (keptUntilExit_) return;
  Mixer().CloseAudio();
  Mixer().Quit();
  g_mixerOpen = false;
  if (ownsSdlAudio_) ReleaseSdlAudio();
}

const AudioClip* AudioDevice::LoadClip(const std::filesystem::path& file) {
  Settle(false);
  const std::string key = file.lexically_normal().string();
  if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
  std::unique_ptr<AudioClip>& slot = clips_[key];

  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Warning("Sound " + key + " not found; it stays silent");
    return nullptr;
  }
  auto clip = std::make_unique<AudioClip>();
  clip->path = key;
  const std::optional<double> headerSeconds = ReadClipLength(file);
  if (!headerSeconds) Settle(true);  // only the mixer can tell whether it reads this file
  if (!silent_) {
    clip->chunk.reset(Mixer().LoadWAV_RW(SDL_RWFromFile(key.c_str(), "rb"), 1));
    if (!clip->chunk) {
      Log::Warning("Sound " + key + " cannot be decoded (" + Mix_GetError() + "); it stays silent");
      return nullptr;
    }
  } else if (!headerSeconds) {
    Log::Warning("Sound " + key + " is neither WAV nor Ogg; it stays silent");
    return nullptr;
  }
  // The header's length, when there is one, keeps both backends on the same clock.
  clip->lengthSeconds = static_cast<float>(headerSeconds ? *headerSeconds : ChunkSeconds(*clip->chunk));
  slot = std::move(clip);
  return slot.get();
}

AudioDevice::Voice AudioDevice::Play(const AudioClip& clip, const VoiceOptions& how) {
  Settle(false);
  if (!silent_ && !clip.chunk) return kNoVoice;  // a clip from a silent device
  int channel = kMusicChannel;
  if (!how.music) {
    channel = 1;
    while (channel < kChannels && !Free(channel)) ++channel;
    if (channel == kChannels) return kNoVoice;
  }
  VoiceState& v = voices_[static_cast<std::size_t>(channel)];
  v = VoiceState{};
  v.clip = &clip;
  v.loop = how.loop;
  v.volume = Clamp01(how.volume);
  if (!silent_) {
    ApplyVolume(channel);  // before it starts, so nothing sounds at the channel's old volume
    if (Mixer().PlayChannelTimed(channel, clip.chunk.get(), how.loop ? -1 : 0, -1) < 0) {
      Log::Warning("Cannot play " + clip.path + ": " + Mix_GetError());
      v = VoiceState{};
      return kNoVoice;
    }
  }
  v.handle = nextSerial_ * kChannels + channel;
  nextSerial_ = nextSerial_ >= INT_MAX / kChannels - 1 ? 1 : nextSerial_ + 1;
  return v.handle;
}

void AudioDevice::Pause(Voice voice) {
  if (!IsPlaying(voice)) return;
  VoiceState* v = Find(voice);
  v->paused = true;
  if (!silent_) Mixer().Pause(voice % kChannels);
}

void AudioDevice::Resume(Voice voice) {
  VoiceState* v = Find(voice);
  if (!v || !v->paused) return;
  v->paused = false;
  if (!silent_) Mixer().Resume(voice % kChannels);
}

void AudioDevice::Stop(Voice voice) {
  VoiceState* v = Find(voice);
  if (!v) return;
  if (!silent_) Mixer().HaltChannel(voice % kChannels);
  *v = VoiceState{};
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  VoiceState* v = Find(voice);
  if (!v) return;
  v->volume = Clamp01(volume);
  if (!silent_) ApplyVolume(voice % kChannels);
}

bool AudioDevice::IsPlaying(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v && !v->paused && Sounding(voice % kChannels);
}

bool AudioDevice::IsPaused(Voice voice) const {
  const VoiceState* v = Find(voice);
  return v && v->paused;
}

void AudioDevice::Update(float unscaledSeconds) {
  Settle(false);
  const double dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f ? unscaledSeconds : 0.0;
  for (int channel = 0; channel < kChannels; ++channel) {
    VoiceState& v = voices_[static_cast<std::size_t>(channel)];
    if (v.handle == kNoVoice || v.paused) continue;
    if (silent_) {
      v.elapsed += dt;
      const double length = v.clip->lengthSeconds;
      if (v.loop && length > 0.0) v.elapsed = std::fmod(v.elapsed, length);
    }
    if (!Sounding(channel)) v = VoiceState{};
  }
}

void AudioDevice::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
  if (silent_) return;
  for (int channel = 0; channel < kChannels; ++channel)
    if (voices_[static_cast<std::size_t>(channel)].handle != kNoVoice) ApplyVolume(channel);
}

void AudioDevice::KeepOpenUntilExit() {
  StopAll();
  keptUntilExit_ = true;
}

void AudioDevice::StopAll() {
  if (!silent_) Mixer().HaltChannel(-1);
  voices_.fill(VoiceState{});
}

const AudioDevice::VoiceState* AudioDevice::Find(Voice voice) const {
  // A negative handle, kNoVoice included, would give a negative remainder and an index outside the
  // array.
  if (voice < 0) return nullptr;
  const VoiceState& v = voices_[static_cast<std::size_t>(voice % kChannels)];
  return v.handle == voice ? &v : nullptr;
}

AudioDevice::VoiceState* AudioDevice::Find(Voice voice) {
  return const_cast<VoiceState*>(static_cast<const AudioDevice*>(this)->Find(voice));
}

// Whether the voice on `channel` still has sound to give (paused counts: it is not over).
bool AudioDevice::Sounding(int channel) const {
  const VoiceState& v = voices_[static_cast<std::size_t>(channel)];
  if (v.handle == kNoVoice) return false;
  if (!silent_) return Mixer().Playing(channel) != 0;
  return v.loop || v.elapsed < v.clip->lengthSeconds;
}

bool AudioDevice::Free(int channel) const {
  if (!silent_) return Mixer().Playing(channel) == 0;
  return !Sounding(channel);
}

void AudioDevice::ApplyVolume(int channel) const {
  Mixer().Volume(channel, MixVolume(voices_[static_cast<std::size_t>(channel)].volume * master_));
}

}  // namespace engine
