// Audio: the silent backend's voice clocks, clip loading failures, WAV header lengths, falling
// back to silence without a device, and the synthesised sound table read back by the engine.
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ogg_info.h"
#include "engine/audio/wav_info.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

#ifdef BUNSTACK_SYNTH_TABLE
#include "tests/support/test_temp_dir.h"
#include "tools/synth/ogg_vorbis.h"
#include "tools/synth/recipe.h"
#include "tools/synth/synth_core.h"
#endif

namespace {

namespace fs = std::filesystem;
using engine::AudioDevice;

struct WavShape {
  int rate = 44100;
  int channels = 1;
  int bits = 16;
  double seconds = 0.5;
  bool oddChunkFirst = false;  // an odd-sized chunk before "fmt ", which must be skipped with its pad byte
  bool openEndedData = false;  // data size left at 0xFFFFFFFF, as a streaming recorder does
  char fill = '\0';            // every byte of the samples (not 0: something to hear)
};

// Writes the low `bytes` bytes of the value, least significant first, as WAV and Ogg headers store
// numbers. 44100 is 0xAC44, so four bytes come out as 44 AC 00 00; with two bytes the upper half
// is dropped.
void Put(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void WriteWav(const fs::path& file, const WavShape& s) {
  const int blockAlign = s.channels * s.bits / 8;
  const auto frames = static_cast<std::uint32_t>(std::lround(s.seconds * s.rate));
  const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(blockAlign);
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  Put(out, 0, 4);  // readers must not trust the RIFF size
  out.write("WAVE", 4);
  if (s.oddChunkFirst) {
    out.write("LIST", 4);
    Put(out, 3, 4);
    out.write("abc", 3);
    out.put('\0');
  }
  out.write("fmt ", 4);
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, static_cast<std::uint32_t>(s.channels), 2);
  Put(out, static_cast<std::uint32_t>(s.rate), 4);
  Put(out, static_cast<std::uint32_t>(s.rate * blockAlign), 4);
  Put(out, static_cast<std::uint32_t>(blockAlign), 2);
  Put(out, static_cast<std::uint32_t>(s.bits), 2);
  out.write("data", 4);
  Put(out, s.openEndedData ? 0xFFFFFFFFu : dataBytes, 4);
  for (std::uint32_t i = 0; i < dataBytes; ++i) out.put(s.fill);
}

// Gives each test a folder for its sound files and collects the warnings logged while it runs, so
// that tests can count them and look inside their text.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::TestTempDir("bunstack_audio_");
    fs::create_directories(dir_);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      // Lines of other levels are dropped, so the counts checked by the tests are of warnings
      // alone.
      if (level == engine::LogLevel::Warning) warnings_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed; a later log line would otherwise write into a dead object.
    engine::Log::SetSink(nullptr);
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, so failed cleanup
    // does not fail the test.
    fs::remove_all(dir_, ec);
  }
  // Writes a clip into the test folder and returns its path. A file of the same name is replaced,
  // which lets loops reuse one name; a subfolder in the name has to exist already.
  fs::path Wav(const std::string& name, const WavShape& shape) {
    fs::path file = dir_ / name;
    WriteWav(file, shape);
    return file;
  }

  fs::path dir_;
  std::vector<std::string> warnings_;
};

// Runs scripted steps against one clip and checks IsPlaying after each. In the pause case only
// unpaused time counts: 0.3 + 0.15 = 0.45 s is still inside the 0.5 s clip, and another 0.1 s
// passes its end. The 1.0 s spent paused adds nothing.
TEST_F(AudioTest, SilentVoicesFollowClipLength) {
  enum class Op { Advance, Pause, Resume, Stop };
  struct Step {
    Op op;
    float seconds;
    // A paused voice counts as not playing, so Pause steps expect false even though Resume can
    // bring the voice back.
    bool playing;  // expected afterwards
  };
  struct Case {
    const char* name;
    bool loop;
    std::vector<Step> steps;
  };
  // The clip is 0.5 s long.
  const std::vector<Case> cases = {
      {"ends by its length", false, {{Op::Advance, 0.4f, true}, {Op::Advance, 0.2f, false}}},
      {"a loop keeps playing", true, {{Op::Advance, 0.4f, true}, {Op::Advance, 0.2f, true}, {Op::Advance, 7.3f, true}}},
      {"pause freezes its time",
       false,
       {{Op::Advance, 0.3f, true},
        {Op::Pause, 0, false},
        {Op::Advance, 1.0f, false},
        {Op::Resume, 0, true},
        {Op::Advance, 0.15f, true},
        {Op::Advance, 0.1f, false}}},
      {"stop ends it at once",
       true,
       {{Op::Advance, 0.1f, true}, {Op::Stop, 0, false}, {Op::Resume, 0, false}, {Op::Advance, 0.1f, false}}},
      {"resume without pause, pause after the end: no effect",
       false,
       {{Op::Resume, 0, true}, {Op::Advance, 0.6f, false}, {Op::Pause, 0, false}, {Op::Resume, 0, false}}},
  };

  // Passing true asks for the silent backend, where voice time moves by the seconds given to
  // Update. The steps therefore need no real waiting.
  auto device = AudioDevice::Create(true);
  ASSERT_TRUE(device->IsSilent());
  const engine::AudioClip* clip = device->LoadClip(Wav("half.wav", {}));
  ASSERT_NE(clip, nullptr);
  EXPECT_FLOAT_EQ(clip->lengthSeconds, 0.5f);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AudioDevice::Voice voice = device->Play(*clip, {.loop = c.loop});
    ASSERT_NE(voice, AudioDevice::kNoVoice);
    EXPECT_TRUE(device->IsPlaying(voice));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      switch (step.op) {
        case Op::Advance:
          device->Update(step.seconds);
          break;
        case Op::Pause:
          device->Pause(voice);
          break;
        case Op::Resume:
          device->Resume(voice);
          break;
        case Op::Stop:
          device->Stop(voice);
          break;
      }
      EXPECT_EQ(device->IsPlaying(voice), step.playing) << "after step " << i;
    }
    // The looping case may leave its voice running, so the device is emptied before the next case
    // starts.
    device->StopAll();
  }
}

// Checks how handles and channels relate: an old handle stays dead after its channel is reused,
// effects run out of channels without cutting each other off, and music has a place of its own.
TEST_F(AudioTest, ChannelsMusicAndStaleHandles) {
  auto device = AudioDevice::Create(true);
  const engine::AudioClip* clip = device->LoadClip(Wav("half.wav", {}));
  ASSERT_NE(clip, nullptr);

  // A stale handle must not reach the voice that took its channel afterwards.
  const AudioDevice::Voice first = device->Play(*clip, {});
  // 0.6 s is past the 0.5 s clip, so the first voice ends and its channel is free for the second.
  device->Update(0.6f);
  const AudioDevice::Voice second = device->Play(*clip, {});
  // The two handles must differ even when both voices had the same channel, or the calls below
  // could not tell them apart.
  ASSERT_NE(first, second);
  device->Stop(first);
  device->Pause(first);
  EXPECT_TRUE(device->IsPlaying(second));
  EXPECT_FALSE(device->IsPlaying(first));
  device->StopAll();

  // Effects have 63 channels of their own; music has one and replaces what plays on it.
  std::vector<AudioDevice::Voice> effects;
  effects.reserve(AudioDevice::kChannels - 1);
  // These voices loop so that none ends and frees a channel before the full state is tested.
  for (int i = 0; i < AudioDevice::kChannels - 1; ++i) effects.push_back(device->Play(*clip, {.loop = true}));
  for (AudioDevice::Voice v : effects) EXPECT_TRUE(device->IsPlaying(v));
  // With the effect channels full, a further effect is refused with kNoVoice; it does not push out
  // a running one.
  EXPECT_EQ(device->Play(*clip, {.loop = true}), AudioDevice::kNoVoice);
  // Music must still start while the effects are full, which shows that its channel is not taken
  // from theirs.
  const AudioDevice::Voice tune = device->Play(*clip, {.loop = true, .music = true});
  EXPECT_TRUE(device->IsPlaying(tune));
  const AudioDevice::Voice nextTune = device->Play(*clip, {.loop = true, .music = true});
  EXPECT_TRUE(device->IsPlaying(nextTune));
  EXPECT_FALSE(device->IsPlaying(tune));
  EXPECT_TRUE(device->IsPlaying(effects.front()));
}

// Covers a file that does not exist and one whose content is no sound. Both give null on every
// call here, but the second call for the same path must not warn again.
TEST_F(AudioTest, UnloadableClipsWarnOnceAndGiveNull) {
  auto device = AudioDevice::Create(true);
  const fs::path junk = dir_ / "junk.wav";
  std::ofstream(junk) << "not a sound at all";
  for (const fs::path& file : {dir_ / "missing.wav", junk}) {
    SCOPED_TRACE(file.string());
    // Cleared for each file, so the count of one below belongs to this file's two loads.
    warnings_.clear();
    EXPECT_EQ(device->LoadClip(file), nullptr);
    EXPECT_EQ(device->LoadClip(file), nullptr);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(file.filename().string()), std::string::npos) << warnings_[0];
  }
}

// A sound missing from the game's data never goes quiet without a word: one warning names it,
// however often it is asked for. Other kinds of resource are looked up without one.
TEST_F(AudioTest, ASoundMissingFromTheDataIsOneWarningNamingIt) {
  fs::create_directories(dir_ / "Sound");
  Wav("Sound/here.wav", WavShape{});
  engine::Resources resources({dir_});
  EXPECT_TRUE(resources.Resolve("Sound/here", engine::ResourceKind::Sound));
  // A missing picture is also unresolved, but it must leave the warning list empty; that sets
  // sounds apart from other kinds.
  EXPECT_FALSE(resources.Resolve("Pictures/gone", engine::ResourceKind::Picture));
  EXPECT_TRUE(warnings_.empty());
  EXPECT_FALSE(resources.Resolve("Sound/gone", engine::ResourceKind::Sound));
  // The repeated lookup must fail again yet leave the warning count at one.
  EXPECT_FALSE(resources.Resolve("Sound/gone", engine::ResourceKind::Sound));
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("\"Sound/gone\""), std::string::npos) << warnings_[0];
  EXPECT_NE(warnings_[0].find(dir_.string()), std::string::npos) << "names where it looked: " << warnings_[0];
}

// Compares the parsed header with the shape that was written, then checks that a broken file and
// an absent one give no value instead of a made-up length.
TEST_F(AudioTest, WavLengthFromHeader) {
  struct Case {
    const char* name;
    WavShape shape;
  };
  const std::vector<Case> cases = {
      {"mono 16-bit", {44100, 1, 16, 0.5}},
      {"stereo 16-bit at 22 kHz", {22050, 2, 16, 1.25}},
      {"stereo 8-bit at 48 kHz", {48000, 2, 8, 0.1}},
      {"odd chunk before fmt", {44100, 1, 16, 0.25, true}},
      {"open-ended data size", {44100, 2, 16, 0.3, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto info = engine::ReadWavInfo(Wav("clip.wav", c.shape));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->sampleRate, c.shape.rate);
    EXPECT_EQ(info->channels, c.shape.channels);
    EXPECT_EQ(info->bitsPerSample, c.shape.bits);
    // One frame of slack covers the rounding in WriteWav: 27563 / 22050 is about 0.000023 s over
    // 1.25, within the allowed 0.000045 s.
    EXPECT_NEAR(info->seconds, c.shape.seconds, 1.0 / c.shape.rate);
  }
  const fs::path text = dir_ / "text.wav";
  // Has the RIFF and WAVE marks in the right places but no usable chunk after them, so checking
  // the marks alone is not enough to accept a file.
  std::ofstream(text) << "RIFF....WAVEnope";
  EXPECT_FALSE(engine::ReadWavInfo(text).has_value());
  EXPECT_FALSE(engine::ReadWavInfo(dir_ / "none.wav").has_value());
}

// Two pages are enough for the length: the stream's first (the codec header) and its last.
void WriteOgg(const fs::path& file, const std::string& firstPacket, std::uint64_t lastGranule) {
  std::ofstream out(file, std::ios::binary);
  // Writes one page holding one packet. The granule is the position in samples that the page
  // reaches, and the serial tells which stream it belongs to.
  auto page = [&](std::uint64_t granule, std::uint32_t serial, const std::string& packet) {
    out.write("OggS", 4);
    out.put('\0');
    out.put('\0');
    // Put takes 32 bits, so the 64-bit granule goes out in two halves, low half first.
    Put(out, static_cast<std::uint32_t>(granule), 4);
    Put(out, static_cast<std::uint32_t>(granule >> 32), 4);
    Put(out, serial, 4);
    Put(out, 0, 4);  // sequence
    Put(out, 0, 4);  // checksum, not checked
    // One segment, whose length is the next byte. That byte alone must describe the packet, so
    // packets here have to stay under 255 bytes; a value of 255 would mean that the packet goes
    // on.
    out.put(1);
    out.put(static_cast<char>(packet.size()));
    out.write(packet.data(), static_cast<std::streamsize>(packet.size()));
  };
  page(0, 7, firstPacket);
  // This page holds the granule that must decide the length. The two pages after it are decoys
  // that a reader taking simply the last page would fall for.
  page(lastGranule, 7, std::string(40, 'x'));
  page(~std::uint64_t{0}, 7, std::string(40, 'y'));  // a page on which no packet ends
  page(5, 9, std::string(10, 'z'));                  // another stream's page
}

TEST_F(AudioTest, OggLengthFromLastPage) {
  // Vorbis identification: type 1, "vorbis", version, channels, rate; Opus: "OpusHead",
  // version, channels, pre-skip (samples to drop at 48 kHz).
  std::string vorbis("\x01vorbis\0\0\0\0\x02\x44\xAC\0\0", 16);
  // Fills the identification packet up to its full 30 bytes. The rate bytes 44 AC 00 00 above read
  // as 44100.
  vorbis += std::string(14, '\0');
  std::string opus("OpusHead\x01\x02\x38\x01", 12);
  opus += std::string(7, '\0');
  struct Case {
    const char* name;
    std::string packet;
    std::uint64_t granule;
    int rate;
    double seconds;
  };
  // Vorbis counts in its own rate, so 66150 / 44100 = 1.5 s. Opus counts at 48 kHz and its
  // pre-skip comes off first: the bytes 38 01 are 312, and (48312 - 312) / 48000 = 1.0 s.
  const std::vector<Case> cases = {
      {"vorbis", vorbis, 66150, 44100, 1.5},
      {"opus", opus, 48000 + 312, 48000, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / "clip.ogg";
    WriteOgg(file, c.packet, c.granule);
    const auto info = engine::ReadOggInfo(file);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sampleRate, c.rate);
    EXPECT_NEAR(info->seconds, c.seconds, 1e-9);
  }
}

// Restores an environment variable when the test ends.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may not survive the setenv that
    // follows. The name is kept as a bare pointer and has to outlive this object, as a literal
    // does.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that was unset is removed again rather than left empty, which is why the old
    // value is optional.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(AudioTest, NoDeviceMeansSilentNotFailure) {
  {
    ScopedEnv driver("SDL_AUDIODRIVER", "bunstack_no_such_driver");
    std::unique_ptr<AudioDevice> device;
    ASSERT_NO_THROW(device = AudioDevice::Create(false));
    ASSERT_NE(device, nullptr);
    // Started while the device may still be opening: the failed open keeps it on its clock.
    const engine::AudioClip* clip = device->LoadClip(Wav("early.wav", {44100, 2, 16, 1.0}));
    ASSERT_NE(clip, nullptr);
    const AudioDevice::Voice voice = device->Play(*clip, {});
    EXPECT_TRUE(device->IsSilent());
    EXPECT_EQ(warnings_.size(), 1u);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Update(0.5f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Update(0.6f);
    EXPECT_FALSE(device->IsPlaying(voice)) << "a one-second clip is over after 1.1 s";
  }

  // Whatever the machine has (the dummy driver under ctest), the same calls behave the same.
  warnings_.clear();
  std::unique_ptr<AudioDevice> device;
  ASSERT_NO_THROW(device = AudioDevice::Create(false));
  ASSERT_NE(device, nullptr);
  const engine::AudioClip* clip = device->LoadClip(Wav("long.wav", {44100, 2, 16, 3.0}));
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->lengthSeconds, 3.0f, 1e-3f);
  const AudioDevice::Voice voice = device->Play(*clip, {.volume = 0.5f});
  EXPECT_TRUE(device->IsPlaying(voice));
  device->Pause(voice);
  EXPECT_FALSE(device->IsPlaying(voice));
  EXPECT_TRUE(device->IsPaused(voice));
  device->Resume(voice);
  device->SetMasterVolume(0.25f);
  device->Update(0.016f);
  EXPECT_TRUE(device->IsPlaying(voice));
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));

  // SDL_mixer is one global mixer: a second device at the same time goes silent instead.
  if (!device->IsSilent()) {
    auto second = AudioDevice::Create(false);
    EXPECT_TRUE(second->IsSilent());
  }
}

// The device opens on a thread of its own: a sound started before it is open is not lost but
// plays once it is. SDL's disk driver writes what would sound into a file, to be read back.
TEST_F(AudioTest, ASoundStartedWhileTheDeviceOpensIsHeard) {
  const fs::path heard = dir_ / "heard.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", heard.c_str());
  auto device = AudioDevice::Create(false);
  const engine::AudioClip* clip = device->LoadClip(Wav("tone.wav", {.seconds = 0.3, .fill = '\x40'}));
  ASSERT_NE(clip, nullptr);
  const AudioDevice::Voice voice = device->Play(*clip, {});
  EXPECT_TRUE(device->IsPlaying(voice));
  if (device->IsSilent()) GTEST_SKIP() << "this SDL has no disk audio driver";
  EXPECT_TRUE(device->IsPlaying(voice)) << "the voice was dropped when the device opened";
  // The disk driver writes in real time: the clip is over well within two seconds.
  for (int i = 0; i < 200 && device->IsPlaying(voice); ++i) {
    device->Update(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(device->IsPlaying(voice));
  device.reset();
  std::ifstream in(heard, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_GT(std::count_if(bytes.begin(), bytes.end(), [](char b) { return b != 0; }), 1000)
      << bytes.size() << " bytes written, all silent";
}

#ifdef BUNSTACK_SYNTH_TABLE
// Every entry of the shipped sound table renders in its format, and the engine reads the result
// back with the length the recipe asked for, to the sample: a loop keeps its seam-free length
// through Vorbis too. An Ogg tune is the same bytes every time it is written, as a reproducible
// package needs.
TEST_F(AudioTest, SynthesisedTableReadsBack) {
  std::ifstream in(BUNSTACK_SYNTH_TABLE);
  const auto sounds = synth::ParseTable(nlohmann::json::parse(in));
  ASSERT_FALSE(sounds.empty());
  ASSERT_TRUE(std::any_of(sounds.begin(), sounds.end(), [](const synth::NamedSound& s) {
    return s.format == synth::OutputFormat::OggVorbis;
  })) << "the tunes are shipped as Ogg Vorbis";
  auto device = AudioDevice::Create(true);
  const auto bytes = [](const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  for (const synth::NamedSound& entry : sounds) {
    SCOPED_TRACE(entry.path);
    const std::vector<float> samples = synth::Render(entry.sound);
    ASSERT_FALSE(samples.empty());
    const double seconds = static_cast<double>(samples.size()) / synth::kSampleRate;
    const fs::path file = dir_ / (entry.path + synth::Extension(entry.format));
    std::string error;
    if (entry.format == synth::OutputFormat::OggVorbis) {
      ASSERT_TRUE(synth::WriteOggVorbis(file, samples, 0.6f, &error)) << error;
      const auto info = engine::ReadOggInfo(file);
      ASSERT_TRUE(info.has_value());
      EXPECT_NEAR(info->seconds, seconds, 0.5 / synth::kSampleRate);
      const fs::path again = dir_ / (entry.path + ".again.ogg");
      ASSERT_TRUE(synth::WriteOggVorbis(again, samples, 0.6f, &error)) << error;
      EXPECT_EQ(bytes(file), bytes(again)) << "two encodings of the same samples differ";
    } else {
      ASSERT_TRUE(synth::WriteWav(file, samples, &error)) << error;
      const auto info = engine::ReadWavInfo(file);
      ASSERT_TRUE(info.has_value());
      EXPECT_EQ(info->sampleRate, 44100);
      EXPECT_EQ(info->channels, 1);
      EXPECT_EQ(info->bitsPerSample, 16);
      EXPECT_NEAR(info->seconds, seconds, 1e-9);
    }
    if (entry.sound.loop) {
      EXPECT_NEAR(seconds, entry.sound.length, 1.0 / synth::kSampleRate);
    }
    const engine::AudioClip* clip = device->LoadClip(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->lengthSeconds, seconds, 1e-4);
  }
}
#endif

// A device kept for the end of the process (the program quitting) goes quiet at once and is not
// closed when it goes: the mixer stays taken, so a later device plays silently. Last in the
// file, since it leaves the mixer open for the rest of the process (ctest runs each test in a
// process of its own).
TEST_F(AudioTest, ADeviceKeptForTheProcessEndStopsAtOnceAndIsNotClosed) {
  auto device = AudioDevice::Create(false);
  const engine::AudioClip* clip = device->LoadClip(Wav("kept.wav", {44100, 2, 16, 3.0}));
  ASSERT_NE(clip, nullptr);
  const AudioDevice::Voice voice = device->Play(*clip, {.loop = true});
  EXPECT_TRUE(device->IsPlaying(voice));
  const bool silent = device->IsSilent();
  device->KeepOpenUntilExit();
  EXPECT_FALSE(device->IsPlaying(voice));
  device.reset();
  if (!silent) {
    EXPECT_TRUE(AudioDevice::Create(false)->IsSilent()) << "the mixer was left open";
  }
}

}  // namespace
