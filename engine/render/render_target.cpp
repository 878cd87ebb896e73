/*
 * Draws frames through an SDL renderer, into a window or into a surface in memory. The drawing
 * methods build DrawCall records and pass them to Submit. A window that draws through a frame
 * texture gathers them until EndFrame, or until a screenshot, a pixel read or the end of a texture
 * they name needs them sooner; otherwise they go to SDL at once. EndFrame compares the gathered
 * list with the one last shown and, if nothing changed, presents the frame texture again without
 * drawing. A frame opens with BeginFrame or BeginFrameUnfilled, which is also where a device reset
 * noted by the event watch is dealt with.
 */
#include "engine/render/render_target.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/file_replace.h"
#include "engine/platform/window_manager.h"
#include "engine/render/svg_raster.h"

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

// Throws when SDL gives no window or no renderer. The half-built target is already held by a
// unique_ptr, so the destructor frees what was made up to then; that is why it tests each handle
// for null.
std::unique_ptr<RenderTarget> RenderTarget::CreateWindow(const std::string& title, int width, int height) {
  std::unique_ptr<RenderTarget> target(new RenderTarget());
  target->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (target->window_ == nullptr) {
    throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
  }
  // Tried in order, the first that works wins: hardware with vsync, hardware without it, then
  // software.
  constexpr Uint32 kAttempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                                  SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : kAttempts) {
    target->renderer_ = SDL_CreateRenderer(target->window_, -1, flags);
    if (target->renderer_ != nullptr) break;
  }
  if (target->renderer_ == nullptr) {
    throw std::runtime_error(std::string("Cannot draw in the window: ") + SDL_GetError());
  }
  Log::Info("Renderer: " + RendererDescription(target->renderer_));
  // Set before Install, whose RefreshSize makes the frame texture only when this is on.
  // MakeFrameTexture turns it off again if that fails, so gathering_ takes its value only
  // afterwards.
  target->useFrameTexture_ = true;
  target->Install();
  target->gathering_ = target->useFrameTexture_;
  if (target->gathering_) Texture::WatchDestruction(&RenderTarget::TextureDying, target.get());
  return target;
}

// The software renderer draws straight into surface_, so the size is fixed for the target's life
// and there is no window, frame texture or present step.
std::unique_ptr<RenderTarget> RenderTarget::CreateOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) {
    throw std::runtime_error("Offscreen frame needs a positive size, got " + std::to_string(width) + "x" +
                             std::to_string(height));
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
  if (gathering_) Texture::WatchDestruction(nullptr, nullptr);
  pending_.clear();
  // The list is moved out before the calls, so a listener that removes itself in OnTargetDestroyed
  // does not disturb the loop.
  const std::vector<DeviceListener*> listeners = std::move(listeners_);
  listeners_.clear();
  for (DeviceListener* listener : listeners) listener->OnTargetDestroyed();
  if (watching_) SDL_DelEventWatch(&RenderTarget::WatchEvents, this);
  // SDL frees a renderer's textures along with it, so the frame texture has to go before the
  // renderer, and the renderer before the window or surface it draws to.
  frame_.Reset();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

// Last step of both Create functions: renderer_ must exist by now. watching_ tells the destructor
// whether there is an event watch to remove, since creation may have thrown before this point.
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

// Reads the output size in pixels and remakes the frame texture when the size changed or there is
// none yet. Runs at each frame start and after a fullscreen switch, so a resize by the user is
// picked up by the next frame.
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

// The new texture holds no picture, so redrawNeeded_ stops EndFrame from presenting it on the
// strength of an unchanged call list. The renderer is pointed back at the window before the old
// texture, its current target, is freed.
void RenderTarget::MakeFrameTexture() {
  redrawNeeded_ = true;
  SDL_SetRenderTarget(renderer_, nullptr);
  frame_.Reset();
  frame_ = Texture::CreateDrawable(renderer_, size_);
  if (frame_.Empty() || SDL_SetRenderTarget(renderer_, frame_.Sdl()) != 0) {
    Log::Warning("Drawing straight to the window; a screenshot taken between frames may be blank");
    frame_.Reset();
    useFrameTexture_ = false;
    // Calls gathered so far go out before gathering stops; otherwise later calls, issued at once,
    // would overtake them. Nothing turns the frame texture on again after this.
    IssuePending();
    gathering_ = false;
  }
}

void RenderTarget::HandleDeviceReset() {
  Log::Info("Render device reset: uploading textures again");
  redrawNeeded_ = true;
  // Made anew even at an unchanged size, which RefreshSize alone would not do, because a reset may
  // have lost its contents.
  if (useFrameTexture_) MakeFrameTexture();
  // Copied: a listener may add or remove listeners while it rebuilds.
  const std::vector<DeviceListener*> listeners = listeners_;
  for (DeviceListener* listener : listeners) listener->OnDeviceReset();
}

// Output pixels for each unit of window width: a window 800 wide with 1600 pixels of output gives
// 2. Offscreen, or with a width of zero, it is 1.
float RenderTarget::PixelsPerPoint() const {
  if (window_ == nullptr) return 1.0f;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(size_.width) / static_cast<float>(w) : 1.0f;
}

void RenderTarget::ToggleFullscreen() {
  if (window_ == nullptr) return;
  // Tested before IsFullscreen, which is also true in this state: SDL does not know the window as
  // fullscreen here, so the border, size and position are put back by hand.
  if (coversDisplay_) {
    coversDisplay_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
  } else if (IsFullscreen()) {
    if (SDL_SetWindowFullscreen(window_, 0) != 0)
      Log::Warning(std::string("Cannot leave fullscreen: ") + SDL_GetError());
  } else if (HasWindowManager(window_)) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
      Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
  } else {
    SDL_Rect display{};
    // SDL_GetWindowDisplayIndex is negative on failure; the first display is used then.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
      Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
      return;
    }
    // Saved before anything is changed, as these values are the only way back to the old window.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    coversDisplay_ = true;
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  }
  // The mode change is answered by events: take them in now and read the sizes again.
  SDL_PumpEvents();
  RefreshSize();
}

// The desktop flag includes the bit of plain fullscreen, so a non-zero result covers both kinds.
bool RenderTarget::IsFullscreen() const {
  return window_ != nullptr && (coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

void RenderTarget::BeginFrame(Color clear) {
  BeginFrameUnfilled();
  Clear(clear);
}

void RenderTarget::Clear(Color color) {
  DrawCall call;
  call.kind = DrawCall::Kind::Clear;
  call.color = color;
  Submit(call);
}

// Starts a frame without clearing it. The reset comes first, so that listeners rebuild their
// textures before this frame's calls name them; then the size, which SetClip clamps against; then
// a clean clip state.
void RenderTarget::BeginFrameUnfilled() {
  if (resetPending_.exchange(false)) HandleDeviceReset();
  RefreshSize();
  ClearClip();
}

// A recording gets a copy of each call that passes through here except Clear, whether the call is
// gathered or issued at once.
void RenderTarget::Submit(const DrawCall& call) {
  if (recording_ != nullptr && call.kind != DrawCall::Kind::Clear) recording_->push_back(call);
  if (gathering_)
    pending_.push_back(call);
  else
    Issue(call);
}

// Colours and tints are set anew for each call, so a call does not depend on the one before it.
// Only the clip carries over, which is why calls must go out in the order they were submitted.
void IssueDrawCall(SDL_Renderer* renderer, const DrawCall& c) {
  switch (c.kind) {
    case DrawCall::Kind::Texture: {
      // SDL keeps the tint on the texture itself, so it is set even for plain white; else the last
      // tint used would stick.
      SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(c.texture, c.color.a);
      const SDL_Rect source{c.source[0], c.source[1], c.source[2], c.source[3]};
      const SDL_FRect target{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
      SDL_RenderCopyExF(renderer, c.texture, c.hasSource ? &source : nullptr, &target, c.angleDegrees, nullptr,
                        static_cast<SDL_RendererFlip>(c.flip));
      break;
    }
    case DrawCall::Kind::Fill: {
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      const SDL_FRect area{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
      // An opaque colour looks the same blended or not, and the software renderer blends every
      // pixel by hand (a full-screen blended fill costs about as much as the rest of the frame).
      const bool opaque = c.color.a == 255;
      if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(renderer, &area);
      // Back to the mode Install chose, which lines and translucent fills rely on.
      if (opaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      break;
    }
    case DrawCall::Kind::Line:
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      // For a line, dst is not a rectangle: w and h hold x2 and y2, as DrawLine packed them.
      SDL_RenderDrawLineF(renderer, c.dst.x, c.dst.y, c.dst.w, c.dst.h);
      break;
    case DrawCall::Kind::Clip: {
      // The casts lose nothing, since SetClip has already rounded to whole pixels.
      const SDL_Rect area{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                          static_cast<int>(c.dst.h)};
      SDL_RenderSetClipRect(renderer, &area);
      break;
    }
    case DrawCall::Kind::Unclip:
      SDL_RenderSetClipRect(renderer, nullptr);
      break;
    case DrawCall::Kind::Clear:
      SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderClear(renderer);
      break;
  }
}

void RenderTarget::Issue(const DrawCall& c) { IssueDrawCall(renderer_, c); }

// issued_ moves along so that no call goes out twice, and the list itself stays whole because
// EndFrame still compares it and keeps it as shown_.
void RenderTarget::IssuePending() {
  for (; issued_ < pending_.size(); ++issued_) Issue(pending_[issued_]);
}

void RenderTarget::TextureDying(void* self, SDL_Texture* texture) {
  // A cache replacing a picture mid-frame: the calls that name it must reach SDL first.
  auto* target = static_cast<RenderTarget*>(self);
  // Only calls not yet issued matter. If one names the texture, the whole rest of the list goes
  // out, which keeps the order; issued_ is then above zero, so EndFrame will not treat the frame
  // as unchanged.
  for (std::size_t i = target->issued_; i < target->pending_.size(); ++i)
    if (target->pending_[i].texture == texture) {
      target->IssuePending();
      return;
    }
}

// Adds no call when nothing would be seen: no texture, a clip that hides everything, or a fully
// transparent tint.
void RenderTarget::DrawTexture(const Texture& texture, const RectF& dst, const DrawOptions& options) {
  SDL_Texture* sdl = texture.Sdl();
  if (sdl == nullptr || clipHidesAll_ || options.tint.a == 0) return;
  DrawCall call;
  call.texture = sdl;
  // A new texture can land at the address of a freed one, so the pointer alone would not tell two
  // pictures apart.
  call.textureSerial = texture.Serial();
  if (options.sourceFraction) {
    const RectF& f = *options.sourceFraction;
    const int w = texture.Width();
    const int h = texture.Height();
    // Both edges are rounded, not the width, so pieces that share a fraction also share a pixel
    // edge. The left half of a 64 by 32 texture (x 0, w 0.5, h 1) gives x0 = 0, x1 = 32, y0 = 0,
    // y1 = 32. The clamp keeps fractions outside 0 to 1 within the texture.
    const int x0 = std::clamp(ToPixel(f.x * static_cast<float>(w)), 0, w);
    const int x1 = std::clamp(ToPixel((f.x + f.w) * static_cast<float>(w)), 0, w);
    const int y0 = std::clamp(ToPixel(f.y * static_cast<float>(h)), 0, h);
    const int y1 = std::clamp(ToPixel((f.y + f.h) * static_cast<float>(h)), 0, h);
    if (x1 <= x0 || y1 <= y0) return;  // a fill amount of zero
    call.hasSource = true;
    call.source[0] = x0, call.source[1] = y0, call.source[2] = x1 - x0, call.source[3] = y1 - y0;
  }
  call.dst = dst;
  if (!call.hasSource && std::fabs(dst.w - static_cast<float>(texture.Width())) < 1.0f &&
      std::fabs(dst.h - static_cast<float>(texture.Height())) < 1.0f) {
    // Within a pixel of the texture's own size: copy it pixel for pixel, which for the software
    // renderer is several times cheaper than resampling it for a sub-pixel difference.
    call.dst.w = static_cast<float>(texture.Width());
    // Only the size is adjusted, not the position: a picture 100 pixels wide asked for at 100.7
    // goes out at 100, while at 101 it is scaled.
    call.dst.h = static_cast<float>(texture.Height());
  }
  call.angleDegrees = options.angleDegrees;
  call.flip = (options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (options.flipY ? SDL_FLIP_VERTICAL : 0);
  call.color = options.tint;
  Submit(call);
}

void RenderTarget::FillRect(const RectF& rect, Color color) {
  if (clipHidesAll_ || color.a == 0) return;
  DrawCall call;
  call.kind = DrawCall::Kind::Fill;
  call.dst = rect;
  call.color = color;
  Submit(call);
}

void RenderTarget::DrawLine(float x1, float y1, float x2, float y2, Color color) {
  if (clipHidesAll_ || color.a == 0) return;
  DrawCall call;
  call.kind = DrawCall::Kind::Line;
  call.dst = {x1, y1, x2, y2};
  call.color = color;
  Submit(call);
}

// clip_ keeps the rectangle as asked for, while SDL gets the part inside the frame. In a frame 800
// wide, x = -10 with w = 50 becomes 0 to 40. With x = 900 the right edge is cut to 800, left of
// the start, so clipHidesAll_ is set and the drawing methods return early.
void RenderTarget::SetClip(const RectF& clip) {
  clip_ = clip;
  // Clamped to the frame here because SDL treats an empty clip rectangle as "no clip".
  const int x0 = std::max(ToPixel(clip.x), 0);
  const int y0 = std::max(ToPixel(clip.y), 0);
  const int x1 = std::min(ToPixel(clip.x + clip.w), size_.width);
  const int y1 = std::min(ToPixel(clip.y + clip.h), size_.height);
  clipHidesAll_ = x1 <= x0 || y1 <= y0;
  DrawCall call;
  if (clipHidesAll_) {
    // Nothing is drawn until the next clip; SDL's clip is simply lifted meanwhile.
    call.kind = DrawCall::Kind::Unclip;
    // Goes round Submit, so a recording does not get this Unclip. It needs none: no drawing call
    // is added while everything is hidden.
    if (gathering_)
      pending_.push_back(call);
    else
      Issue(call);
    return;
  }
  call.kind = DrawCall::Kind::Clip;
  call.dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
  Submit(call);
}

// Also ends the state in which a clip hides everything, so drawing works again.
void RenderTarget::ClearClip() {
  DrawCall call;
  call.kind = DrawCall::Kind::Unclip;
  Submit(call);
  clip_.reset();
  clipHidesAll_ = false;
}

void RenderTarget::EndFrame() {
  ClearClip();
  if (window_ == nullptr) {
    // SDL queues drawing commands; the flush makes sure the surface holds the finished frame.
    SDL_RenderFlush(renderer_);
    return;
  }
  // The calls must go out if the frame texture is new, if the list differs from the last one, or
  // if part of it was already issued: the texture has then changed and needs the rest.
  if (gathering_) {
    // The same calls as the picture the frame texture holds: it is presented again as it is.
    if (redrawNeeded_ || issued_ > 0 || pending_ != shown_) IssuePending();
    redrawNeeded_ = false;
    // This frame's list becomes the one to compare with next time, and the swap lets the old
    // list's memory be used again. issued_ counts into pending_, so it is reset with it.
    std::swap(shown_, pending_);
    pending_.clear();
    issued_ = 0;
  }
  if (useFrameTexture_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_.Sdl(), nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  // Bound again right away, so that a screenshot or pixel read between frames sees the picture
  // just shown.
  if (useFrameTexture_) SDL_SetRenderTarget(renderer_, frame_.Sdl());
}

Surface RenderTarget::DrawIcon(const std::filesystem::path& picture, std::string& error) {
  constexpr int kIconSide = 256;
  return RasteriseSvgFile(picture, kIconSide, error);
}

void RenderTarget::SetIcon(const Surface& icon) {
  if (window_ != nullptr && icon) SDL_SetWindowIcon(window_, icon.get());
}

namespace {

// An SDL stream that appends what is written to a string (PNG encoding into memory).
SDL_RWops* StringWriter(std::string& into) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The stream only borrows the string, which must outlive it.
  rw->hidden.unknown.data1 = &into;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
    // libpng only asks where it is; the stream is append-only.
    if (whence != RW_SEEK_CUR) return -1;
    // Writes only ever append, so the position is the length so far.
    return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not bytes.
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

// The PNG is encoded in memory first, so ReplaceFile is reached only with a complete picture. On
// failure the reason is logged and, if `why` is given, copied there.
bool RenderTarget::SaveScreenshot(const std::filesystem::path& file, std::string* why) {
  IssuePending();  // inside a frame: the frame so far
  std::string error;
  std::string png;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size_.width, size_.height, 32, SDL_PIXELFORMAT_RGBA32);
  const SDL_Rect whole{0, 0, size_.width, size_.height};
  SDL_RWops* sink = shot != nullptr ? StringWriter(png) : nullptr;
  // A null sink also stands for a surface that could not be made, so shot is not touched in that
  // case. The 0 tells SDL_image to leave the stream open; it is closed once, below, on success and
  // failure alike.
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

// Gives nullopt outside the frame or when SDL cannot read. Inside a frame it sees what has been
// drawn so far, at the cost of issuing the gathered calls early.
std::optional<Color> RenderTarget::ReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= size_.width || y >= size_.height) return std::nullopt;
  IssuePending();
  const SDL_Rect one{x, y, 1, 1};
  // RGBA32 means this byte order on any machine, so the bytes map straight to the colour's
  // channels.
  Uint8 rgba[4] = {};
  if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return std::nullopt;
  return Color{rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Adding a listener twice has no effect, so it is told of a reset once. The pointer is not owned:
// a listener that goes first must remove itself.
void RenderTarget::AddDeviceListener(DeviceListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

// Does nothing for a listener that is not in the list, as when it is called from
// OnTargetDestroyed.
void RenderTarget::RemoveDeviceListener(DeviceListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace engine
