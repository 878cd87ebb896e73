#pragma once
// A picture uploaded to the renderer. The caches own these and hand out references; drawing
// one is a single SDL copy, holding a reference costs nothing. Move-only: the SDL texture is
// destroyed with its owner, so it must go before the renderer that made it.
#include <cstdint>

#include "engine/render/screen_geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture {
 public:
  enum class Filter { Smooth, Pixelated };

  Texture() = default;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  Texture(Texture&& other) noexcept;
  Texture& operator=(Texture&& other) noexcept;

  // Uploads a copy of `surface` (still the caller's). On failure the result is empty and the
  // SDL error is logged. Cost: one pixel upload.
  [[nodiscard]] static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                                           Filter filter = Filter::Smooth);
  // A blank texture the renderer can draw into (no blending when copied out). Empty, with the
  // SDL error logged, when the renderer cannot draw into textures.
  [[nodiscard]] static Texture CreateDrawable(SDL_Renderer* renderer, PixelSize size);

  [[nodiscard]] bool Empty() const { return sdl_ == nullptr; }
  [[nodiscard]] int Width() const { return size_.width; }
  [[nodiscard]] int Height() const { return size_.height; }
  [[nodiscard]] PixelSize Size() const { return size_; }
  // For the render target only.
  [[nodiscard]] SDL_Texture* Sdl() const { return sdl_; }
  // A number no other upload of the run shares, so a frame that names the same texture and
  // serial as the last one shows the same pixels even if SDL reused the texture's address.
  [[nodiscard]] std::uint64_t Serial() const { return serial_; }

  // Called with each SDL texture just before it is destroyed (one watcher: the window's render
  // target, which may still hold unissued calls that name it). nullptr stops.
  using DestroyWatcher = void (*)(void* owner, SDL_Texture* texture);
  static void WatchDestruction(DestroyWatcher watcher, void* owner);

  // Destroys the SDL texture now; the object stays usable and empty.
  void Reset();

  // The frame a drawer last showed it on (see TextureCache::Trim). Free.
  void MarkUsed(std::uint64_t frame) const { usedOn_ = frame; }
  [[nodiscard]] std::uint64_t UsedOn() const { return usedOn_; }

 private:
  SDL_Texture* sdl_ = nullptr;
  PixelSize size_;
  std::uint64_t serial_ = 0;
  mutable std::uint64_t usedOn_ = 0;
};

}  // namespace engine
