/*
 * Carries the window's size and fullscreen state from one run to the next through the settings
 * store. RestoreWindow reads the three keys and applies the size first and fullscreen last;
 * KeepWindow reads the live window and writes the same keys in one batch. Both return at once on a
 * headless engine, before asking for its render target.
 */
#include "app/window_keeper.h"

#include <optional>
#include <string_view>

#include "engine/render/render_target.h"
#include "engine/render/window_placement.h"
#include "engine/runtime/engine.h"
#include "engine/settings/settings_store.h"

namespace app {

namespace {
constexpr std::string_view kWindowWidth = "WINDOWWIDTH";
constexpr std::string_view kWindowHeight = "WINDOWHEIGHT";
constexpr std::string_view kFullscreen = "FULLSCREEN";
}  // namespace

void RestoreWindow(engine::Engine& engine) {
  if (engine.Headless()) return;
  engine::RenderTarget& window = engine.Target();
  const engine::SettingsStore& store = engine.Settings();
  std::optional<engine::WindowSize> kept;
  // The height key alone decides whether a size was kept; without it `kept` stays empty and
  // FitWindow is given no earlier size.
  if (store.HasKey(kWindowHeight))
    kept = engine::WindowSize{store.GetInt(kWindowWidth, 0), store.GetInt(kWindowHeight, 0)};
  if (const auto usable = engine::UsableDisplayArea(window))
    engine::PlaceWindow(window, engine::FitWindow(*usable, kept));
  if (store.GetInt(kFullscreen, 0) != 0) engine::SetFullscreen(window, true);
}

void KeepWindow(engine::Engine& engine) {
  if (engine.Headless()) return;
  engine::RenderTarget& window = engine.Target();
  engine::SettingsStore& store = engine.Settings();
  auto batch = store.BeginBatch();
  // A fullscreen run keeps the size the window had before, for when it is a window again.
  if (const auto size = engine::WindowedSize(window)) {
    store.SetInt(kWindowWidth, size->width);
    store.SetInt(kWindowHeight, size->height);
  }
  store.SetInt(kFullscreen, window.IsFullscreen() ? 1 : 0);
  batch.Commit();
}

}  // namespace app
