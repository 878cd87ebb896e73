#include "engine/draw/draw_part.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

DrawSurface* DrawPart::GetSurface() const {
  const World* world = GetNode().GetWorld();
  return world ? world->GetServices().surface : nullptr;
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
