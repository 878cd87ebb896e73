#pragma once
// Clips the pictures and texts under this node to the node's own rectangle, like a window onto
// a strip that slides behind it (a carousel's viewport). Taps outside the window miss what it
// hides. Only the nearest mask above a graphic counts. Needs a RectTransform on the same node.
// Cost: a clip change each time drawing enters or leaves a masked run of graphics.
#include <optional>

#include "engine/draw/draw_part.h"
#include "engine/render/screen_geometry.h"

namespace engine {

struct ScreenMapping;

class RectMask final : public DrawPart {
 public:
  // The window on screen through `mapping` (the bounding box if the node is turned), or nullopt
  // without a RectTransform.
  [[nodiscard]] std::optional<RectF> ScreenRect(const ScreenMapping& mapping) const;
};

}  // namespace engine
