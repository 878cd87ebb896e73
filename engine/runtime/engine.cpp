#include "engine/runtime/engine.h"

#include <fstream>
#include <future>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/run_soon.h"
#include "engine/i18n/translations.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/stop_signals.h"
#include "engine/render/render_target.h"
#include "engine/render/sdl_context.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/runtime/event_pump.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/settings/data_dir_lock.h"
#include "engine/settings/settings_store.h"

namespace engine {

namespace fs = std::filesystem;

// Declared in the order they must be made; members are destroyed in reverse.
struct Engine::Parts {
  bool headless = false;
  fs::path assets;
  std::unique_ptr<DataDirLock> dataDirLock;  // held until every other part has gone
  std::unique_ptr<SdlContext> sdl;
  std::unique_ptr<RenderTarget> target;
  std::unique_ptr<TextureCache> textures;
  std::unique_ptr<TextCache> texts;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<Resources> resources;
  RealTimeSource realTime;
  std::unique_ptr<FramePacer> pacer;  // in a window only: headless frames follow each other at once
  Input input;
  TypeRegistry registry;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  std::unique_ptr<Drawing> drawing;
  std::unique_ptr<Gamepads> pads;
  std::unique_ptr<EventPump> events;
  bool padsDue = false;  // a window opens its gamepads once its first frame is on screen

  // The body runs before the members are destroyed, so the world goes while the services it points
  // to still exist. Reverse declaration order alone would take drawing and physics before the
  // world.
  ~Parts() {
    // Scene objects go before the systems they use (bodies before physics, sprites before caches).
    world.reset();
    drawing.reset();
    physics.reset();
  }
};

namespace {

// `file` is filled in before the file is opened, so the caller has the path even when opening or
// parsing fails; a refused name leaves it untouched. The name check stops absolute names and ".."
// from leading out of Scenes/.
bool ReadSceneFile(const fs::path& assets, std::string_view name, nlohmann::json& document, std::string& file,
                   std::string& error) {
  if (!Resources::IsSafePath(name)) {
    error = "\"" + std::string(name) + "\" is not a scene name";
    return false;
  }
  const fs::path path = assets / "Scenes" / (std::string(name) + ".json");
  file = path.string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no scene file " + file;
    return false;
  }
  document = nlohmann::json::parse(in, nullptr, false);
  if (document.is_discarded()) {
    error = file + " is not valid JSON";
    return false;
  }
  return true;
}

struct WindowIcon {
  Surface picture;
  std::string error;
};

std::future<WindowIcon> DrawIconSoon(const fs::path& file) {
  return RunSoon([file, caller = std::this_thread::get_id()] {
    WindowIcon icon;
    icon.picture = RenderTarget::DrawIcon(file, icon.error);
    if (std::this_thread::get_id() != caller) ReleaseSdlThreadState();
    return icon;
  });
}

}  // namespace

Engine::Engine(const EngineConfig& config, const std::function<void(TypeRegistry&)>& registerGameTypes)
    : parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  p.headless = config.headless;

  p.assets = config.data.root;
  if (!HoldsGameData(p.assets))
    throw EngineError("the game's data folder " + p.assets.string() + " does not hold Scenes/ and Resources/");
  // Looking the font up and drawing the window's icon take milliseconds each and need no
  // display: they run on threads of their own while the display and the renderer open.
  if (config.draws) TextCache::StartFontLookup();
  p.resources = std::make_unique<Resources>(config.data.resourceRoots);
  std::future<WindowIcon> icon;
  if (!config.headless && !config.windowIcon.empty()) {
    if (const auto file = p.resources->Resolve(config.windowIcon, ResourceKind::Picture))
      icon = DrawIconSoon(*file);
    else
      Log::Warning("The window icon \"" + config.windowIcon + "\" is missing from the game's data");
  }

  const auto cannotDraw = [&config](const std::runtime_error& e) {
    if (config.headless) return EngineError(std::string("cannot start the drawing layer: ") + e.what());
    return EngineError(Fill(
        // TRANSLATORS: the message when no window opens; {why} is a technical detail in English.
        Tr("cannot open a window ({why}). Is there a display? To run without one, use --headless."),
        {{"why", e.what()}}));
  };
  try {
    p.sdl = std::make_unique<SdlContext>(config.headless ? SdlContext::Video::Off : SdlContext::Video::On);
  } catch (const std::runtime_error& e) {
    throw cannotDraw(e);
  }
  // Checked before any window shows and the saved progress is touched, so a missing font is a
  // message, not a flash of a window.
  if (config.draws && (TextCache::DefaultFont().empty() || TextCache::BoldFont().empty()))
    throw EngineError(Fill(
        // TRANSLATORS: the message when the font is missing; {font} is its name, keep the command.
        Tr("cannot find the font {font} through fontconfig; install it (on Debian: apt-get install fonts-dejavu-core)"),
        {{"font", TextCache::kFontFamily}}));
  // The data folder is claimed before anything else is opened, so a second copy of the game
  // stops before it opens a window or touches the saved progress.
  const fs::path dataDir = config.dataDir ? *config.dataDir : DefaultDataDir();
  try {
    p.dataDirLock = DataDirLock::Acquire(dataDir);
  } catch (const DataDirError& e) {
    throw EngineError(e.what());
  }
  try {
    p.target = config.headless ? RenderTarget::CreateOffscreen(config.width, config.height)
                               : RenderTarget::CreateWindow(config.title, config.width, config.height);
  } catch (const std::runtime_error& e) {
    throw cannotDraw(e);
  }
  // The sound device opens on a thread of its own too (see AudioDevice::Create), once the
  // renderer is up: loading the mixer's libraries alongside the display driver's would hold
  // the driver up, since one library loads at a time.
  p.audio = AudioDevice::Create(config.headless);
  if (icon.valid()) {
    const WindowIcon drawn = icon.get();
    if (drawn.picture)
      p.target->SetIcon(drawn.picture);
    else
      Log::Warning("The window icon cannot be drawn (" + drawn.error + ")");
  }
  p.textures = std::make_unique<TextureCache>(*p.target);
  p.texts = std::make_unique<TextCache>(*p.target);

  try {
    p.settings = SettingsStore::Open(SettingsFileIn(dataDir));
  } catch (const std::exception& e) {
    Log::Info(std::string("Opening the saved progress failed: ") + e.what());
    throw EngineError(DescribeDataDirProblem(dataDir, 0, e.what()));
  }

  if (!config.headless) p.pacer = std::make_unique<FramePacer>(p.realTime, Clock::kFramesPerSecond);

  RegisterEngineTypes(p.registry);
  if (registerGameTypes) registerGameTypes(p.registry);

  p.world = std::make_unique<World>(p.registry);
  p.world->SeedRandom(config.seed);
  p.physics = std::make_unique<PhysicsWorld>(*p.world);
  p.drawing = std::make_unique<Drawing>(*p.world, p.target.get(), p.textures.get(), p.texts.get(), p.resources.get());
  Services& s = p.world->GetServices();
  s.input = &p.input;
  s.resources = p.resources.get();
  s.audio = p.audio.get();
  s.settings = p.settings.get();
  s.physics = p.physics.get();
  s.drawing = p.drawing.get();
  p.world->AddSystem(p.physics.get());
  p.world->AddSystem(p.drawing.get());
  const fs::path assets = p.assets;
  p.world->SetSceneSource(
      {.read = [assets](std::string_view name, nlohmann::json& doc, std::string& file,
                        std::string& error) { return ReadSceneFile(assets, name, doc, file, error); },
       .lasting = true});
  if (!config.headless) {
    p.events = std::make_unique<EventPump>(p.input, *p.target);
    p.padsDue = true;
  }
}

// Defined here because deleting Parts needs its full definition, which the header does not have.
Engine::~Engine() = default;

World& Engine::GetWorld() { return *parts_->world; }
Input& Engine::GetInput() { return parts_->input; }
Drawing& Engine::GetDrawing() { return *parts_->drawing; }
SettingsStore& Engine::Settings() { return *parts_->settings; }
PhysicsWorld& Engine::Physics() { return *parts_->physics; }
TypeRegistry& Engine::Registry() { return parts_->registry; }
RenderTarget& Engine::Target() { return *parts_->target; }
bool Engine::Headless() const { return parts_->headless; }
const fs::path& Engine::AssetsFolder() const { return parts_->assets; }

bool Engine::Frame() {
  if (StopSignal() != 0) return false;
  Parts& p = *parts_;
  // Every logic frame is one nominal 1/60 s; in a window the pacer spaces them in real time
  // and says when one is late enough to go undrawn.
  return RunFrame(p.pacer ? p.pacer->BeginFrame() : true);
}

bool Engine::DueFrames() {
  if (StopSignal() != 0) return false;
  Parts& p = *parts_;
  const int due = p.pacer ? p.pacer->TakeDueFrames() : 1;
  for (int i = 0; i < due; ++i)
    if (!RunFrame(i + 1 == due)) return false;
  return true;
}

bool Engine::RunFrame(bool draw) {
  Parts& p = *parts_;
  // The device scan waits until the first frame is on screen; a pad's buttons count from then.
  if (p.padsDue && p.world->GetClock().FrameCount() > 0) {
    p.padsDue = false;
    (void)StartGamepads();
  }
  bool open = true;
  if (p.events) open = p.events->Pump();
  try {
    p.world->RunFrame(Clock::kFrameSeconds, draw);
  } catch (const SceneFileError& e) {
    p.world->AbandonFrame(e.what());
    return false;
  }
  p.audio->Update(p.world->GetClock().UnscaledDeltaTime());
  p.input.ClearFrameEvents();
  return open && !p.world->QuitRequested() && p.world->FailedSceneLoad().empty();
}

const std::string& Engine::FatalError() const { return parts_->world->FailedSceneLoad(); }

void Engine::EndingTheProcess() { parts_->audio->KeepOpenUntilExit(); }

bool Engine::StartGamepads() {
  Parts& p = *parts_;
  if (p.pads) return true;
  try {
    p.pads = std::make_unique<Gamepads>(p.input);
  } catch (const std::runtime_error& e) {
    Log::Warning(std::string("No gamepads: ") + e.what());
    return false;
  }
  if (p.events)
    p.events->SetPads(p.pads.get());
  else
    p.events = std::make_unique<EventPump>(p.input, *p.target, p.pads.get());
  return true;
}

bool Engine::SaveScreenshot(const fs::path& file, std::string* why) {
  // Nothing is drawn then: the target holds a blank frame, not the game.
  if (!GetWorld().DrawingEnabled()) {
    if (why) *why = "drawing is turned off, so there is no frame to take";
    return false;
  }
  return parts_->target->SaveScreenshot(file, why);
}

void Engine::ToggleFullscreen() { parts_->target->ToggleFullscreen(); }

}  // namespace engine
