#include "engine/draw/draw_part.h"

#include "engine/draw/drawing.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

Drawing* DrawPart::GetDrawing() const {
  const World* world = GetNode().GetWorld();
  return world ? world->GetServices().drawing : nullptr;
}

void DrawPart::OnEnable() {
  if (Drawing* d = GetDrawing()) d->MarkListsDirty();
  OnShown();
}

void DrawPart::OnDisable() {
  if (Drawing* d = GetDrawing()) d->MarkListsDirty();
  OnHidden();
}

}  // namespace engine
