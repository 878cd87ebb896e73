#pragma once
// The food truck standing on the stage map: the body bobs up and down (squashing a little on the
// way down), rocks gently from side to side, and the wheels turn. One per skin under
// "PlayerTruck/Truck_N" (children "Truck", "TruckWheel_0", "TruckWheel_1"); only the shown skin
// runs. Every step is a fixed amount per frame.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class PlayerTruckScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PlayerTruckScript";
  // How far the bob goes below and above the height where its direction turned.
  static constexpr float kBobReach = 0.05f;

  // --- fields, in order, with their first-frame values ---------------------------------
  engine::NodeRef _truck;
  engine::NodeRef _truckWheel_0;
  engine::NodeRef _truckWheel_1;
  float _truckSpeedY = 0.004f;
  float _truckScaleSpeedY = 0.002f;
  float _minTruckPosY = -3.75f;
  float _maxTruckPosY = -3.7f;
  float _wheelZ = 5.0f;
  bool _bIsDown = true;
  float _truckRotationZ = 0.0f;
  float _truckRotationSpeedZ = 0.05f;
  bool _bIsLeft = false;
  float _minRotationZ = -0.6f;
  float _maxRotationZ = 0.6f;
  float _truckScale = 0.422f;
  float _wheelRotationZ = 0.0f;
  bool _bIsOneSave = false;

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Bob(engine::Node& body);
  void Tilt(engine::Node& body);
  void Wheels();
};

}  // namespace game
