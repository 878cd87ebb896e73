/*
 * Keeps three things in step for the stage map: the current page number, the strip's resting x for
 * that page, and the player's remembered copy. The first frame resolves the nodes, brings the
 * remembered page into range and places the strip without a glide. After that Right and Left
 * change the page and the target, and the Scroll sequence moves the strip there over the following
 * frames. The first frame must come before any press, because it sets the page limits and the
 * starting _pos.
 */
#include "game/map/drag_snapper.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/core/scene_lookups.h"
#include "game/map/map_node_lookup.h"
#include "game/map/strip_glide.h"
#include "game/progress/player_script.h"

namespace game {

namespace {

// The map's page arrows and its three pages, by position; the pages' skies and the windmill.
BUNSTACK_SCENE_LOOKUP(kPageStrip, kInStageMap, "StageCanvas/Scroll View/List");
BUNSTACK_SCENE_LOOKUP(kPage0, kInStageMap, "StageCanvas/Scroll View/List/StageMap_0", 0);
BUNSTACK_SCENE_LOOKUP(kPage1, kInStageMap, "StageCanvas/Scroll View/List/StageMap_1", 1);
BUNSTACK_SCENE_LOOKUP(kPage2, kInStageMap, "StageCanvas/Scroll View/List/StageMap_2", 2);
BUNSTACK_SCENE_LOOKUP(kSky0, kInStageMap, "StageCanvas/Scroll View/List/StageMap_0/Image/Sky");
BUNSTACK_SCENE_LOOKUP(kSky1, kInStageMap, "StageCanvas/Scroll View/List/StageMap_1/Image/Sky");
BUNSTACK_SCENE_LOOKUP(kSky2, kInStageMap, "StageCanvas/Scroll View/List/StageMap_2/Image/Sky");
BUNSTACK_SCENE_LOOKUP(kWindmillSails, kInStageMap, "StageCanvas/Scroll View/List/StageMap_0/Image/Windmill/Sails");

engine::NodeRef RefOf(engine::Node* node) { return node ? node->Ref() : engine::NodeRef(); }

}  // namespace

engine::Node* DragSnapper::Strip() const {
  engine::RectTransform* list = _list.Get();
  return list ? &list->GetNode() : nullptr;
}

float DragSnapper::PageWidth() const { return game::PageWidth(_list.Get(), _count); }

void DragSnapper::ShowArrows() { ShowPageArrows(_leftObj.Get(), _rightObj.Get(), _page, _minPage, _maxPage); }

// Copies the strip's position to the player only when the strip is at rest: after the first
// placement and at the end of a glide.
void DragSnapper::Remember() {
  PlayerScript* player = _player.Get();
  engine::Node* strip = Strip();
  if (player && strip) player->_stagePos = strip->LocalPosition();
}

void DragSnapper::OnFirstFrame() {
  engine::World& world = GetWorld();
  if (PlayerScript* player = PlayerScript::Find(world))
    _player = engine::ComponentRef<PlayerScript>(player, player->GetNode().LifeToken());
  _leftObj = RefOf(world.FindPath(kPageLeft.path));
  _rightObj = RefOf(world.FindPath(kPageRight.path));
  if (engine::Node* listNode = FindNamedNode(*this, _listPath)) {
    if (auto* rect = listNode->GetComponent<engine::RectTransform>())
      _list = engine::ComponentRef<engine::RectTransform>(rect, listNode->LifeToken());
  }

  _page = _player ? _player->_stagePage : 0;
  _minPage = 0;
  engine::Node* strip = world.FindPath(kPageStrip.path);
  // The last page comes from the strip's real child count, while PageWidth divides by _count, so
  // the two must agree. A missing or empty strip leaves page 0 as the only page.
  _maxPage = strip ? std::max(static_cast<int>(strip->ChildCount()) - 1, 0) : 0;
  // A hand-edited "STAGEPAGE" off the map opens the nearest page there is, not an empty one
  // with no way back.
  if (const int nearest = std::clamp(_page, _minPage, _maxPage); nearest != _page) {
    engine::Log::Warning("Saved progress: STAGEPAGE " + std::to_string(_page) + " is not a page of the map (" +
                         std::to_string(_minPage) + "-" + std::to_string(_maxPage) + "); opening page " +
                         std::to_string(nearest));
    _page = nearest;
    // The corrected page goes back to the player too, so the next opening does not meet the bad
    // value again.
    if (_player) _player->_stagePage = _page;
  }

  // The remembered page opens at once: no glide on the way back from a stage.
  if (engine::Node* moving = Strip()) {
    engine::Vec2 at = moving->LocalPosition();
    // The shift is added to the laid-out position: page 2 moves the strip by 2 x -1143 = -2286.
    at.x += static_cast<float>(_page) * -kPageSpacing;
    moving->SetLocalPosition(at);
    _pos = at.x;
    Remember();
  }

  ShowArrows();
}

// Moves _pos, the resting x of the target page, rather than the strip's current x. Two quick
// presses therefore add up to exactly two page widths, even when the first glide is still under
// way.
void DragSnapper::Right() {
  if (_page >= _maxPage) return;
  ++_page;
  if (PlayerScript* player = _player.Get()) player->_stagePage = _page;
  _isScroll = true;
  _pos -= PageWidth();
  _movePos = _pos;
  ShowArrows();
  StartSequence("DragSnapper.Scroll", Scroll());
}

void DragSnapper::Left() {
  if (_page <= _minPage) return;
  --_page;
  if (PlayerScript* player = _player.Get()) player->_stagePage = _page;
  _isScroll = true;
  _pos += PageWidth();
  _movePos = _pos;
  ShowArrows();
  StartSequence("DragSnapper.Scroll", Scroll());
}

// Reads _movePos again on each frame, so a press during a glide redirects it.
engine::Sequence DragSnapper::Scroll() {
  while (_isScroll) {
    engine::Node* strip = Strip();
    if (strip == nullptr) co_return;
    if (GlideStripStep(*strip, _movePos, DeltaTime(), kGlideRate, kArriveDistance)) {
      // The strip may stop up to kArriveDistance short of the target. The error does not build up,
      // since the next step starts from _pos.
      _isScroll = false;
      Remember();
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
