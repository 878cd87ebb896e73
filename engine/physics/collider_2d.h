#pragma once
// Shapes that collide. A collider puts its fixture on the RigidBody2D of its own node, or else
// on the nearest parent's (one compound body), or else on a static body of its own that follows
// its node when code moves it. Order on the node does not matter: a collider enabled before the
// body next to it makes that body early.
//
// Scene file fields shared by every shape: "offset" ([x, y] in the node's space), "friction"
// (0.4), "bounciness" (0), "density" (1), "isTrigger" (false: overlaps are reported but nothing
// is pushed). Sizes are multiplied by the node's world scale when the fixture is made; changing
// a size through a setter remakes the fixture, a later scale change of the node does not.
// Cost: setters that change the shape remake one fixture; the rest are a call into Box2D.
#include <array>
#include <cstdint>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class PhysicsWorld;
class RigidBody2D;
class TypeRegistry;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  [[nodiscard]] Vec2 Offset() const { return {offset_[0], offset_[1]}; }
  [[nodiscard]] float Friction() const { return friction_; }
  void SetFriction(float friction);
  [[nodiscard]] float Bounciness() const { return bounciness_; }
  [[nodiscard]] float Density() const { return density_; }
  void SetDensity(float density);
  [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);

  // The body this collider's fixture is on; nullptr when it has a static body of its own or none.
  [[nodiscard]] RigidBody2D* AttachedBody() const { return host_; }
  // True while the collider has a shape in the simulation.
  [[nodiscard]] bool InSimulation() const { return fixture_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- engine internals: used by PhysicsWorld and RigidBody2D --------------------------------
  // Where the shape goes on its body, in the body's frame (world units, radians).
  struct Placement {
    Vec2 center;
    float angle = 0.0f;
    Vec2 scale{1.0f, 1.0f};  // absolute world scale of the node
  };
  // Finds the body to sit on and makes the fixture (no-op while it already has one).
  void Attach();
  // Frees the fixture and the collider's own body, if any.
  void Detach();
  // The host body is being freed together with this fixture.
  void LoseFixture();
  // The body Attach would choose now (nullptr: a static body of its own).
  [[nodiscard]] RigidBody2D* FindHost() const;
  // Teleports the collider's own static body when its node was moved by code.
  void PushTransformIfMoved();
  void ForgetPhysics();
  [[nodiscard]] std::uint64_t AttachSerial() const { return attachSerial_; }

 protected:
  Collider2D() = default;
  // Creates this shape's fixture on `body` from `def` (material already filled in).
  virtual b2Fixture* MakeFixture(b2Body& body, b2FixtureDef& def, const Placement& at) const = 0;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);

  std::array<float, 2> offset_{0.0f, 0.0f};
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;
  float density_ = 1.0f;
  bool isTrigger_ = false;

  PhysicsWorld* physics_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  RigidBody2D* host_ = nullptr;
  b2Body* ownBody_ = nullptr;        // static body when no RigidBody2D is above
  std::uint64_t syncedVersion_ = 0;  // for ownBody_
  std::uint64_t attachSerial_ = 0;
};

// A circle around the node (plus offset).
class CircleCollider2D final : public Collider2D {
 public:
  [[nodiscard]] float Radius() const { return radius_; }

 protected:
  b2Fixture* MakeFixture(b2Body& body, b2FixtureDef& def, const Placement& at) const override;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  float radius_ = 0.5f;
};

// A box centred on the node (plus offset), turned with it.
class BoxCollider2D final : public Collider2D {
 public:
  [[nodiscard]] Vec2 Size() const { return {size_[0], size_[1]}; }

 protected:
  b2Fixture* MakeFixture(b2Body& body, b2FixtureDef& def, const Placement& at) const override;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  std::array<float, 2> size_{1.0f, 1.0f};
};

}  // namespace engine
