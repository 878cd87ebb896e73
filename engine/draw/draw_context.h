#pragma once
// What a component needs to draw itself through one camera this frame. Built by Drawing once
// per camera (or overlay canvas); passed by reference, never stored.
#include "engine/draw/screen_mapping.h"

namespace engine {

class RenderTarget;
class TextureCache;
class TextCache;
class Resources;
class Texture;
class Canvas;

struct DrawContext {
  RenderTarget* target = nullptr;
  TextureCache* textures = nullptr;
  TextCache* texts = nullptr;
  Resources* resources = nullptr;
  const Texture* solid = nullptr;  // plain white, for colour quads and lines
  ScreenMapping mapping;
  const Canvas* canvas = nullptr;  // while a canvas draws its graphics
  float canvasScale = 1.0f;        // that canvas's screen pixels per reference unit
};

}  // namespace engine
