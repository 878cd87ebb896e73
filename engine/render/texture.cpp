/*
 * Owns one SDL texture per object, from upload to destruction. The two factories give each
 * successful upload its size and a fresh serial, or return an empty object when SDL refuses.
 * Destruction and move assignment both go through Reset, which tells the one registered watcher
 * before the SDL texture is gone. The serial counter and the watcher are shared by all textures
 * and have no lock.
 */
#include "engine/render/texture.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {
// Raised before use, so the first upload gets 1 and 0 is left to mean an empty texture.
std::uint64_t g_nextSerial = 0;
Texture::DestroyWatcher g_watcher = nullptr;
void* g_watcherOwner = nullptr;
}  // namespace

void Texture::WatchDestruction(DestroyWatcher watcher, void* owner) {
  g_watcher = watcher;
  g_watcherOwner = owner;
}

Texture::~Texture() { Reset(); }

Texture::Texture(Texture&& other) noexcept
    : sdl_(std::exchange(other.sdl_, nullptr)),
      size_(std::exchange(other.size_, {})),
      serial_(std::exchange(other.serial_, 0)) {}

// `usedOn_` is not moved: the target keeps its own mark, so a texture refilled in place still
// counts as shown when it last was.
Texture& Texture::operator=(Texture&& other) noexcept {
  if (this != &other) {
    Reset();
    sdl_ = std::exchange(other.sdl_, nullptr);
    size_ = std::exchange(other.size_, {});
    serial_ = std::exchange(other.serial_, 0);
  }
  return *this;
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface, Filter filter) {
  Texture texture;
  if (renderer == nullptr || surface == nullptr) return texture;
  texture.sdl_ = SDL_CreateTextureFromSurface(renderer, surface);
  if (texture.sdl_ == nullptr) {
    Log::Error(std::string("Cannot upload a texture: ") + SDL_GetError());
    return texture;
  }
  texture.size_ = {surface->w, surface->h};
  texture.serial_ = ++g_nextSerial;
  SDL_SetTextureBlendMode(texture.sdl_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.sdl_, filter == Filter::Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture;
}

Texture Texture::CreateDrawable(SDL_Renderer* renderer, PixelSize size) {
  Texture texture;
  if (renderer == nullptr || size.width <= 0 || size.height <= 0) return texture;
  texture.sdl_ =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
  if (texture.sdl_ == nullptr) {
    Log::Error(std::string("Cannot make a drawable texture: ") + SDL_GetError());
    return texture;
  }
  texture.size_ = size;
  texture.serial_ = ++g_nextSerial;
  SDL_SetTextureBlendMode(texture.sdl_, SDL_BLENDMODE_NONE);
  return texture;
}

void Texture::Reset() {
  if (sdl_ != nullptr) {
    // Must come before the destroy call, while the pointer still names a live texture.
    if (g_watcher != nullptr) g_watcher(g_watcherOwner, sdl_);
    SDL_DestroyTexture(sdl_);
  }
  sdl_ = nullptr;
  size_ = {};
  serial_ = 0;
}

}  // namespace engine
