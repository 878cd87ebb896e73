/*
 * Binds the names used in scene files to the members of the camera and the three world drawables.
 * Each Register call returns a builder, and chained Field calls pair a name with a member pointer.
 * The drawables first pass through a shared step that adds their sorting fields. A member can be
 * renamed freely, but the quoted names are part of the scene format.
 */
#include "engine/draw/draw_types.h"

#include "engine/draw/camera.h"
#include "engine/draw/json_values.h"
#include "engine/draw/line_renderer.h"
#include "engine/draw/particle_burst.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/scene/type_registry.h"

namespace engine {

void RegisterDrawTypes(TypeRegistry& registry) {
  // Camera's fields are private; its friend declaration for this function is what allows their
  // addresses to be taken here.
  registry.Register<Camera>("Camera")
      .Field("orthographicSize", &Camera::orthographicSize_)
      .Field("viewport", &Camera::viewport_)
      .Field("background", &Camera::background_)
      .Field("depth", &Camera::depth_)
      .Field("fitAspect", &Camera::fitAspect_);

  // The fields every world drawable shares, seen through the concrete type.
  auto layered = []<class T>(TypeBuilder<T> builder) {
    // The address of an inherited member has the base's type, so the cast turns it into a member
    // of T, the class the builder describes.
    builder.Field("sortingLayer", static_cast<std::string T::*>(&WorldDrawable::sortingLayer_))
        .Field("orderInLayer", static_cast<int T::*>(&WorldDrawable::orderInLayer_));
    // Handed back so the caller can go on chaining the type's own fields.
    return builder;
  };
  layered(registry.Register<SpriteRenderer>("SpriteRenderer"))
      .Field("image", &SpriteRenderer::image_)
      .Field("size", &SpriteRenderer::size_)
      .Field("color", &SpriteRenderer::color_)
      .Field("flipX", &SpriteRenderer::flipX_)
      .Field("flipY", &SpriteRenderer::flipY_)
      .Field("pivot", &SpriteRenderer::pivot_);
  layered(registry.Register<ParticleBurst>("ParticleBurst"))
      .Field("count", &ParticleBurst::count_, FieldBounds<int>{0, 10000})
      .Field("lifetime", &ParticleBurst::lifetime_)
      .Field("speed", &ParticleBurst::speed_)
      .Field("gravity", &ParticleBurst::gravity_)
      .Field("startSize", &ParticleBurst::startSize_)
      .Field("endSize", &ParticleBurst::endSize_)
      .Field("color", &ParticleBurst::color_)
      .Field("endColor", &ParticleBurst::endColor_)
      .Field("image", &ParticleBurst::image_)
      .Field("playOnEnable", &ParticleBurst::playOnEnable_)
      .Field("unscaledTime", &ParticleBurst::unscaledTime_)
      .Operation("Play", &ParticleBurst::Play);
  layered(registry.Register<LineRenderer>("LineRenderer"))
      .Field("points", &LineRenderer::points_)
      .Field("width", &LineRenderer::width_)
      .Field("color", &LineRenderer::color_)
      .Field("loop", &LineRenderer::loop_);
}

}  // namespace engine
