#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

// Box2D keeps a fixture's user data as an integer; ours is always the collider's address.
Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);  // NOLINT(performance-no-int-to-ptr)
}

// Collects the colliders on active nodes whose shape holds the point.
class PointQuery final : public b2QueryCallback {
 public:
  explicit PointQuery(b2Vec2 point) : point_(point) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (c && c->GetNode().ActiveInHierarchy() && fixture->TestPoint(point_)) hits.push_back(c);
    return true;
  }
  std::vector<Collider2D*> hits;

 private:
  b2Vec2 point_;
};

// Topmost first: higher layer, then the later attached.
bool Above(const Collider2D* a, const Collider2D* b) {
  if (a->GetNode().layer != b->GetNode().layer) return a->GetNode().layer > b->GetNode().layer;
  return a->AttachSerial() > b->AttachSerial();
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world, Vec2 gravity)
    : world_(world), b2_(std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y))) {}

PhysicsWorld::~PhysicsWorld() {
  // The World may already be gone, so it is not touched here. Components still alive keep
  // nothing of ours; the b2World frees their bodies and fixtures.
  for (Collider2D* c : colliders_) c->ForgetPhysics();
  for (RigidBody2D* b : bodies_) b->ForgetPhysics();
  colliders_.clear();
  bodies_.clear();
}

void PhysicsWorld::Uninstall() {
  if (world_.GetServices().physics == this) world_.GetServices().physics = nullptr;
  world_.RemoveSystem(this);
}

void PhysicsWorld::PhysicsStep(float seconds) {
  // Colliders whose body went away find a new one; lone colliders follow code moves.
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    if (!c->InSimulation()) {
      c->Attach();
    } else {
      c->PushTransformIfMoved();
    }
  }
  for (RigidBody2D* b : bodies_) b->PushTransformIfMoved();

  b2_->Step(seconds, kVelocityIterations, kPositionIterations);

  for (RigidBody2D* b : bodies_) b->PullTransform();
}

void PhysicsWorld::SetGravity(Vec2 gravity) { b2_->SetGravity(b2Vec2(gravity.x, gravity.y)); }

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 world) const {
  const b2Vec2 p(world.x, world.y);
  PointQuery query(p);
  b2AABB box;
  const b2Vec2 pad(0.001f, 0.001f);
  box.lowerBound = p - pad;
  box.upperBound = p + pad;
  b2_->QueryAABB(&query, box);
  std::sort(query.hits.begin(), query.hits.end(), Above);
  return std::move(query.hits);
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 world) const {
  const std::vector<Collider2D*> hits = OverlapPointAll(world);
  return hits.empty() ? nullptr : hits.front();
}

std::size_t PhysicsWorld::BodyCount() const { return static_cast<std::size_t>(b2_->GetBodyCount()); }

void PhysicsWorld::AddBody(RigidBody2D& body) { bodies_.push_back(&body); }
void PhysicsWorld::RemoveBody(RigidBody2D& body) { Erase(bodies_, &body); }
void PhysicsWorld::AddCollider(Collider2D& collider) { colliders_.push_back(&collider); }
void PhysicsWorld::RemoveCollider(Collider2D& collider) { Erase(colliders_, &collider); }

void PhysicsWorld::BodyAppeared(RigidBody2D& body) {
  // Only the body's own subtree can hold colliders that would rather sit on it.
  std::vector<Node*> stack{&body.GetNode()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (const auto& comp : n->Components()) {
      auto* c = ComponentCast<Collider2D>(comp.get());
      if (c && c->InSimulation() && c->FindHost() != c->AttachedBody()) {
        c->Detach();
        c->Attach();
      }
    }
    // A child with a body of its own keeps its colliders.
    for (const auto& child : n->Children()) {
      const RigidBody2D* own = child->GetComponent<RigidBody2D>();
      if (!own || !own->IsActiveAndEnabled()) stack.push_back(child.get());
    }
  }
}

void PhysicsWorld::BodyGoing(RigidBody2D& body) {
  for (Collider2D* c : colliders_)
    if (c->AttachedBody() == &body) c->LoseFixture();
}

}  // namespace engine
