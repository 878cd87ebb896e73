/*
 * Turns a layer name into its draw position, giving unknown names lasting positions after the
 * table.
 */
#include "engine/draw/sorting_layers.h"

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {

int SortingLayers::IndexOf(std::string_view name) {
  constexpr int known = static_cast<int>(std::size(kKnown));
  for (int i = 0; i < known; ++i)
    if (kKnown[i] == name) return i;
  // Main thread only, like every other part of drawing.
  static std::vector<std::string> extra;
  for (std::size_t i = 0; i < extra.size(); ++i)
    if (extra[i] == name) return known + static_cast<int>(i);
  // With four known layers the first unknown name gets 4, the next 5; storing it also limits the
  // warning to once per name.
  extra.emplace_back(name);
  Log::Warning("sorting layer \"" + std::string(name) + "\" is not in the layer table; it draws above the others");
  return known + static_cast<int>(extra.size()) - 1;
}

}  // namespace engine
