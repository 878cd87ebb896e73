#pragma once
// A banner across the top of the screen for what the player must know about their saved
// progress (it could not be saved; a damaged file was kept aside). Drawn above every other
// canvas, the fade included, and it takes no touches. Cost: one canvas with a picture and a
// line of text while it shows; nothing otherwise.
#include <string_view>

namespace engine {
class World;
}

namespace game {

// The banner of each kind is its own root object, so both can show at once.
enum class NoticeKind {
  SaveFailed,   // "SaveProblemNotice": kept across scene loads until it is hidden
  DamagedFile,  // "DamagedFileNotice": belongs to the scene it is shown in
};

class ProgressNotice {
 public:
  // Shows `text` in the banner of `kind`, making the banner on first use.
  static void Show(engine::World& world, NoticeKind kind, std::string_view text);
  // Hides that banner, when there is one.
  static void Hide(engine::World& world, NoticeKind kind);
  // The text the banner shows now; empty when it is hidden or not made.
  [[nodiscard]] static std::string_view Shown(const engine::World& world, NoticeKind kind);
};

}  // namespace game
