#pragma once
// Turns a map decoration slowly forwards, 0.1 degree a frame, wrapping at a full turn.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class StageMapTile : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "StageMapTile";
  static constexpr float kStep = 0.1f;

  engine::NodeRef _targetObj;
  std::string _targetObjPath;  // scene field "_targetObj": a path from a scene root, or a name; "" = own object
  float _objRotationZ = 0.0f;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Node* Target();
};

}  // namespace game
