#pragma once
// The frame's drawing and the user interface's pointer handling, as one world system.
//
// Draw(), at the end of each frame: the screen is cleared to black; each camera, by depth,
// clears its viewport to its background and draws the sprites, particle bursts, lines and
// "camera" canvases it sees, sorted by (sorting layer, order in layer, tree order), the layer
// order being the table in sorting_layers.h; then the "overlay" canvases by sorting order; then
// a shown log viewer over everything. A canvas draws its images and texts in tree order
// (children over parents). What lies under an overlay graphic that paints the whole frame
// opaquely (a black fade) is skipped, so its pictures are not even rasterised.
// UiEvents(), at the frame's ui-events point: buttons and scroll bars react to the pointer
// (the hit tests and screen points are in hit_test.cpp).
//
// Without a render target nothing is drawn, but layout, hit testing and clicks work the same
// against a configured screen size, so headless tests need no SDL at all.
// Cost: after a part came or went or the tree changed, the subtrees of the roots it touched are
// walked again and their stretches of the lists put in place; a steady frame allocates nothing
// and walks flat vectors.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/draw/draw_surface.h"
#include "engine/draw/screen_mapping.h"
#include "engine/render/color.h"
#include "engine/render/screen_geometry.h"
#include "engine/scene/per_root_cache.h"
#include "engine/scene/world.h"
#include "engine/screen/ui_pointer.h"

namespace engine {

class Button;
class Camera;
class Canvas;
class DrawPart;
struct DrawContext;
class Graphic;
class LogViewer;
class Node;
class RenderTarget;
class RectMask;
class Resources;
class Scrollbar;
class SolidTexture;
class TextCache;
class TextureCache;
class WorldDrawable;

class Drawing final : public WorldSystem, public DrawSurface {
 public:
  // Any pointer may be null: without a target nothing is drawn; without caches pictures and
  // texts are skipped. The caller installs it (World services and AddSystem). The scenes must
  // be torn down (the World destroyed) before this goes. It fills in the world's `surface`
  // itself, for the parts it draws.
  Drawing(World& world, RenderTarget* target, TextureCache* textures, TextCache* texts, Resources* resources);
  ~Drawing() override;
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  void UiEvents() override;
  void Draw() override;
  void SceneUnloading() override;

  // The first active camera whose node is named "Main Camera", else the first active camera.
  [[nodiscard]] Camera* MainCamera() override;
  // Where a node shows on screen: the centre of a UI node's rectangle, or a world node's
  // position through the main camera. nullopt when it is outside every viewport it could be in.
  [[nodiscard]] std::optional<Vec2> ScreenPointOf(const Node& node);
  // Buttons that could be pressed now: active, enabled, interactable, centre inside their
  // camera's viewport. In tree order. Allocates; for tools and the console.
  [[nodiscard]] std::vector<Button*> ShownButtons();
  // A button or scroll bar a tap could reach now, with where it shows.
  struct TapTarget {
    Button* button = nullptr;
    Scrollbar* scrollbar = nullptr;
    RectF screen;  // its node's rectangle on screen, cut to its clipping mask and viewport
  };
  // Every shown button and scroll bar that a tap at the middle of its visible rectangle would
  // press: not hidden by a mask, not under a dim cover or another panel. For moving a focus
  // between buttons without a pointer. Buttons in tree order, then scroll bars. Allocates; one
  // hit test per shown part.
  [[nodiscard]] std::vector<TapTarget> TapTargets();
  // A UI node's rectangle on screen, cut to the nearest clipping mask above it and its camera's
  // viewport; nullopt when none of it shows (or it is not in a drawn canvas).
  [[nodiscard]] std::optional<RectF> VisibleRectOf(const Node& node);
  // The node of the topmost raycast target (image or text) under a screen point, or nullptr.
  // Cost: a comparison per canvas already in place, then the graphics of the canvases whose
  // viewport holds the point, topmost first, until one is hit.
  [[nodiscard]] Node* HitTest(Vec2 screenPx);
  [[nodiscard]] Graphic* HitGraphic(Vec2 screenPx);

  // The target's frame size, or the configured size without a target.
  [[nodiscard]] PixelSize ScreenSize() const override;
  // The screen size used without a render target (headless runs that draw nothing).
  void SetScreenSize(int width, int height) { screenSize_ = {width, height}; }

  [[nodiscard]] RenderTarget* Target() const { return target_; }
  [[nodiscard]] TextureCache* Textures() const override { return textures_; }
  [[nodiscard]] TextCache* Texts() const { return texts_; }
  [[nodiscard]] Resources* GetResources() const { return resources_; }
  [[nodiscard]] World& GetWorld() const { return world_; }

  // --- engine internals ------------------------------------------------------------------
  // Every list is rebuilt before its next use (a part of its own subtree marks just that: see
  // World::MarkTreeDirty).
  void MarkListsDirty() { dirty_ = true; }
  // Brings the lists up to date: the roots whose subtree changed are walked again, the others
  // keep their part (cheap when nothing changed).
  void EnsureLists();

 private:
  // Tree order as one number: the root's place among the roots in the high half, the order
  // within the root's subtree in the low half, so a root's numbers stay put while another
  // root's subtree changes.
  using TreeOrder = std::uint64_t;
  static TreeOrder InRoot(std::size_t root, std::uint32_t order) {
    return (static_cast<TreeOrder>(root) << 32) | order;
  }
  struct WorldEntry {
    WorldDrawable* part;
    TreeOrder tree;
  };
  struct CanvasEntry {
    Canvas* canvas;
    std::uint32_t firstGraphic;
    std::uint32_t endGraphic;
    TreeOrder tree;
    Camera* camera;  // this frame's, set by PrepareCanvases
  };
  struct DrawItem {
    int layer;
    int order;
    TreeOrder tree;
    DrawPart* part;  // a world part, or nullptr for a canvas
    std::uint32_t canvas;
  };

  // The parts under one root, in tree order, with indices and tree numbers from 0; the frame's
  // lists are these laid end to end.
  struct RootParts {
    NodeRef root;
    std::uint64_t version = 0;
    bool refilled = false;
    std::uint32_t treeCount = 0;
    Stretch<Camera*> cameras;
    Stretch<WorldEntry> worldParts;
    std::vector<CanvasEntry> canvases;
    Stretch<Graphic*> graphics;
    Stretch<const RectMask*> graphicMasks;
    Stretch<Button*> buttons;
    Stretch<Scrollbar*> scrollbars;
    Stretch<LogViewer*> logViewers;
    void Clear() {
      treeCount = 0;
      cameras.items.clear();
      worldParts.items.clear();
      canvases.clear();
      graphics.items.clear();
      graphicMasks.items.clear();
      buttons.items.clear();
      scrollbars.items.clear();
      logViewers.items.clear();
    }
  };
  static void Collect(Node& node, int canvas, const RectMask* mask, RootParts& out);
  // Clips to `mask` (or to the viewport alone) for the graphics that follow.
  void ClipTo(const RectMask* mask, const DrawContext& context);
  void PrepareCanvases();
  // Canvases in the order hit tests try them (topmost first), into hitOrder_; only compares
  // when no rank changed.
  void SortHitOrder();
  void SortCameras();
  void FillBackground();
  // Paints the canvas's graphics from index `from` on (all of them by default).
  void PaintCanvas(const CanvasEntry& entry, DrawContext& context, std::uint32_t from = 0);
  // Where the frame is wholly covered: overlay canvasOrder_[overlay], from graphic `graphic`.
  struct Cover {
    bool found = false;
    std::size_t overlay = 0;
    std::uint32_t graphic = 0;
    Color color;  // the one colour it paints
  };
  [[nodiscard]] Cover FindCover() const;
  // True when the viewport holds every pixel of the frame (no bars around it).
  [[nodiscard]] bool ViewportIsScreen(const ScreenMapping& mapping) const;
  [[nodiscard]] int CameraRank(const Camera* camera) const;

  World& world_;
  RenderTarget* target_;
  TextureCache* textures_;
  TextCache* texts_;
  Resources* resources_;
  std::unique_ptr<SolidTexture> solid_;
  PixelSize screenSize_ = kDefaultScreenSize;

  // Pictures not shown since a scene change are freed a few frames after it.
  static constexpr int kTrimAfterFrames = 3;
  // And every this many frames, those not shown for as long are freed.
  static constexpr std::uint64_t kTrimUnusedEvery = 600;
  int framesToTrim_ = -1;
  std::uint64_t trimSince_ = 0;
  bool dirty_ = true;
  std::uint64_t seenChange_ = ~std::uint64_t{0};
  std::vector<RootParts> rootParts_;  // in root order
  std::vector<RootParts> spareRootParts_;
  std::vector<Camera*> cameras_;        // tree order
  std::vector<Camera*> sortedCameras_;  // by depth, then tree order
  Camera* mainCamera_ = nullptr;
  std::vector<WorldEntry> worldParts_;
  std::vector<CanvasEntry> canvases_;          // tree order (hit tests rely on it)
  std::vector<Graphic*> graphics_;             // grouped by canvas, tree order within each
  std::vector<const RectMask*> graphicMasks_;  // the nearest mask above each graphic, or nullptr
  std::vector<Button*> buttons_;
  std::vector<Scrollbar*> scrollbars_;
  std::vector<LogViewer*> logViewers_;
  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> canvasOrder_;
  // What decides a canvas's place in the hit order (camera rank and layer only count for
  // "camera" canvases).
  struct HitRank {
    std::uint32_t canvas;  // index into canvases_ (tree order)
    bool overlay;
    int camera;
    int layer;
    int order;
    bool operator==(const HitRank&) const = default;
  };
  std::vector<HitRank> hitRanksNow_;     // this hit test's, in canvas order
  std::vector<HitRank> hitRanksSorted_;  // the ones hitOrder_ was sorted from
  std::vector<HitRank> hitOrder_;        // topmost first
  UiPointer pointer_;
};

}  // namespace engine
