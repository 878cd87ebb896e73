#pragma once
// A physical body on a node: the node follows it while it is dynamic, and moving the node by
// code (SetWorldPosition, SetWorldRotation) teleports it. Its shape comes from the colliders on
// its node and on child nodes without a body of their own.
//
// Scene file fields: "bodyType" ("dynamic" | "static" | "kinematic"), "gravityScale" (1),
// "freezeRotation" (false), "mass" (0: from the colliders' density), "linearDamping" (0),
// "angularDamping" (0). The Box2D body is made when the component is enabled on an active node
// and freed when it is disabled (its velocity is kept for the next enable), so parked bodies
// cost a step nothing; colliders left on an active node by a disabled body find another home.
// Cost: the setters are a call into Box2D; a frame costs nothing outside the physics step.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class TypeRegistry;

enum class BodyType { Dynamic, Static, Kinematic };

class RigidBody2D : public Component {
 public:
  RigidBody2D() = default;
  ~RigidBody2D() override;

  [[nodiscard]] BodyType GetBodyType() const;
  void SetBodyType(BodyType type);

  [[nodiscard]] float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  [[nodiscard]] bool FreezeRotation() const { return freezeRotation_; }
  // The mass in use: the live body's, or the "mass" field while there is no body.
  [[nodiscard]] float Mass() const;
  [[nodiscard]] float LinearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  [[nodiscard]] float AngularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);

  // World units per second; zero while there is no body.
  [[nodiscard]] Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  void SetAngularVelocity(float degreesPerSecond);

  // True while the body takes part in the simulation (it exists and is switched on).
  [[nodiscard]] bool Simulated() const;
  // True while Box2D keeps the body awake (it has moved recently).
  [[nodiscard]] bool Awake() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- engine internals: used by PhysicsWorld and Collider2D ---------------------------------
  // Makes the Box2D body now if the component is live and a PhysicsWorld is installed.
  void EnsureBody();
  [[nodiscard]] b2Body* Body() const { return body_; }
  // Applies the "mass" override again after the colliders changed.
  void RefreshMass();
  // Node moved by code since the last sync: teleport the body there.
  void PushTransformIfMoved();
  // After a step: write the body's position and angle into the node if it moved.
  void PullTransform();
  // The PhysicsWorld is going away and frees the body itself.
  void ForgetPhysics();

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  void Release();

  std::string bodyType_ = "dynamic";
  float gravityScale_ = 1.0f;
  bool freezeRotation_ = false;
  float mass_ = 0.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.0f;
  bool simulated_ = true;

  // How the body was moving when it was last disabled; given back to the next body made.
  struct ParkedMotion {
    Vec2 velocity;
    float angularVelocity = 0.0f;  // radians per second
    bool awake = true;
  };
  std::optional<ParkedMotion> parked_;

  PhysicsWorld* physics_ = nullptr;
  b2Body* body_ = nullptr;
  std::uint64_t syncedVersion_ = 0;  // node transform version the body was last matched to
  float writtenX_ = 0.0f, writtenY_ = 0.0f, writtenAngle_ = 0.0f;
};

}  // namespace engine
