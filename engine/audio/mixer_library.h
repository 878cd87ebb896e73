#pragma once
// SDL_mixer's calls, reached through one table. On a desktop the library is opened by the sound
// device's opening thread, not when the program starts: it pulls in a dozen decoders (MIDI,
// MOD, MP3, FLAC, Opus and the libraries under them) whose loading and start-up would delay
// the first frame, and it stays out of the global symbol scope, so the libraries opened after
// it (the display's drivers) link no slower for it. In a browser the mixer is built in and the
// table holds its functions.
// Cost: the first Get opens the library (milliseconds); later calls read a pointer.
#include <SDL2/SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
  decltype(&Mix_Init) Init;
  decltype(&Mix_Quit) Quit;
  decltype(&Mix_OpenAudio) OpenAudio;
  decltype(&Mix_CloseAudio) CloseAudio;
  decltype(&Mix_AllocateChannels) AllocateChannels;
  decltype(&Mix_ReserveChannels) ReserveChannels;
  decltype(&Mix_QuerySpec) QuerySpec;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&Mix_FreeChunk) FreeChunk;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&Mix_HaltChannel) HaltChannel;
  decltype(&Mix_Pause) Pause;
  decltype(&Mix_Resume) Resume;
  decltype(&Mix_Playing) Playing;
  decltype(&Mix_Volume) Volume;

  // The table, the library opened on the first call; nullptr, with the reason in `error`, when
  // it cannot be opened or lacks a call (asked again, the same answer). Thread-safe.
  [[nodiscard]] static const MixerLibrary* Get(std::string& error);
  // The table once a Get has found it, else nullptr: for code that only runs on mixer output.
  [[nodiscard]] static const MixerLibrary* Loaded();
};

}  // namespace engine
