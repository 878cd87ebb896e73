#pragma once
// Registers every component type the engine itself provides (sprites, cameras, canvases and
// their parts, physics bodies and colliders, audio sources, the log viewer).
namespace engine {

class TypeRegistry;
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
