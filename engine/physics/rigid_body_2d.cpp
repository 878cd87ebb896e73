/*
 * Owns one Box2D body while the component is enabled and matches it with the node in both
 * directions. EnsureBody makes the body, from OnEnable or earlier when a collider looks for a
 * host, and Release frees it. Around each Box2D step, PushTransformIfMoved carries node moves in
 * and PullTransform carries results out. Both record the node's version and the last written pose,
 * which keeps the body's own writes from being taken for moves made by code.
 */
#include "engine/physics/rigid_body_2d.h"

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

constexpr float kDegreesPerRadian = 180.0f / b2_pi;

// Dynamic leaves the switch and shares the final return, so a value outside the enum is treated as
// dynamic too.
b2BodyType ToBox2D(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

const char* NameOf(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return "static";
    case BodyType::Kinematic:
      return "kinematic";
    case BodyType::Dynamic:
      break;
  }
  return "dynamic";
}

}  // namespace

RigidBody2D::~RigidBody2D() { Release(); }

BodyType RigidBody2D::GetBodyType() const {
  if (bodyType_ == "static") return BodyType::Static;
  if (bodyType_ == "kinematic") return BodyType::Kinematic;
  return BodyType::Dynamic;
}

void RigidBody2D::SetBodyType(BodyType type) {
  bodyType_ = NameOf(type);
  if (!body_) return;
  body_->SetType(ToBox2D(type));
  // Changing the type makes Box2D recompute mass from the fixtures, so the override must be
  // applied again.
  RefreshMass();
}

void RigidBody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body is not integrated and would ignore the new gravity until something else woke
    // it.
    body_->SetAwake(true);
  }
}

float RigidBody2D::Mass() const { return body_ ? body_->GetMass() : mass_; }

void RigidBody2D::SetLinearDamping(float damping) {
  linearDamping_ = damping;
  if (body_) body_->SetLinearDamping(damping);
}

void RigidBody2D::SetAngularDamping(float damping) {
  angularDamping_ = damping;
  if (body_) body_->SetAngularDamping(damping);
}

Vec2 RigidBody2D::Velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vec2 velocity) {
  // Without a body the velocity is dropped, not saved for the next body.
  if (body_) body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  // Dividing by degrees per radian gives radians: 180 degrees per second becomes pi.
  if (body_) body_->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

bool RigidBody2D::Simulated() const { return body_ && body_->IsEnabled(); }

bool RigidBody2D::Awake() const { return body_ && body_->IsAwake(); }

void RigidBody2D::OnEnable() {
  EnsureBody();
  if (!body_) return;
  body_->SetEnabled(simulated_);
  // Needed even when a collider made the body early, because other colliders below may still sit
  // on a higher body or on static bodies of their own.
  if (physics_) physics_->BodyAppeared(*this);
}

void RigidBody2D::OnDisable() {
  // A parked body leaves Box2D altogether: a disabled b2Body is still walked by every step,
  // and parked stack pieces pile up by the thousand in a long run. Its motion is kept for
  // when it comes back.
  if (!body_) return;
  // The motion has to be read before Release destroys the body.
  const b2Vec2 v = body_->GetLinearVelocity();
  parked_ = ParkedMotion{{v.x, v.y}, body_->GetAngularVelocity(), body_->IsAwake()};
  Release();
}

void RigidBody2D::OnDestroy() { Release(); }

void RigidBody2D::EnsureBody() {
  // Repeated calls do nothing, which lets FindHost call this on every search.
  if (body_ || !IsActiveAndEnabled()) return;
  PhysicsWorld* physics = GetWorld().GetServices().physics;
  if (!physics) return;
  if (bodyType_ != "dynamic" && bodyType_ != "static" && bodyType_ != "kinematic")
    Log::Warning("RigidBody2D on " + GetNode().Path() + ": unknown bodyType \"" + bodyType_ + "\", using dynamic");

  Node& node = GetNode();
  const Vec2 p = node.WorldPosition();
  b2BodyDef def;
  def.type = ToBox2D(GetBodyType());
  def.position.Set(p.x, p.y);
  def.angle = node.WorldRotation() / kDegreesPerRadian;
  def.gravityScale = gravityScale_;
  def.fixedRotation = freezeRotation_;
  def.linearDamping = linearDamping_;
  def.angularDamping = angularDamping_;
  def.enabled = simulated_;
  if (parked_) {
    def.linearVelocity.Set(parked_->velocity.x, parked_->velocity.y);
    def.angularVelocity = parked_->angularVelocity;
    def.awake = parked_->awake;
    // Parked motion is used once, so a body made later cannot start with an outdated velocity.
    parked_.reset();
  }
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  physics_ = physics;
  body_ = physics->Box2D().CreateBody(&def);
  // The new body already matches the node, so the first push and pull find nothing to do unless
  // one of them moves.
  syncedVersion_ = node.TransformVersion();
  writtenX_ = def.position.x;
  writtenY_ = def.position.y;
  writtenAngle_ = def.angle;
  physics->AddBody(*this);
}

void RigidBody2D::RefreshMass() {
  // Zero or less means no override and leaves the mass from the colliders' density. Only dynamic
  // bodies carry mass in Box2D.
  if (!body_ || mass_ <= 0.0f || body_->GetType() != b2_dynamicBody) return;
  b2MassData data;
  body_->GetMassData(&data);
  // Keep the shape's spread of mass, only rescale it.
  if (data.mass > 0.0f) data.I *= mass_ / data.mass;
  // Set after the ratio was taken from the old mass. Shapes giving mass 2 and inertia 3 with mass_
  // 10 have a ratio of 5, so inertia becomes 15.
  data.mass = mass_;
  body_->SetMassData(&data);
}

void RigidBody2D::PushTransformIfMoved() {
  Node& node = GetNode();
  if (!body_ || node.TransformVersion() == syncedVersion_) return;
  const Vec2 p = node.WorldPosition();
  const float angle = node.WorldRotation() / kDegreesPerRadian;
  body_->SetTransform(b2Vec2(p.x, p.y), angle);
  writtenX_ = p.x;
  writtenY_ = p.y;
  writtenAngle_ = angle;
  syncedVersion_ = node.TransformVersion();
  if (body_->GetType() == b2_dynamicBody) {
    body_->SetAwake(true);
  } else {
    // Moving a static or kinematic body does not wake what rests on it by itself.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  }
}

void RigidBody2D::PullTransform() {
  if (!body_ || body_->GetType() == b2_staticBody || !body_->IsEnabled()) return;
  const b2Vec2 p = body_->GetPosition();
  const float angle = body_->GetAngle();
  // Exact comparison is intended: a body that did not move returns the same floats, and its node
  // is left untouched.
  if (p.x == writtenX_ && p.y == writtenY_ && angle == writtenAngle_) return;
  Node& node = GetNode();
  if (p.x != writtenX_ || p.y != writtenY_) node.SetWorldPosition({p.x, p.y});
  // Written apart from the position, so a body that only slides does not push its node's rotation
  // through a radian to degree conversion.
  if (angle != writtenAngle_) node.SetWorldRotation(angle * kDegreesPerRadian);
  writtenX_ = p.x;
  writtenY_ = p.y;
  writtenAngle_ = angle;
  // Must follow the node writes; otherwise the next push would see a newer version and teleport
  // the body to where it already is.
  syncedVersion_ = node.TransformVersion();
}

// Clearing both pointers turns a later Release, such as the destructor's, into a no-op.
void RigidBody2D::ForgetPhysics() {
  physics_ = nullptr;
  body_ = nullptr;
}

void RigidBody2D::Release() {
  if (!physics_ || !body_) return;
  // Must come before DestroyBody, which frees the fixtures that colliders still point to. They are
  // found by their host pointer and drop it here.
  physics_->BodyGoing(*this);
  physics_->RemoveBody(*this);
  physics_->Box2D().DestroyBody(body_);
  // OnDestroy and the destructor can both get here; the null pointers stop a second free.
  body_ = nullptr;
  physics_ = nullptr;
}

}  // namespace engine
