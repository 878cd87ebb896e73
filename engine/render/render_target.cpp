#include "engine/render/render_target.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/svg_raster.h"
#include "engine/platform/file_replace.h"

namespace engine {
namespace {

// Rounds to a whole pixel; the clamp keeps absurd values from overflowing int.
int ToPixel(float v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e8f, 1.0e8f))); }

std::string RendererDescription(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return "unknown";
  std::string text = info.name != nullptr ? info.name : "unnamed";
  if ((info.flags & SDL_RENDERER_ACCELERATED) != 0) text += ", accelerated";
  if ((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) text += ", vsync";
  return text;
}

}  // namespace

std::unique_ptr<RenderTarget> RenderTarget::CreateWindow(const std::string& title, int width,
                                                         int height) {
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  target->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (target->window_ == nullptr) {
    throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
  }
  constexpr Uint32 kAttempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC,
                                  SDL_RENDERER_ACCELERATED, SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : kAttempts) {
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, flags);
    if (target->renderer_ != nullptr) break;
  }
  if (target->renderer_ == nullptr) {
    throw std::runtime_error(std::string("Cannot draw in the window: ") + SDL_GetError());
  }
  Log::Info("Renderer: " + RendererDescription(target->renderer_));
  target->useFrameTexture_ = true;
  target->Install();
  return target;
}

std::unique_ptr<RenderTarget> RenderTarget::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::runtime_error("Offscreen frame needs a positive size, got " +
                             std::to_string(width) + "x" + std::to_string(height));
  }
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (target->surface_ != nullptr) target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
  if (target->renderer_ == nullptr) {
    throw std::runtime_error(std::string("Cannot make an offscreen frame: ") + SDL_GetError());
  }
  target->Install();
  return target;
}

RenderTarget::~RenderTarget() {
  const std::vector<DeviceListener*> listeners = std::move(listeners_);
  listeners_.clear();
  for (DeviceListener* listener : listeners) listener->OnTargetDestroyed();
  if (watching_) SDL_DelEventWatch(&RenderTarget::WatchEvents, this);
  frame_.Reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void RenderTarget::Install() {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_AddEventWatch(&RenderTarget::WatchEvents, this);
  watching_ = true;
  RefreshSize();
}

int RenderTarget::WatchEvents(void* self, SDL_Event* event) {
  // Runs inside whoever queued the event, possibly mid-draw; the work waits for BeginFrame.
  if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    static_cast<RenderTarget*>(self)->resetPending_.store(true);
  }
  return 0;
}

void RenderTarget::RefreshSize() {
  PixelSize now;
  if (window_ != nullptr) {
    // Some renderers (the software one) report the current target's size, so ask about the
    // window itself.
    if (useFrameTexture_) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &now.width, &now.height);
    if (useFrameTexture_ && !frame_.Empty()) SDL_SetRenderTarget(renderer_, frame_.Sdl());
  } else {
    now = {surface_->w, surface_->h};
  }
  const bool changed = now != size_;
  size_ = now;
  if (useFrameTexture_ && (changed || frame_.Empty())) MakeFrameTexture();
}

void RenderTarget::MakeFrameTexture() {
  SDL_SetRenderTarget(renderer_, nullptr);
  frame_.Reset();
  frame_ = Texture::CreateDrawable(renderer_, size_);
  if (frame_.Empty() || SDL_SetRenderTarget(renderer_, frame_.Sdl()) != 0) {
    Log::Warning("Drawing straight to the window; a screenshot taken between frames may be blank");
    frame_.Reset();
    useFrameTexture_ = false;
  }
}

void RenderTarget::HandleDeviceReset() {
  Log::Info("Render device reset: uploading textures again");
  if (useFrameTexture_) MakeFrameTexture();
  // Copied: a listener may add or remove listeners while it rebuilds.
  const std::vector<DeviceListener*> listeners = listeners_;
  for (DeviceListener* listener : listeners) listener->OnDeviceReset();
}

float RenderTarget::PixelsPerPoint() const {
  if (window_ == nullptr) return 1.0f;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(size_.width) / static_cast<float>(w) : 1.0f;
}

void RenderTarget::ToggleFullscreen() {
  if (window_ == nullptr) return;
  const Uint32 mode = IsFullscreen() ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (SDL_SetWindowFullscreen(window_, mode) != 0) {
    Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
  }
}

bool RenderTarget::IsFullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void RenderTarget::BeginFrame(Color clear) {
  BeginFrameUnfilled();
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
}

void RenderTarget::BeginFrameUnfilled() {
  if (resetPending_.exchange(false)) HandleDeviceReset();
  RefreshSize();
  ClearClip();
}

void RenderTarget::DrawTexture(const Texture& texture, const RectF& dst, const DrawOptions& options) {
  SDL_Texture* sdl = texture.Sdl();
  if (sdl == nullptr || clipHidesAll_ || options.tint.a == 0) return;
  SDL_Rect source;
  const SDL_Rect* sourcePart = nullptr;
  if (options.sourceFraction) {
    const RectF& f = *options.sourceFraction;
    const int w = texture.Width();
    const int h = texture.Height();
    const int x0 = std::clamp(ToPixel(f.x * static_cast<float>(w)), 0, w);
    const int x1 = std::clamp(ToPixel((f.x + f.w) * static_cast<float>(w)), 0, w);
    const int y0 = std::clamp(ToPixel(f.y * static_cast<float>(h)), 0, h);
    const int y1 = std::clamp(ToPixel((f.y + f.h) * static_cast<float>(h)), 0, h);
    if (x1 <= x0 || y1 <= y0) return;  // a fill amount of zero
    source = {x0, y0, x1 - x0, y1 - y0};
    sourcePart = &source;
  }
  SDL_SetTextureColorMod(sdl, options.tint.r, options.tint.g, options.tint.b);
  SDL_SetTextureAlphaMod(sdl, options.tint.a);
  SDL_FRect target{dst.x, dst.y, dst.w, dst.h};
  if (sourcePart == nullptr && std::fabs(dst.w - static_cast<float>(texture.Width())) < 1.0f &&
      std::fabs(dst.h - static_cast<float>(texture.Height())) < 1.0f) {
    // Within a pixel of the texture's own size: copy it pixel for pixel, which for the software
    // renderer is several times cheaper than resampling it for a sub-pixel difference.
    target.w = static_cast<float>(texture.Width());
    target.h = static_cast<float>(texture.Height());
  }
  const int flip = (options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (options.flipY ? SDL_FLIP_VERTICAL : 0);
  if (recording_ != nullptr) {
    DrawCall call;
    call.texture = sdl;
    if (sourcePart != nullptr) {
      call.hasSource = true;
      call.source[0] = source.x, call.source[1] = source.y, call.source[2] = source.w, call.source[3] = source.h;
    }
    call.dst = {target.x, target.y, target.w, target.h};
    call.angleDegrees = options.angleDegrees;
    call.flip = flip;
    call.color = options.tint;
    recording_->push_back(call);
  }
  SDL_RenderCopyExF(renderer_, sdl, sourcePart, &target, options.angleDegrees, nullptr,
                    static_cast<SDL_RendererFlip>(flip));
}

void RenderTarget::FillRect(const RectF& rect, Color color) {
  if (clipHidesAll_ || color.a == 0) return;
  if (recording_ != nullptr) {
    DrawCall call;
    call.kind = DrawCall::Kind::Fill;
    call.dst = rect;
    call.color = color;
    recording_->push_back(call);
  }
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const SDL_FRect area{rect.x, rect.y, rect.w, rect.h};
  // An opaque colour looks the same blended or not, and the software renderer blends every
  // pixel by hand (a full-screen blended fill costs about as much as the rest of the frame).
  const bool opaque = color.a == 255;
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &area);
  if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderTarget::DrawLine(float x1, float y1, float x2, float y2, Color color) {
  if (clipHidesAll_ || color.a == 0) return;
  if (recording_ != nullptr) {
    DrawCall call;
    call.kind = DrawCall::Kind::Line;
    call.dst = {x1, y1, x2, y2};
    call.color = color;
    recording_->push_back(call);
  }
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_RenderDrawLineF(renderer_, x1, y1, x2, y2);
}

void RenderTarget::SetClip(const RectF& clip) {
  clip_ = clip;
  // Clamped to the frame here because SDL treats an empty clip rectangle as "no clip".
  const int x0 = std::max(ToPixel(clip.x), 0);
  const int y0 = std::max(ToPixel(clip.y), 0);
  const int x1 = std::min(ToPixel(clip.x + clip.w), size_.width);
  const int y1 = std::min(ToPixel(clip.y + clip.h), size_.height);
  clipHidesAll_ = x1 <= x0 || y1 <= y0;
  if (clipHidesAll_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const SDL_Rect area{x0, y0, x1 - x0, y1 - y0};
  if (recording_ != nullptr) {
    DrawCall call;
    call.kind = DrawCall::Kind::Clip;
    call.dst = {static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w), static_cast<float>(area.h)};
    recording_->push_back(call);
  }
  SDL_RenderSetClipRect(renderer_, &area);
}

void RenderTarget::ClearClip() {
  if (recording_ != nullptr) {
    DrawCall call;
    call.kind = DrawCall::Kind::Unclip;
    recording_->push_back(call);
  }
  clip_.reset();
  clipHidesAll_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void RenderTarget::EndFrame() {
  ClearClip();
  if (window_ == nullptr) {
    SDL_RenderFlush(renderer_);
    return;
  }
  if (useFrameTexture_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_.Sdl(), nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  if (useFrameTexture_) SDL_SetRenderTarget(renderer_, frame_.Sdl());
}

void RenderTarget::SetIcon(const std::filesystem::path& picture) {
  if (window_ == nullptr) return;
  constexpr int kIconSide = 256;
  std::string error;
  const Surface icon = RasteriseSvgFile(picture, kIconSide, error);
  if (!icon) {
    Log::Warning("The window icon cannot be drawn (" + error + ")");
    return;
  }
  SDL_SetWindowIcon(window_, icon.get());
}

namespace {

// An SDL stream that appends what is written to a string (PNG encoding into memory).
SDL_RWops* StringWriter(std::string& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    // libpng only asks where it is; the stream is append-only.
    if (whence != RW_SEEK_CUR) return -1;
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool RenderTarget::SaveScreenshot(const std::filesystem::path& file, std::string* why) {
  std::string error;
  std::string png;
  SDL_Surface* shot =
      SDL_CreateRGBSurfaceWithFormat(0, size_.width, size_.height, 32, SDL_PIXELFORMAT_RGBA32);
  const SDL_Rect whole{0, 0, size_.width, size_.height};
  SDL_RWops* sink = shot != nullptr ? StringWriter(png) : nullptr;
  if (sink == nullptr ||
      SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0 ||
      IMG_SavePNG_RW(shot, sink, 0) != 0) {
    error = std::string("cannot make the picture: ") + SDL_GetError();
  }
  if (sink != nullptr) SDL_RWclose(sink);
  SDL_FreeSurface(shot);
  const bool saved = error.empty() && ReplaceFile(file, png, error);
  if (!saved) Log::Error("Cannot save screenshot " + file.string() + ": " + error);
  if (!saved && why != nullptr) *why = error;
  return saved;
}

std::optional<Color> RenderTarget::ReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) return std::nullopt;
  const SDL_Rect one{x, y, 1, 1};
  Uint8 rgba[4] = {};
  if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return std::nullopt;
  return Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

void RenderTarget::AddDeviceListener(DeviceListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void RenderTarget::RemoveDeviceListener(DeviceListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace engine
