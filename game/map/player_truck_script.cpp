/*
 * Animates one truck skin by fixed steps per frame. The first frame finds the body and wheels
 * among the node's children and resets the motion state. Each later frame bobs and tilts the body,
 * then turns the wheels, with the direction flags and angles carrying the motion from one frame to
 * the next.
 */
#include "game/map/player_truck_script.h"

#include "engine/scene/node.h"
#include "game/core/scene_lookups.h"

namespace game {

namespace {

// One truck look per skin, by position; each with its body and two wheels.
BUNSTACK_SCENE_LOOKUP(kTruck0, kInStageMap, "PlayerTruck/Truck_0", 0);
BUNSTACK_SCENE_LOOKUP(kTruck1, kInStageMap, "PlayerTruck/Truck_1", 1);
BUNSTACK_SCENE_LOOKUP(kTruck2, kInStageMap, "PlayerTruck/Truck_2", 2);
BUNSTACK_SCENE_LOOKUP(kTruck3, kInStageMap, "PlayerTruck/Truck_3", 3);
BUNSTACK_SCENE_LOOKUP(kTruck4, kInStageMap, "PlayerTruck/Truck_4", 4);
BUNSTACK_SCENE_LOOKUP(kTruckBody, kInStageMap, "PlayerTruck/Truck_0/Truck");
BUNSTACK_SCENE_LOOKUP(kTruckWheel0, kInStageMap, "PlayerTruck/Truck_0/TruckWheel_0");
BUNSTACK_SCENE_LOOKUP(kTruckWheel1, kInStageMap, "PlayerTruck/Truck_0/TruckWheel_1");

engine::NodeRef ChildRef(engine::Node& parent, std::string_view name) {
  engine::Node* child = parent.FindChild(name);
  return child ? child->Ref() : engine::NodeRef();
}

}  // namespace

void PlayerTruckScript::OnFirstFrame() {
  engine::Node& self = GetNode();
  // The lookups spell out Truck_0, but only their last names are used, under this node, so each
  // skin finds its own parts.
  _truck = ChildRef(self, kTruckBody.Name());
  _truckWheel_0 = ChildRef(self, kTruckWheel0.Name());
  _truckWheel_1 = ChildRef(self, kTruckWheel1.Name());
  _truckSpeedY = 0.004f;
  _truckScaleSpeedY = 0.002f;
  _minTruckPosY = -3.75f;
  _maxTruckPosY = -3.7f;
  _wheelZ = 5.0f;
  _bIsDown = true;
  _truckRotationZ = 0.0f;
  _truckRotationSpeedZ = 0.05f;
  _bIsLeft = false;
  _minRotationZ = -0.6f;
  _maxRotationZ = 0.6f;
  _truckScale = 0.422f;
  _wheelRotationZ = 0.0f;
  _bIsOneSave = false;
}

// Each direction fixes its turning height once, from the height before its first step. Going down
// from -3.72 sets the limit to -3.77, and steps of 0.004 pass it after 13 frames, at about -3.772.
// The way up is then measured from there, and takes as many steps, so height and scale return
// together.
void PlayerTruckScript::Bob(engine::Node& body) {
  engine::Vec2 at = body.WorldPosition();
  engine::Vec2 scale = body.LocalScale();
  if (_bIsDown) {
    if (!_bIsOneSave) {
      _minTruckPosY = at.y - kBobReach;
      _bIsOneSave = true;
    }
    at.y -= _truckSpeedY;
    scale.y -= _truckScaleSpeedY;
    if (at.y <= _minTruckPosY) {
      _bIsDown = false;
      // Clearing the flag makes the next frame fix the limit for the opposite direction.
      _bIsOneSave = false;
    }
  } else {
    if (!_bIsOneSave) {
      _maxTruckPosY = at.y + kBobReach;
      _bIsOneSave = true;
    }
    at.y += _truckSpeedY;
    scale.y += _truckScaleSpeedY;
    if (at.y >= _maxTruckPosY) {
      _bIsDown = true;
      _bIsOneSave = false;
    }
  }
  body.SetWorldPosition(at);
  body.SetLocalScale(scale);
}

// The first swing from 0 to 0.6 takes about 12 frames at 0.05 each; later swings cross the full
// range in about 24.
void PlayerTruckScript::Tilt(engine::Node& body) {
  if (_bIsLeft) {
    _truckRotationZ -= _truckRotationSpeedZ;
    if (_truckRotationZ <= _minRotationZ) _bIsLeft = false;
  } else {
    _truckRotationZ += _truckRotationSpeedZ;
    if (_truckRotationZ >= _maxRotationZ) _bIsLeft = true;
  }
  body.SetLocalRotation(_truckRotationZ);
}

void PlayerTruckScript::Wheels() {
  _wheelRotationZ -= _wheelZ;
  if (engine::Node* wheel = _truckWheel_0.Get()) wheel->SetLocalRotation(_wheelRotationZ);
  if (engine::Node* wheel = _truckWheel_1.Get()) wheel->SetLocalRotation(_wheelRotationZ);
  // The reset follows the drawing of -360, which looks the same as 0, so no jump shows; a turn
  // takes 72 frames.
  if (_wheelRotationZ <= -360.0f) _wheelRotationZ = 0.0f;
}

void PlayerTruckScript::OnFrame() {
  if (engine::Node* body = _truck.Get()) {
    Bob(*body);
    Tilt(*body);
  }
  Wheels();
}

}  // namespace game
