#pragma once
// The stage map's page stepper: the left and right arrows of "StageCanvas" step the strip
// "StageCanvas/Scroll View/List" one page and it glides there. The page is remembered by the
// player for the rest of the run, so a return from a stage opens on the page it was started from.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/scene_lookups.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace game {

BUNSTACK_SCENE_LOOKUP(kPageLeft, kInStageMap, "StageCanvas/Left");
BUNSTACK_SCENE_LOOKUP(kPageRight, kInStageMap, "StageCanvas/Right");

class PlayerScript;

class DragSnapper : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DragSnapper";
  // Distance between two pages where the strip is first placed (the strip is laid out to match).
  static constexpr float kPageSpacing = 1143.0f;
  static constexpr float kGlideRate = 5.0f;
  static constexpr float kArriveDistance = 0.1f;
  static constexpr const char* kListPath = "StageCanvas/Scroll View/List";

  // --- fields, in the order the game reads them -----------------------------------------
  engine::ComponentRef<engine::RectTransform> _list;
  std::string _listPath = kListPath;  // scene field "_list": a path from a scene root
  int _count = 3;
  float _pos = 0.0f;
  float _movePos = 0.0f;
  bool _isScroll = false;
  int _page = 0;
  int _maxPage = 0;
  int _minPage = 0;
  engine::ComponentRef<PlayerScript> _player;
  engine::NodeRef _leftObj;
  engine::NodeRef _rightObj;

  void OnFirstFrame() override;

  // --- button operations ----------------------------------------------------------------
  void Right();
  void Left();

  // The glide of the strip towards _movePos; every press starts one.
  engine::Sequence Scroll();

 private:
  [[nodiscard]] engine::Node* Strip() const;
  [[nodiscard]] float PageWidth() const;
  void ShowArrows();
  void Remember();
};

}  // namespace game
