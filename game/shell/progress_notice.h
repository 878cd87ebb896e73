#pragma once
// A banner across the top of the screen for what the player must know about their saved
// progress (it could not be saved; a damaged file was kept aside). Drawn above every other
// canvas, the fade included, and it takes no touches. Cost: one canvas with a picture and a
// line of text while it shows; nothing otherwise.
#include <string>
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

// What the save banner names: the parts of what the player keeps that the last saves of each
// refused. The banner shows while any part is unsaved.
struct SaveProblems {
  bool progress = false;  // stages, stars, money, trucks
  bool options = false;   // volumes, mutes, Relaxed
  bool diskFull = false;  // why the last refusal came: a full disk, or a file that cannot be written

  [[nodiscard]] bool Any() const { return progress || options; }
  // "Progress could not be saved: the disk is full", "Options could not be saved: ...",
  // "Progress and options could not be saved: ..."; empty when nothing is unsaved.
  [[nodiscard]] std::string Text() const;
};

class ProgressNotice {
 public:
  // Shows `text` in the banner of `kind`, making the banner on first use.
  static void Show(engine::World& world, NoticeKind kind, std::string_view text);
  // What the save banner names now; one per world, kept across scene loads as the banner is.
  [[nodiscard]] static SaveProblems& Problems(engine::World& world);
  // The save banner for `problems`, hidden when nothing is unsaved.
  static void ShowSaveProblems(engine::World& world, const SaveProblems& problems);
  // Hides that banner, when there is one.
  static void Hide(engine::World& world, NoticeKind kind);
  // The text the banner shows now; empty when it is hidden or not made.
  [[nodiscard]] static std::string_view Shown(const engine::World& world, NoticeKind kind);
};

}  // namespace game
