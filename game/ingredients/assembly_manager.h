#pragma once
// Access to the current assembly stack for the other parts of the game.
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace game {

class AssemblyManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AssemblyManager";

  // The current stack parent of the AssemblyCreate beside this (nullptr when none).
  [[nodiscard]] engine::Node* AssemblyParentObject() const;
  void ParentObjActiveTrueAndFalse(bool active);
};

}  // namespace game
