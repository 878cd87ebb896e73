/*
 * Binds scene file field names to the private members of the physics components. The members are
 * bound directly, so values stored this way skip the setters and take effect when a body or
 * fixture is next made from them.
 */
#include "engine/physics/physics_types.h"

#include <array>

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<RigidBody2D>("RigidBody2D")
      .Field("bodyType", &RigidBody2D::bodyType_)
      .Field("gravityScale", &RigidBody2D::gravityScale_)
      .Field("freezeRotation", &RigidBody2D::freezeRotation_)
      .Field("mass", &RigidBody2D::mass_)
      .Field("linearDamping", &RigidBody2D::linearDamping_)
      .Field("angularDamping", &RigidBody2D::angularDamping_);

  // The fields every shape shares, seen through the concrete shape type.
  auto shared = []<class T>(TypeBuilder<T> builder) {
    // A pointer to a Collider2D member has the base class in its type; the cast makes it a member
    // pointer of T, the type this builder is for.
    builder.Field("offset", static_cast<std::array<float, 2> T::*>(&Collider2D::offset_))
        .Field("friction", static_cast<float T::*>(&Collider2D::friction_))
        .Field("bounciness", static_cast<float T::*>(&Collider2D::bounciness_))
        .Field("density", static_cast<float T::*>(&Collider2D::density_))
        .Field("isTrigger", static_cast<bool T::*>(&Collider2D::isTrigger_));
    // Handing the builder back lets each shape chain its own size field after the shared ones.
    return builder;
  };
  shared(registry.Register<CircleCollider2D>("CircleCollider2D")).Field("radius", &CircleCollider2D::radius_);
  shared(registry.Register<BoxCollider2D>("BoxCollider2D")).Field("size", &BoxCollider2D::size_);
}

}  // namespace engine
