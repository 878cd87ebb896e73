#pragma once
// Registers the physics components (RigidBody2D, CircleCollider2D, BoxCollider2D) and their
// scene file fields. Call once at start, next to the other engine types.

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
