#pragma once
// Where frames are drawn: a real window, or an offscreen surface drawn by SDL's software
// renderer, so a headless run takes screenshots with no display at all. Everything here is
// in output pixels (high-DPI aware), y down. The draw calls cost one SDL call each and never
// allocate; a frame of a few hundred textured quads is the expected load.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/screen_geometry.h"
#include "engine/render/svg_raster.h"
#include "engine/render/texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

// Something that keeps textures made on a render target (the caches). The target tells it
// when those textures are lost, so it can make them again from their source files.
class DeviceListener {
 public:
  virtual ~DeviceListener() = default;
  // A fullscreen switch or a driver reset dropped the GPU's textures: make them again now.
  virtual void OnDeviceReset() = 0;
  // The target is going away: destroy every texture now and stop using the target.
  virtual void OnTargetDestroyed() = 0;
};

// How DrawTexture places a texture. Set the fields, or chain at the call:
// target.DrawTexture(tex, dst, DrawOptions().WithAngle(15).WithTint(red)).
// (Designated initialisers would read better, but GCC 12 warns on the fields they leave out.)
struct DrawOptions {
  float angleDegrees = 0.0f;  // clockwise on screen, about the centre of dst
  Color tint;                 // multiplies the texture's colour and alpha
  bool flipX = false;
  bool flipY = false;
  // The part of the texture to draw, in 0..1 of its size (fill amount); whole when empty.
  std::optional<RectF> sourceFraction;

  constexpr DrawOptions& WithAngle(float degrees) {
    angleDegrees = degrees;
    return *this;
  }
  constexpr DrawOptions& WithTint(Color color) {
    tint = color;
    return *this;
  }
  constexpr DrawOptions& WithFlip(bool x, bool y) {
    flipX = x;
    flipY = y;
    return *this;
  }
  constexpr DrawOptions& WithSource(const RectF& fraction) {
    sourceFraction = fraction;
    return *this;
  }
};

// One SDL drawing call as the target issued it, for benchmarks that replay a frame's exact
// work without the engine (RenderTarget::RecordCalls).
struct DrawCall {
  enum class Kind { Texture, Fill, Line, Clip, Unclip, Clear };
  Kind kind = Kind::Texture;
  SDL_Texture* texture = nullptr;
  std::uint64_t textureSerial = 0;  // Texture::Serial: same pointer and serial, same pixels
  int source[4] = {0, 0, 0, 0};     // x, y, w, h in texture pixels
  bool hasSource = false;
  RectF dst;  // texture target, fill area, clip area, or line (x1, y1, x2, y2)
  float angleDegrees = 0.0f;
  int flip = 0;  // SDL_RendererFlip bits
  Color color;   // tint for textures, colour for fills, lines and clears

  bool operator==(const DrawCall&) const = default;
};

// Hands one call to SDL on `renderer`: how the target issues its calls, and how a benchmark
// replays a recorded frame.
void IssueDrawCall(SDL_Renderer* renderer, const DrawCall& call);

// One per run: owns the window (if any), the SDL renderer and the frame being drawn. Main
// thread only, like SDL's renderer.
//
// A window's frame is drawn into a texture and copied to the screen. Its drawing calls are
// gathered during the frame and issued at EndFrame, unless they are exactly the last frame's
// calls (same textures, places, colours, clips): then the texture still holds that picture and
// is presented again as it is, so an idle screen costs what a bare present loop costs.
class RenderTarget {
 public:
  // A resizable window of `width` x `height` points. Tries an accelerated renderer with vsync
  // first and falls back to the software one. Needs an SdlContext with video; throws
  // std::runtime_error with SDL's message when the window cannot be opened.
  [[nodiscard]] static std::unique_ptr<RenderTarget> CreateWindow(const std::string& title, int width, int height);
  // An offscreen frame of `width` x `height` pixels; needs no display. Throws
  // std::runtime_error when SDL cannot make it.
  [[nodiscard]] static std::unique_ptr<RenderTarget> CreateOffscreen(int width, int height);

  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  [[nodiscard]] bool IsHeadless() const { return window_ == nullptr; }
  // The frame size in pixels, as of the last BeginFrame (or creation).
  [[nodiscard]] int Width() const { return size_.width; }
  [[nodiscard]] int Height() const { return size_.height; }
  // Output pixels per window point (2 on a typical high-DPI screen, 1 offscreen), for turning
  // pointer positions into frame pixels.
  [[nodiscard]] float PixelsPerPoint() const;

  // The SVG `picture` drawn for a window icon (256 px). It needs no window, so it can be drawn
  // on another thread while the window opens. Null, with the reason in `error`, when the
  // picture cannot be drawn. Cost: one whole rasterisation (milliseconds).
  [[nodiscard]] static Surface DrawIcon(const std::filesystem::path& picture, std::string& error);
  // Shows `icon` (from DrawIcon) as the window's icon; nothing offscreen or for a null icon.
  void SetIcon(const Surface& icon);

  // Desktop fullscreen on and off; nothing offscreen. With no window manager to honour the
  // request (a bare X server) the window itself goes borderless over the whole display and comes
  // back to where it was. Either way the window and output sizes are read again at once, so the
  // next frame is laid out for the new size.
  void ToggleFullscreen();
  [[nodiscard]] bool IsFullscreen() const;

  // Starts a frame: handles a pending device reset, picks up a new window size, clears the
  // clip and fills the frame with `clear`.
  void BeginFrame(Color clear);
  // The same without the fill, for a caller that paints every pixel itself (each a full-screen
  // fill costs a few hundred microseconds on the software renderer); until it does, the frame
  // holds whatever the last one left.
  void BeginFrameUnfilled();
  // Fills the whole frame with `color`, whatever the clip (the renderer's clear: no blending).
  void Clear(Color color);
  void DrawTexture(const Texture& texture, const RectF& dst, const DrawOptions& options = {});
  void FillRect(const RectF& rect, Color color);  // alpha-blended (an opaque colour just written)
  void DrawLine(float x1, float y1, float x2, float y2, Color color);
  // Later draws land only inside `clip` (rounded to whole pixels); an empty clip hides them.
  void SetClip(const RectF& clip);
  void ClearClip();
  [[nodiscard]] const std::optional<RectF>& Clip() const { return clip_; }
  // Shows the frame in the window; offscreen it only finishes the drawing.
  void EndFrame();

  // Writes the last drawn frame (or the frame so far, inside one) as PNG into an existing
  // folder, whole or not at all (see file_replace.h). False, with a logged error and the
  // reason in `why`, when it cannot. Cost: a full frame read-back, a PNG encode, an fsync.
  [[nodiscard]] bool SaveScreenshot(const std::filesystem::path& file, std::string* why = nullptr);
  // One pixel of the last drawn frame; nullopt outside it. Cost: a read-back, so for tests
  // and tools rather than every frame.
  [[nodiscard]] std::optional<Color> ReadPixel(int x, int y);

  // Caches register so they hear about lost textures; they must remove themselves before
  // they die (a target that dies first tells them through OnTargetDestroyed).
  void AddDeviceListener(DeviceListener* listener);
  void RemoveDeviceListener(DeviceListener* listener);

  // Appends every later drawing call to `calls` (nullptr stops). For benchmarks; costs a
  // push_back per call while on, one pointer test per call while off.
  void RecordCalls(std::vector<DrawCall>* calls) { recording_ = calls; }

  // The SDL objects, for the caches and the input layer; keep other code off them.
  [[nodiscard]] SDL_Renderer* Sdl() const { return renderer_; }
  [[nodiscard]] SDL_Window* SdlWindow() const { return window_; }

 private:
  RenderTarget() = default;
  static int WatchEvents(void* self, SDL_Event* event);
  void Install();
  void RefreshSize();
  void MakeFrameTexture();
  void HandleDeviceReset();
  // Takes one call: into the recording, then into this frame's gathered calls (a window) or
  // straight to SDL.
  void Submit(const DrawCall& call);
  void Issue(const DrawCall& call);
  // Issues the calls gathered so far (someone reads the frame, or a texture they name dies).
  void IssuePending();
  static void TextureDying(void* self, SDL_Texture* texture);

  SDL_Window* window_ = nullptr;
  // Fullscreen done by hand (no window manager): the window's place before it.
  bool coversDisplay_ = false;
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  SDL_Surface* surface_ = nullptr;  // offscreen only
  SDL_Renderer* renderer_ = nullptr;
  // A window draws into this texture and copies it to the screen, so the last frame can still
  // be read back after it was presented.
  Texture frame_;
  PixelSize size_;
  std::optional<RectF> clip_;
  bool clipHidesAll_ = false;
  std::vector<DrawCall>* recording_ = nullptr;
  bool useFrameTexture_ = false;
  // A window's gathered calls (see above): this frame's, the frame texture's picture, and
  // whether the texture has to be drawn again whatever the calls.
  bool gathering_ = false;
  std::vector<DrawCall> pending_;
  std::vector<DrawCall> shown_;
  std::size_t issued_ = 0;  // of pending_, already sent to SDL this frame
  bool redrawNeeded_ = true;
  std::atomic<bool> resetPending_{false};
  bool watching_ = false;
  std::vector<DeviceListener*> listeners_;
};

}  // namespace engine
