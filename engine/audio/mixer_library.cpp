/*
 * Fills one process-wide table of SDL_mixer function pointers and hands it out. In a browser build
 * the table takes the linked functions directly; elsewhere they are looked up by name in a shared
 * library opened at run time. Get does this once under a lock and publishes the table through an
 * atomic pointer, which Loaded reads without locking. Until a Get succeeds, Loaded returns
 * nullptr.
 */
#include "engine/audio/mixer_library.h"

#include <atomic>
#include <mutex>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

std::atomic<const MixerLibrary*> g_loaded{nullptr};

#if defined(__EMSCRIPTEN__)
bool Fill(MixerLibrary& m, std::string&) {
  // Initialised by position, so the order must match the struct's members; Mix_Pause and
  // Mix_Resume share a type, and swapping them would still compile.
  m = MixerLibrary{
      Mix_Init,      Mix_Quit,       Mix_OpenAudio, Mix_CloseAudio,       Mix_AllocateChannels, Mix_ReserveChannels,
      Mix_QuerySpec, Mix_LoadWAV_RW, Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel,      Mix_Pause,
      Mix_Resume,    Mix_Playing,    Mix_Volume};
  return true;
}
#else
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

template <class F>
bool Find(void* library, const char* name, F& into, std::string& error) {
  into = reinterpret_cast<F>(dlsym(library, name));
  // Only the first missing name is kept, since later failures find `error` already filled.
  if (into == nullptr && error.empty()) error = std::string(kLibrary) + " has no " + name;
  return into != nullptr;
}

bool Fill(MixerLibrary& m, std::string& error) {
  // Kept open for the process: the mixer's own threads and buffers may outlive any one device.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = std::string("cannot open ") + kLibrary + " (" + (why ? why : "?") + ")";
    return false;
  }
  bool found = Find(library, "Mix_Init", m.Init, error);
  // Find stands left of && so that every lookup runs even after an earlier one failed.
  found = Find(library, "Mix_Quit", m.Quit, error) && found;
  found = Find(library, "Mix_OpenAudio", m.OpenAudio, error) && found;
  found = Find(library, "Mix_CloseAudio", m.CloseAudio, error) && found;
  found = Find(library, "Mix_AllocateChannels", m.AllocateChannels, error) && found;
  found = Find(library, "Mix_ReserveChannels", m.ReserveChannels, error) && found;
  found = Find(library, "Mix_QuerySpec", m.QuerySpec, error) && found;
  found = Find(library, "Mix_LoadWAV_RW", m.LoadWAV_RW, error) && found;
  found = Find(library, "Mix_FreeChunk", m.FreeChunk, error) && found;
  found = Find(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, error) && found;
  found = Find(library, "Mix_HaltChannel", m.HaltChannel, error) && found;
  found = Find(library, "Mix_Pause", m.Pause, error) && found;
  found = Find(library, "Mix_Resume", m.Resume, error) && found;
  found = Find(library, "Mix_Playing", m.Playing, error) && found;
  found = Find(library, "Mix_Volume", m.Volume, error) && found;
  return found;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& error) {
  static std::mutex mutex;
  static MixerLibrary table{};
  static bool tried = false;
  static std::string failure;
  const std::lock_guard lock(mutex);
  // `tried` is set before the attempt, so a failure is remembered and later calls repeat its
  // reason without opening the library again.
  if (!tried) {
    tried = true;
    // The release store pairs with the acquire load in Loaded: a thread that sees the pointer also
    // sees the filled table.
    if (Fill(table, failure)) g_loaded.store(&table, std::memory_order_release);
  }
  if (g_loaded.load(std::memory_order_relaxed) == nullptr) error = failure;
  return g_loaded.load(std::memory_order_relaxed);
}

const MixerLibrary* MixerLibrary::Loaded() { return g_loaded.load(std::memory_order_acquire); }

}  // namespace engine
