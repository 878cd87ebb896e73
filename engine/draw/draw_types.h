#pragma once
// Registers the world drawing components (Camera, SpriteRenderer, ParticleBurst, LineRenderer)
// and their scene file fields. Call once at start, next to the other engine types.
namespace engine {

class TypeRegistry;

void RegisterDrawTypes(TypeRegistry& registry);

}  // namespace engine
