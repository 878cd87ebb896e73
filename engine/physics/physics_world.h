#pragma once
// The 2D physics simulation of a World, on Box2D. Steps once per fixed step (after OnFixedStep),
// keeps bodies and nodes in step both ways and answers point queries for the pointer.
//
// Built for one World and installed by whoever builds both:
//   engine::PhysicsWorld physics(world);
//   world.GetServices().physics = &physics;
//   world.AddSystem(&physics);
// The two may be destroyed in either order. The destructor never touches the World: it lets go
// of every RigidBody2D and collider still alive (they then do nothing, and the World's teardown
// frees them safely), while components destroyed first remove their Box2D objects as they go.
// A World that keeps running frames after its PhysicsWorld is gone must be told first, with
// Uninstall().
//
// Cost of a step: one Box2D step plus one pass over the live bodies and colliders to push moved
// nodes in and write moving bodies back.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/world.h"

class b2World;

namespace engine {

class Collider2D;
class RigidBody2D;

class PhysicsWorld final : public WorldSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(World& world, Vec2 gravity = {0.0f, -9.81f});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Takes this out of the World's services and systems (the World must still be alive).
  void Uninstall();

  // Pushes nodes moved by code into their bodies, steps Box2D, writes moving bodies back.
  void PhysicsStep(float seconds) override;

  void SetGravity(Vec2 gravity);

  // The collider under a world point on an active node, or nullptr. When several overlap, the
  // one on the highest node layer wins, then the most recently attached. Cost: a broad-phase
  // query of a point-sized box plus an exact test per candidate.
  [[nodiscard]] Collider2D* OverlapPoint(Vec2 world) const;
  // Every collider under the point, in the order OverlapPoint ranks them (topmost first).
  [[nodiscard]] std::vector<Collider2D*> OverlapPointAll(Vec2 world) const;

  // Box2D bodies alive now (rigid bodies plus the static bodies of lone colliders).
  [[nodiscard]] std::size_t BodyCount() const;

  // --- engine internals: used by RigidBody2D and Collider2D ---------------------------------
  [[nodiscard]] b2World& Box2D() { return *b2_; }
  void AddBody(RigidBody2D& body);
  void RemoveBody(RigidBody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider);
  // A body came into being or was enabled: colliders below it that sit on another body move to it.
  void BodyAppeared(RigidBody2D& body);
  // A body is about to be freed: its colliders lose their fixtures and find a new home next step.
  void BodyGoing(RigidBody2D& body);
  [[nodiscard]] std::uint64_t NextAttachSerial() { return ++attachSerial_; }

 private:
  World& world_;
  std::unique_ptr<b2World> b2_;
  std::vector<RigidBody2D*> bodies_;  // in the order they were made, so runs repeat exactly
  std::vector<Collider2D*> colliders_;
  std::uint64_t attachSerial_ = 0;
};

}  // namespace engine
