/*
 * Builds a 4 x 4 opaque white texture on construction and registers for the target's device
 * events. Once the target reports its destruction, target_ is null, which turns Make into a no-op
 * and keeps the destructor from unregistering with a dead object.
 */
#include "engine/draw/solid_texture.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/log.h"

namespace engine {

SolidTexture::SolidTexture(RenderTarget& target) : target_(&target) {
  Make();
  target.AddDeviceListener(this);
}

SolidTexture::~SolidTexture() {
  if (target_ != nullptr) target_->RemoveDeviceListener(this);
}

void SolidTexture::OnTargetDestroyed() {
  texture_.Reset();
  target_ = nullptr;
}

void SolidTexture::Make() {
  if (target_ == nullptr) return;
  // A few pixels rather than one, with nearest sampling, so its edges never blend to nothing.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error(std::string("Cannot make the plain white texture: ") + SDL_GetError());
    // Leaves texture_ as it was.
    return;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 255));
  texture_ = Texture::FromSurface(target_->Sdl(), surface, Texture::Filter::Pixelated);
  SDL_FreeSurface(surface);
}

}  // namespace engine
