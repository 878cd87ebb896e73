/*
 * Turns pointer presses, moves and releases into button clicks and scroll bar drags. Update()
 * picks the steps for the frame; Down() hit-tests the point and remembers either a button in
 * pressed_ or a bar in dragging_, and Up() consumes and clears both. The two refs outlive a frame,
 * so each use goes through Get() and a null check.
 */
#include "engine/screen/ui_pointer.h"

#include "engine/draw/camera.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/screen/drawing.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scrollbar.h"

namespace engine {

namespace {

// The mapping of the camera the scroll bar's canvas draws through.
bool MappingOf(const Scrollbar& bar, ScreenMapping& out) {
  const Canvas* canvas = Canvas::Of(bar.GetNode());
  const Camera* camera = canvas ? canvas->GetCamera() : nullptr;
  if (camera == nullptr) return false;
  out = camera->Mapping();
  return true;
}

}  // namespace

void UiPointer::Reset() {
  if (Button* b = pressed_.Get()) b->SetPressed(false);
  pressed_ = {};
  dragging_ = {};
}

UiPointer::Target UiPointer::Route(Graphic* hit) {
  if (hit == nullptr) return {};
  // The nearest active part wins: a non-interactable button inside another button gives an empty
  // target instead of passing the press outwards, while a disabled one is passed over.
  for (Node* n = &hit->GetNode(); n; n = n->Parent()) {
    if (Button* b = n->GetComponent<Button>(); b && b->IsActiveAndEnabled())
      return b->Interactable() ? Target{b, nullptr} : Target{};
    if (Scrollbar* s = n->GetComponent<Scrollbar>(); s && s->IsActiveAndEnabled())
      return s->Interactable() ? Target{nullptr, s} : Target{};
    // Tested after the parts, so one on the canvas node itself still counts.
    if (n->GetComponent<Canvas>()) break;
  }
  return {};
}

void UiPointer::Update(Drawing& drawing, const Input& input) {
  const Vec2 at = input.PointerPosition();
  // Still held means the release belongs to the older press: Up() must go first, or the Reset() in
  // Down() would drop that press without its click.
  if (input.PointerWentDown() && input.PointerWentUp() && input.PointerHeld()) {
    // Released, then pressed again within one frame.
    Up(drawing, at);
    Down(drawing, at);
    return;
  }
  if (input.PointerWentDown()) Down(drawing, at);
  if (input.PointerWentUp()) {
    Up(drawing, at);
  } else if (Scrollbar* bar = dragging_.Get(); bar && input.PointerHeld() && !(at == lastDrag_)) {
    ScreenMapping mapping;
    if (bar->IsActiveAndEnabled() && MappingOf(*bar, mapping)) bar->Drag(at, mapping);
    lastDrag_ = at;
  }
}

void UiPointer::Down(Drawing& drawing, Vec2 at) {
  Reset();
  const Target target = Route(drawing.HitGraphic(at));
  if (target.button != nullptr) {
    pressed_ = ComponentRef<Button>(target.button, target.button->GetNode().LifeToken());
    target.button->SetPressed(true);
  } else if (target.scrollbar != nullptr) {
    ScreenMapping mapping;
    if (!MappingOf(*target.scrollbar, mapping)) return;
    dragging_ = ComponentRef<Scrollbar>(target.scrollbar, target.scrollbar->GetNode().LifeToken());
    lastDrag_ = at;
    target.scrollbar->BeginDrag(at, mapping);
  }
}

void UiPointer::Up(Drawing& drawing, Vec2 at) {
  if (Scrollbar* bar = dragging_.Get()) {
    ScreenMapping mapping;
    // Update() skips its drag step on a release, so the last stretch of movement is applied here.
    if (bar->IsActiveAndEnabled() && !(at == lastDrag_) && MappingOf(*bar, mapping)) bar->Drag(at, mapping);
  }
  dragging_ = {};
  Button* pressed = pressed_.Get();
  // Cleared before Click(), so whatever the click sets off finds no press in progress.
  pressed_ = {};
  if (pressed == nullptr) return;
  pressed->SetPressed(false);
  if (Route(drawing.HitGraphic(at)).button == pressed) pressed->Click();
}

}  // namespace engine
