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
  // The drawing lists of this node's root are rebuilt before their next use.
  if (World* world = GetNode().GetWorld()) world->MarkTreeDirty(GetNode());
  OnShown();
}

void DrawPart::OnDisable() {
  if (World* world = GetNode().GetWorld()) world->MarkTreeDirty(GetNode());
  OnHidden();
}

}  // namespace engine
