#pragma once
// Turns the map's sky slowly backwards, 0.1 degree a frame, wrapping at a full turn.
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class StageMapSky : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "StageMapSky";
  static constexpr float kStep = 0.1f;

  engine::NodeRef _skyObj;
  std::string _skyObjPath;  // scene field "_skyObj": a path from a scene root, or a name; "" = own object
  float _objRotationZ = 0.0f;

  void OnFrame() override;

 private:
  engine::Node* Sky();
};

}  // namespace game
