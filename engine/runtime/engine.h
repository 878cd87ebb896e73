#pragma once
// The whole engine put together for one run: platform (window or offscreen), input, clock,
// world, physics, drawing, audio, resources and the settings store. The program builds one,
// registers its component types and calls Frame() until it returns false.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/resources/data_folder.h"

namespace engine {

class World;
class Input;
class Drawing;
class SettingsStore;
class Resources;
class AudioDevice;
class TypeRegistry;
class PhysicsWorld;
class RenderTarget;

struct EngineConfig {
  bool headless = false;  // no window, no sound device; frames run back to back, not in real time
  // False for a run that never draws (headless, drawing off): it needs no font, so none is
  // looked up.
  bool draws = true;
  int width = 540;
  int height = 960;
  std::string title = "Bunstack";
  DataFolder data;                               // the game's own data (FindDataFolder)
  std::string windowIcon;                        // picture resource shown as the window's icon
  std::optional<std::filesystem::path> dataDir;  // default: the player's data folder
  std::uint64_t seed = 1;                        // every random draw of the run comes from it (World::SeedRandom)
};

// A problem the player must be told about before the game can run (no display, no data, no font, ...).
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Engine {
 public:
  // Throws EngineError with a message meant for the player.
  Engine(const EngineConfig& config, const std::function<void(TypeRegistry&)>& registerGameTypes);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& GetWorld();
  Input& GetInput();
  Drawing& GetDrawing();
  SettingsStore& Settings();
  PhysicsWorld& Physics();
  TypeRegistry& Registry();
  // The window (or, headless, the offscreen frame) the game draws into.
  RenderTarget& Target();
  [[nodiscard]] bool Headless() const;
  [[nodiscard]] const std::filesystem::path& AssetsFolder() const;

  // Runs one logic frame of 1/60 s: platform events, the world's frame, audio bookkeeping. In a
  // window it first sleeps until the frame is due (60 a second of real time, whatever the
  // display does) and skips the drawing of a frame that is already late. Returns false once
  // the player closed the window, the game asked to quit, the game cannot go on (FatalError),
  // or a stop signal came (StopSignal in engine/platform/stop_signals.h); then it runs no frame.
  bool Frame();
  // Frame() for a host that calls the game once a display refresh and must not be blocked (a
  // browser's animation frame): runs the logic frames due by real time at 60 a second, none
  // when the display is faster, up to 4 when it is slower, and draws only the last. Returns
  // false as Frame() does. Headless, it runs one frame each call.
  bool DueFrames();
  // Why the game cannot go on (a scene change found no usable scene file); empty while it can.
  [[nodiscard]] const std::string& FatalError() const;
  // Reads gamepads from now on (plugged in and out while it runs). A window does from the
  // start; a headless run, which reads nothing from the machine so that a run stays the same
  // for the same seed, only once asked (the console's virtual pad). False, with a log line,
  // when SDL cannot start its gamepad layer. Cost: a device scan, once.
  bool StartGamepads();
  // Writes the last drawn frame as a PNG into an existing folder; false (reason in `why`) when
  // the file cannot be written or the world draws nothing.
  [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file, std::string* why = nullptr);
  void ToggleFullscreen();
  // The program ends once this engine goes: its sound stops now and the audio device is left
  // to the end of the process rather than closed (which waits for SDL to drain it).
  void EndingTheProcess();

 private:
  bool RunFrame(bool draw);

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine
