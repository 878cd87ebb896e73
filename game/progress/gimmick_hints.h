#pragma once
// First-time hints for the guests' tricks (on the game scene's "HintCanvas": a dim "Cover" that
// takes the tap that closes the hint, and a "Panel" with its "Text"). The first time a player
// meets a swap, a lid or a decoy, its hint shows; the stage clock and every guest's patience
// stand still until the player taps it away. A hint is stored under its own settings key as
// soon as it shows and never shows again. A trick of several kinds shows its hints in turn. On a
// desktop a key closes it as a tap would; the barrels' and the bun's keys do nothing under it.
#include <array>
#include <cstddef>
#include <deque>
#include <string_view>

#include "engine/i18n/translations.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"
#include "game/core/scene_lookups.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

BUNSTACK_SCENE_LOOKUP(kHintCover, kInGame, "HintCanvas/Cover");

class GimmickHints : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GimmickHints";
  enum class Hint : std::size_t { Swap, Lid, Decoy };
  struct HintRow {
    Hint hint;
    std::string_view key;   // settings key, 1 once shown
    std::string_view text;  // what the panel says (English; translated when shown)
  };
  static constexpr std::array<HintRow, 3> kHints = {{
      // TRANSLATORS: the first swap's hint, in a panel with "Tap to go on" (wraps, 800 wide).
      {Hint::Swap, "HINTSWAP", engine::TrNoop("The barrels moved!")},
      // TRANSLATORS: the first lid's hint (wraps in its panel, 800 units wide).
      {Hint::Lid, "HINTLID", engine::TrNoop("Drag the lid away!")},
      // TRANSLATORS: the first decoy button's hint (wraps in its panel, 800 units wide).
      {Hint::Decoy, "HINTDECOY", engine::TrNoop("A decoy! Tap it to clear it.")},
  }};

  // True while a hint is up: the stage clock and the guests' patience stand still.
  [[nodiscard]] static bool Holding(engine::World& world);
  // The game scene's hints, or nullptr.
  [[nodiscard]] static GimmickHints* Find(engine::World& world);
  // True once `hint` has shown in this run or is stored as shown.
  [[nodiscard]] static bool Shown(engine::World& world, Hint hint);

  void OnCreate() override;
  void OnDisable() override;
  void OnLateFrame() override;

  // A guest raised `gimmick` (already drawn when it was RANDOM): its kinds' hints not yet shown
  // are queued and the first of them shows.
  void Raised(DataCollection::EGimmick gimmick);
  // The cover's tap: the hint goes; the next queued one shows, or the stage runs again.
  void Dismiss();

 private:
  void ShowNext();
  void SetShown(bool shown);

  engine::NodeRef _cover;
  engine::NodeRef _panel;
  engine::NodeRef _text;
  std::deque<Hint> _queue;
};

}  // namespace game
