#pragma once
// The order sorting layers are drawn in, back to front: the one table of layer names. A name
// not in the table goes after all of them, in the order names were first seen, so a typo still
// draws (on top) instead of vanishing. Components look their layer up once, when it is set.
// Cost: a short scan of names; never called per frame.
#include <string_view>

namespace engine {

class SortingLayers {
 public:
  // Back to front.
  static constexpr std::string_view kKnown[] = {"Background", "Default", "Foreground", "UI"};

  // Draw position of the layer: 0 for the backmost.
  [[nodiscard]] static int IndexOf(std::string_view name);
};

}  // namespace engine
