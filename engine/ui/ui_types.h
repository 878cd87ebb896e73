#pragma once
// Registers the UI components (Canvas, RectTransform, Image, Text, Button, Scrollbar,
// LogViewer) with their scene file fields and operations. Call once at start.
namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
