#pragma once
// The option buttons of both play scenes (on "Option Canvas/OptionMenu"). On the stage map: the
// options panel and the truck menu, whose chosen truck is saved on close. Both scenes' options
// panels show and change the same settings: music volume and mute, effect volume and mute, and
// Relaxed mode (and, on the map's, the language); they are kept in the settings store (a tick at once, a slider when
// the panel closes or the scene ends, so dragging one writes nothing per frame). In the game scene the options panel is
// the pause menu: game time stands still while it is open, and it offers the way out of the stage. Losing the window's
// focus during a stage pauses too, as does the back key. Every operation is bound to a button or scroll bar. Cost:
// lookups only when a panel opens.
#include <cstddef>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Node;
class Scrollbar;
}  // namespace engine

namespace game {

class OptionManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "OptionManager";

  // --- fields, in the order the game reads them (found on first use) --------------------
  engine::NodeRef _blurObj;
  engine::NodeRef _optionObj;
  engine::NodeRef _truckBlurObj;
  engine::NodeRef _truckListObj;
  int _nowTruck = 0;
  engine::ComponentRef<engine::Scrollbar> _scrollbar;
  engine::NodeRef _CheckmarkObj;
  engine::ComponentRef<engine::Scrollbar> _effectScrollbar;  // "EffectVolumeScrollbar"
  engine::NodeRef _effectCheckmarkObj;                       // "EffectMuteButton/Checkmark"
  engine::NodeRef _relaxedCheckmarkObj;                      // "RelaxedButton/Checkmark"

  // Pauses the stage when the window loses focus (game scene only).
  void OnFrame() override;
  // Keeps the header buttons off while a panel's cover is open (panel_covers.h).
  void OnLateFrame() override;
  // A slider moved and the scene ends before its panel closed: keep the value anyway.
  void OnDestroy() override;

  // --- stage map ------------------------------------------------------------------------
  void MenuOpen();
  void MenuClose();
  void SoundVolumeSetting();
  // The music's mute, the same state in both scenes.
  void MuteButton();
  // Shared by both scenes' panels.
  void EffectVolumeSetting();
  void EffectMuteButton();
  void RelaxedButton();
  // Steps the language to the next of the options (language_choice.h), keeps it and shows it on
  // every text on screen at once.
  void LanguageButton();
  void TruckMenuOpen();
  void TruckMenuClose();

  // --- game scene -----------------------------------------------------------------------
  void GameSceneMenuOpen();
  void GameSceneMenuClose();
  void GameSoundVolumeSetting();
  void GameMuteButton();
  void GetOutButton();

  // The pause menu is open (game time stopped by it).
  [[nodiscard]] bool Paused() const;
  // A stage is running and may pause: not over the result panel, not while leaving, not twice.
  [[nodiscard]] bool CanPause() const;

 private:
  // Finds blur, panel, volume bar and tick below "Option Canvas" when any is missing; `menuIndex`
  // is the child of "Option Canvas" holding them and `panelName` the panel's name.
  void FindOptionObjects(std::size_t menuIndex, std::string_view panelName);
  // The volume bar and tick show what the sound manager holds.
  void ShowSoundState();
  // The language button shows the kept choice.
  void ShowLanguage();
  // Flips a tick; returns whether it is now shown.
  static bool ToggleTick(const engine::NodeRef& tick);
  // Stores the settings that differ from the kept ones; a refusal shows in the save banner until
  // a save of them lands (this one again, or the next save point of the progress).
  void KeepSettings();
  void ShowMenu(bool shown);
};

}  // namespace game
