/*
 * Gives each enabled collider one Box2D fixture and keeps it in place. Enabling registers the
 * collider with the PhysicsWorld, then Attach picks a body, works out the shape's place in that
 * body's frame and leaves the concrete class to build the fixture in MakeFixture. The stored
 * pointers tell the state: ownBody_ means a private static body, host_ a shared one, and a null
 * fixture_ means nothing is in the simulation. PhysicsStep calls Attach again for registered
 * colliders without a fixture, so losing a host body is a passing state.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = b2_pi / 180.0f;
// Box2D cannot work with shapes thinner than its contact slop.
constexpr float kMinExtent = b2_linearSlop;

// Contacts mix their materials when made; a material change has to reach the live ones.
template <class F>
void ForEachContact(b2Fixture* fixture, F&& call) {
  for (b2ContactEdge* e = fixture->GetBody()->GetContactList(); e; e = e->next)
    if (e->contact->GetFixtureA() == fixture || e->contact->GetFixtureB() == fixture) call(*e->contact);
}

}  // namespace

Collider2D::~Collider2D() {
  Detach();
  // physics_ is already null after OnDisable or ForgetPhysics. If neither ran, the PhysicsWorld's
  // list would keep a pointer to a dead collider without this.
  if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  if (!fixture_) return;
  fixture_->SetFriction(friction);
  ForEachContact(fixture_, [](b2Contact& contact) { contact.ResetFriction(); });
}

void Collider2D::SetDensity(float density) {
  density_ = density;
  if (!fixture_) return;
  fixture_->SetDensity(density);
  // Box2D does not update the body's mass on a density change. The reset sums all fixtures again
  // and wipes any mass override, so RefreshMass has to come after it.
  fixture_->GetBody()->ResetMassData();
  if (host_) host_->RefreshMass();
}

void Collider2D::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::OnEnable() {
  PhysicsWorld* physics = GetWorld().GetServices().physics;
  if (!physics) return;
  physics_ = physics;
  physics_->AddCollider(*this);
  Attach();
}

void Collider2D::OnDisable() {
  if (!physics_) return;
  Detach();
  physics_->RemoveCollider(*this);
  physics_ = nullptr;
}

void Collider2D::OnDestroy() { OnDisable(); }

// Walks from the collider's own node towards the root and takes the first live body. Disabled
// bodies are passed over, so a collider can land on a body further up.
RigidBody2D* Collider2D::FindHost() const {
  for (Node* n = &GetNode(); n; n = n->Parent()) {
    RigidBody2D* body = n->GetComponent<RigidBody2D>();
    if (!body || !body->IsActiveAndEnabled()) continue;
    // The body's own OnEnable may not have run yet; making it here keeps the result independent of
    // component order.
    body->EnsureBody();
    if (body->Body()) return body;
  }
  return nullptr;
}

void Collider2D::Attach() {
  if (!physics_ || fixture_ || !IsActiveAndEnabled()) return;
  Node& node = GetNode();
  RigidBody2D* host = FindHost();
  b2Body* body = nullptr;
  Node* frame = &node;
  if (host) {
    body = host->Body();
    frame = &host->GetNode();
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    const Vec2 p = node.WorldPosition();
    def.position.Set(p.x, p.y);
    def.angle = node.WorldRotation() * kRadiansPerDegree;
    ownBody_ = physics_->Box2D().CreateBody(&def);
    // Marks the new body as matched to the node, so PushTransformIfMoved stays idle until the node
    // really moves.
    syncedVersion_ = node.TransformVersion();
    body = ownBody_;
  }

  // The shape's centre and turn in the frame of the body's node, in world units.
  const Vec2 centreWorld = node.WorldPosition() + node.WorldMatrix().ApplyVector(Offset());
  const Vec2 rel = centreWorld - frame->WorldPosition();
  const float frameAngle = frame->WorldRotation() * kRadiansPerDegree;
  const float c = std::cos(frameAngle), s = std::sin(frameAngle);
  Placement at;
  // Turns the world offset back by the frame's angle. With the host at 90 degrees and rel (0, 2),
  // c is 0 and s is 1, which gives (2, 0).
  at.center = {c * rel.x + s * rel.y, -s * rel.x + c * rel.y};
  at.angle = (node.WorldRotation() - frame->WorldRotation()) * kRadiansPerDegree;
  const Vec2 scale = node.WorldScale();
  // A mirrored node has a negative scale; the sign is dropped because it must not make an extent
  // negative.
  at.scale = {std::fabs(scale.x), std::fabs(scale.y)};

  b2FixtureDef def;
  def.friction = friction_;
  def.restitution = bounciness_;
  def.density = density_;
  def.isSensor = isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  host_ = host;
  fixture_ = MakeFixture(*body, def, at);
  // A new serial on every attach ranks this collider above earlier ones on the same layer in point
  // queries.
  attachSerial_ = physics_->NextAttachSerial();
  if (host_) {
    // Adding a fixture with density makes Box2D recompute the body's mass, which would drop the
    // host's mass override.
    host_->RefreshMass();
    body->SetAwake(true);
  }
}

void Collider2D::Detach() {
  if (!physics_) return;
  if (ownBody_) {
    physics_->Box2D().DestroyBody(ownBody_);  // takes the fixture with it
  } else if (fixture_ && host_ && host_->Body()) {
    b2Body* body = host_->Body();
    body->DestroyFixture(fixture_);
    host_->RefreshMass();
    body->SetAwake(true);
  }
  ownBody_ = nullptr;
  fixture_ = nullptr;
  host_ = nullptr;
}

// Only clears pointers, since destroying the host body frees the fixture. physics_ stays set, so
// the next PhysicsStep attaches the collider again.
void Collider2D::LoseFixture() {
  fixture_ = nullptr;
  host_ = nullptr;
}

void Collider2D::PushTransformIfMoved() {
  if (!ownBody_) return;
  Node& node = GetNode();
  if (node.TransformVersion() == syncedVersion_) return;
  const Vec2 p = node.WorldPosition();
  ownBody_->SetTransform(b2Vec2(p.x, p.y), node.WorldRotation() * kRadiansPerDegree);
  // SetTransform wakes nobody, so bodies touching the old place would sleep on in mid-air.
  for (b2ContactEdge* e = ownBody_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  syncedVersion_ = node.TransformVersion();
}

// Makes no Box2D calls because the b2World frees its own objects. With physics_ null, a later
// Detach or OnDisable returns at once.
void Collider2D::ForgetPhysics() {
  physics_ = nullptr;
  fixture_ = nullptr;
  host_ = nullptr;
  ownBody_ = nullptr;
}

// --- shapes --------------------------------------------------------------------------------

b2Fixture* CircleCollider2D::MakeFixture(b2Body& body, b2FixtureDef& def, const Placement& at) const {
  b2CircleShape shape;
  shape.m_p.Set(at.center.x, at.center.y);
  // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, 3) becomes 1.5.
  // CreateFixture copies the shape, so a local one is enough.
  shape.m_radius = std::max(radius_ * std::max(at.scale.x, at.scale.y), kMinExtent);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

b2Fixture* BoxCollider2D::MakeFixture(b2Body& body, b2FixtureDef& def, const Placement& at) const {
  b2PolygonShape shape;
  // SetAsBox wants half extents: a width of 2 at scale 3 gives 3. A zero size or scale ends at
  // kMinExtent.
  const float hx = std::max(0.5f * std::fabs(size_[0]) * at.scale.x, kMinExtent);
  const float hy = std::max(0.5f * std::fabs(size_[1]) * at.scale.y, kMinExtent);
  shape.SetAsBox(hx, hy, b2Vec2(at.center.x, at.center.y), at.angle);
  def.shape = &shape;
  return body.CreateFixture(&def);
}

}  // namespace engine
