/*
 * Keeps flat lists of the components that matter to the picture (cameras, world parts, canvases
 * with their graphics, log viewers and so on) and paints a frame from them. A tree change makes
 * EnsureLists refresh the lists from per-root parts that Collect gathers. Draw then settles each
 * canvas's camera, looks for an opaque overlay that hides everything under it, and paints cameras
 * in depth order, overlay canvases above them and log viewers last. Canvases refer to their
 * graphics by index range and overlays to canvases by index, so those indices hold only until the
 * lists are next laid out.
 */
#include "engine/screen/drawing.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "engine/draw/camera.h"
#include "engine/draw/draw_context.h"
#include "engine/draw/solid_texture.h"
#include "engine/draw/world_drawable.h"
#include "engine/render/render_target.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"
#include "engine/scene/per_root_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scrollbar.h"

namespace engine {

// A null target means nothing is ever drawn, though the lists still work. The texture and text
// caches may be null too, as Draw tests each before starting its frame.
Drawing::Drawing(World& world, RenderTarget* target, TextureCache* textures, TextCache* texts, Resources* resources)
    : world_(world), target_(target), textures_(textures), texts_(texts), resources_(resources) {
  if (target_ != nullptr) solid_ = std::make_unique<SolidTexture>(*target_);
  world.GetServices().surface = this;
}

// Defaulted here, where SolidTexture is a complete type, because destroying solid_ needs its full
// definition.
Drawing::~Drawing() = default;

// Without a target the size is whatever screenSize_ holds, so layout can still ask for one.
PixelSize Drawing::ScreenSize() const {
  if (target_ != nullptr) return {target_->Width(), target_->Height()};
  return screenSize_;
}

// --- lists -------------------------------------------------------------------------------

void Drawing::EnsureLists() {
  // The change count moves as soon as a tree change is marked, so a caller in the middle of a
  // frame also gets fresh lists. When nothing changed the call costs two comparisons.
  if (!dirty_ && seenChange_ == world_.ChangeCount()) return;
  // Read before the flag is cleared: a dirty start walks every root again, not only those that
  // changed.
  const bool all = dirty_;
  dirty_ = false;
  seenChange_ = world_.ChangeCount();
  const PerRootRefresh refresh = RefreshPerRoot(
      rootParts_, spareRootParts_, world_.RootsView(), all, [](RootParts&) {},
      [](Node& root, RootParts& fresh) { Collect(root, -1, nullptr, fresh); });

  // Only the stretches of the roots walked again change; the canvases, a handful, are laid
  // out anew, as their graphics' places move with every stretch before them.
  LayOut(cameras_, rootParts_, &RootParts::cameras, refresh);
  // Collect counts tree numbers separately for each root, so two roots can hold the same number.
  // InRoot brings in the root's index before entries of different roots are sorted together.
  LayOut(worldParts_, rootParts_, &RootParts::worldParts, refresh, [](const WorldEntry& e, std::size_t root) {
    return WorldEntry{e.part, InRoot(root, static_cast<std::uint32_t>(e.tree))};
  });
  LayOut(graphics_, rootParts_, &RootParts::graphics, refresh);
  LayOut(graphicMasks_, rootParts_, &RootParts::graphicMasks, refresh);
  LayOut(buttons_, rootParts_, &RootParts::buttons, refresh);
  LayOut(scrollbars_, rootParts_, &RootParts::scrollbars, refresh);
  LayOut(logViewers_, rootParts_, &RootParts::logViewers, refresh);
  canvases_.clear();
  // Ranges in a root's part count from that root's first graphic and are shifted to places in
  // graphics_. If the first root laid 5 graphics, a range of 0 to 3 in the second becomes 5 to 8.
  std::uint32_t graphicBase = 0;
  for (std::size_t k = 0; k < rootParts_.size(); ++k) {
    const RootParts& r = rootParts_[k];
    for (const CanvasEntry& e : r.canvases)
      canvases_.push_back(CanvasEntry{e.canvas, graphicBase + e.firstGraphic, graphicBase + e.endGraphic,
                                      InRoot(k, static_cast<std::uint32_t>(e.tree)), nullptr});
    graphicBase += r.graphics.laid;
  }
  // The first camera in list order stands in until one on a node named "Main Camera" is found; the
  // first of that name wins. It is null when there are no cameras.
  mainCamera_ = cameras_.empty() ? nullptr : cameras_.front();
  for (Camera* c : cameras_)
    if (c->GetNode().name == "Main Camera") {
      mainCamera_ = c;
      break;
    }
}

namespace {

// What a component is to the lists: found with casts once per class, then kept on each
// component (see DrawRole).
enum class Role : std::uint8_t { None, Canvas, WorldPart, Graphic, Camera, Button, Scrollbar, LogViewer, Mask };

template <class Kind>
bool IsA(Component& c) {
  return dynamic_cast<Kind*>(&c) != nullptr;
}

// The first kind a part is decides its role.
constexpr std::pair<Role, bool (*)(Component&)> kRoles[] = {
    {Role::Canvas, IsA<Canvas>},       {Role::WorldPart, IsA<WorldDrawable>}, {Role::Graphic, IsA<Graphic>},
    {Role::Camera, IsA<Camera>},       {Role::Button, IsA<Button>},           {Role::Scrollbar, IsA<Scrollbar>},
    {Role::LogViewer, IsA<LogViewer>}, {Role::Mask, IsA<RectMask>},
};

// DrawPart is tested first, so a component that has no part in drawing costs one cast instead of a
// try at every kind.
Role Classify(Component& c) {
  if (!IsA<DrawPart>(c)) return Role::None;
  for (const auto& [candidate, is] : kRoles)
    if (is(c)) return candidate;
  return Role::None;
}

// Looks on the component first, then in the memo for its class, and runs the casts only when both
// are blank. Role values are stored as plain bytes, so none may equal kUnclassified or kUnknown.
// None is remembered too, which spares ordinary components the casts from then on.
Role RoleOf(Component& c) {
  if (c.DrawRole() != Component::kUnclassified) return static_cast<Role>(c.DrawRole());
  const std::type_info& cls = typeid(c);
  std::uint8_t role = ClassMemo::Find(cls, typeid(Role));
  if (role == ClassMemo::kUnknown) {
    role = static_cast<std::uint8_t>(Classify(c));
    ClassMemo::Remember(cls, typeid(Role), role);
  }
  c.SetDrawRole(role);
  return static_cast<Role>(role);
}

}  // namespace

// Gathers a subtree depth first. `canvas` is the index in out.canvases of the canvas around this
// node, or -1 for none; `mask` is the nearest live mask above it.
void Drawing::Collect(Node& node, int canvas, const RectMask* mask, RootParts& out) {
  // An inactive or destroyed node hides its whole subtree, so nothing below it is visited.
  if (!node.ActiveInHierarchy() || node.IsDestroyed()) return;
  const auto live = [](Component& c) { return c.Lifecycle().enabledCalled && !c.Lifecycle().destroyed; };
  // This first pass settles the node's canvas and mask before any graphic is stored, so the order
  // of components on the node does not matter.
  int here = canvas;
  const RectMask* below = mask;
  bool maskSeen = false;
  // Each role is a base class reached by single inheritance, so the static casts are safe.
  for (const auto& owned : node.Components()) {
    Component& c = *owned;
    const Role role = RoleOf(c);
    if (role == Role::None) continue;
    if (role == Role::Mask) {
      // The first mask on the node decides, live or not (as a component lookup would).
      if (!maskSeen && live(c)) below = static_cast<RectMask*>(&c);
      maskSeen = true;
      continue;
    }
    // Only a node outside any canvas can open one, and only one. Canvases further down add their
    // graphics to the outer canvas's range, which keeps each range unbroken and apart from the
    // others.
    if (role != Role::Canvas || here != canvas || canvas >= 0) continue;
    auto& found = static_cast<Canvas&>(c);
    if (!live(found) || found.IsNested()) continue;
    here = static_cast<int>(out.canvases.size());
    const auto first = static_cast<std::uint32_t>(out.graphics.items.size());
    // The end is provisional and is set after the children are walked. Taking the tree number here
    // puts the canvas before world parts on the same node.
    out.canvases.push_back(CanvasEntry{&found, first, first, out.treeCount++, nullptr});
  }
  for (const auto& owned : node.Components()) {
    Component& c = *owned;
    const Role role = RoleOf(c);
    if (role == Role::None || role == Role::Canvas || role == Role::Mask || !live(c)) continue;
    switch (role) {
      case Role::WorldPart:
        out.worldParts.items.push_back(WorldEntry{static_cast<WorldDrawable*>(&c), out.treeCount++});
        break;
      case Role::Graphic:
        // A graphic with no canvas around it is left out of the lists and so is never painted.
        if (here >= 0) {
          out.graphics.items.push_back(static_cast<Graphic*>(&c));
          // Stored in step with graphics, one mask per graphic at the same index. It is the
          // inherited mask, not `below`: a mask clips the graphics of its descendants, not those
          // on its own node.
          out.graphicMasks.items.push_back(mask);
        }
        break;
      case Role::Camera:
        out.cameras.items.push_back(static_cast<Camera*>(&c));
        break;
      case Role::Button:
        out.buttons.items.push_back(static_cast<Button*>(&c));
        break;
      case Role::Scrollbar:
        out.scrollbars.items.push_back(static_cast<Scrollbar*>(&c));
        break;
      case Role::LogViewer:
        out.logViewers.items.push_back(static_cast<LogViewer*>(&c));
        break;
      default:
        break;
    }
  }
  node.ForEachActiveChild([&](Node& child) { Collect(child, here, below, out); });
  if (here != canvas)
    out.canvases[static_cast<std::size_t>(here)].endGraphic = static_cast<std::uint32_t>(out.graphics.items.size());
}

// Refreshes the lists first, so a camera added or removed earlier in the frame is taken into
// account. May return null.
Camera* Drawing::MainCamera() {
  EnsureLists();
  return mainCamera_;
}

// Lower depth comes first and is painted over by higher. Equal depths keep list order: depths 0,
// -1, 0 give the second camera, then the first, then the third.
void Drawing::SortCameras() {
  sortedCameras_.assign(cameras_.begin(), cameras_.end());
  // Insertion sort: a handful of cameras, stable, and no allocation.
  for (std::size_t i = 1; i < sortedCameras_.size(); ++i)
    for (std::size_t j = i; j > 0 && sortedCameras_[j]->Depth() < sortedCameras_[j - 1]->Depth(); --j)
      std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
}

// Serves as the test of whether a camera is drawing: -1 means it is not in sortedCameras_, so
// SortCameras must have run since the lists last changed.
int Drawing::CameraRank(const Camera* camera) const {
  for (std::size_t i = 0; i < sortedCameras_.size(); ++i)
    if (sortedCameras_[i] == camera) return static_cast<int>(i);
  return -1;
}

// Cameras are sorted before the loop because CameraRank reads the sorted list. Afterwards an entry
// with a null camera is skipped by both the overlay and the camera pass of Draw.
void Drawing::PrepareCanvases() {
  EnsureLists();
  SortCameras();
  for (CanvasEntry& e : canvases_) {
    Camera* camera = e.canvas->GetCamera();
    // A canvas drops its camera when that camera is no longer enabled, or when it follows the main
    // camera and another one has become main. Asking again after ForgetCamera may still give null.
    const bool stale = camera != nullptr && (!camera->Lifecycle().enabledCalled ||
                                             (e.canvas->FollowsMainCamera() && mainCamera_ && camera != mainCamera_));
    if (stale) {
      e.canvas->ForgetCamera();
      camera = e.canvas->GetCamera();
    }
    e.canvas->Place();
    // Only a camera that is itself drawing shows a canvas.
    e.camera = camera && camera->Lifecycle().enabledCalled && CameraRank(camera) >= 0 ? camera : nullptr;
  }
}

// --- drawing -----------------------------------------------------------------------------

void Drawing::FillBackground() {
  // A missing camera, an empty viewport or a translucent background gets a fully black screen;
  // Draw then blends the translucent background over it.
  const RectF screen{0.0f, 0.0f, static_cast<float>(target_->Width()), static_cast<float>(target_->Height())};
  constexpr Color kBlack{0, 0, 0, 255};
  const Camera* first = sortedCameras_.empty() ? nullptr : sortedCameras_.front();
  const RectF view = first != nullptr ? first->ScreenRect() : RectF{};
  if (first == nullptr || first->Background().a < 255 || view.w <= 0.0f || view.h <= 0.0f) {
    target_->FillRect(screen, kBlack);
    return;
  }
  // Each pixel filled once: the first camera's opaque background in its viewport, black in the
  // bars around it. Later cameras paint over both.
  target_->FillRect(view, first->Background());
  // The top and bottom bars take the full width and the side bars only the view's height, so
  // corners are not filled twice. On a 1920 by 1080 target with a view at x 240, 1440 wide and
  // full height, only the two 240 wide side bars are painted.
  const float right = view.x + view.w, bottom = view.y + view.h;
  const RectF bars[] = {{0.0f, 0.0f, screen.w, view.y},
                        {0.0f, bottom, screen.w, screen.h - bottom},
                        {0.0f, view.y, view.x, view.h},
                        {right, view.y, screen.w - right, view.h}};
  for (const RectF& bar : bars)
    if (bar.w > 0.0f && bar.h > 0.0f) target_->FillRect(bar, kBlack);
}

// Sets the clip to the overlap of the viewport and the mask's window, or to the viewport alone
// without one. A viewport of 800 by 600 and a 200 by 200 window at 700, 500 leave 100 by 100 at
// that corner. With no overlap the size is held at zero, not negative.
void Drawing::ClipTo(const RectMask* mask, const DrawContext& context) {
  RectF clip = context.mapping.viewport;
  if (mask != nullptr)
    if (const auto window = mask->ScreenRect(context.mapping)) {
      const float x0 = std::max(clip.x, window->x), y0 = std::max(clip.y, window->y);
      const float x1 = std::min(clip.x + clip.w, window->x + window->w);
      const float y1 = std::min(clip.y + clip.h, window->y + window->h);
      clip = RectF{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
  target_->SetClip(clip);
}

// `from` is a place in graphics_, not an offset into the canvas; 0 paints it all. The clip must
// already be the viewport on entry, since it is set only when the mask changes from none, and it
// is put back before returning.
void Drawing::PaintCanvas(const CanvasEntry& entry, DrawContext& context, std::uint32_t from) {
  context.canvas = entry.canvas;
  context.canvasScale = entry.canvas->ScaleFactor();
  const RectMask* clipped = nullptr;
  for (std::uint32_t i = std::max(from, entry.firstGraphic); i < entry.endGraphic; ++i) {
    if (graphicMasks_[i] != clipped) {
      clipped = graphicMasks_[i];
      ClipTo(clipped, context);
    }
    graphics_[i]->Paint(context);
  }
  if (clipped != nullptr) ClipTo(nullptr, context);
  context.canvas = nullptr;
}

// Decides whether a cover may become a clear of the whole target. With a smaller viewport the
// clear would also colour the bars around it.
bool Drawing::ViewportIsScreen(const ScreenMapping& mapping) const {
  const RectF& v = mapping.viewport;
  return v.x <= 0.0f && v.y <= 0.0f && v.x + v.w >= static_cast<float>(target_->Width()) &&
         v.y + v.h >= static_cast<float>(target_->Height());
}

Drawing::Cover Drawing::FindCover() const {
  // The topmost overlay graphic that paints the whole frame opaquely: nothing under it shows,
  // so it is not drawn, and its pictures are not even rasterised (a scene fading in from black).
  const RectF screen{0.0f, 0.0f, static_cast<float>(target_->Width()), static_cast<float>(target_->Height())};
  // Walks from the top canvas and its last graphic downwards, so the first hit hides the most. The
  // counters stay one above the index they read, as unsigned values cannot go below zero. Masked
  // graphics are passed over because their clip may cut them short.
  for (std::size_t k = canvasOrder_.size(); k > 0; --k) {
    const CanvasEntry& e = canvases_[canvasOrder_[k - 1]];
    const ScreenMapping mapping = e.camera->Mapping();
    for (std::uint32_t g = e.endGraphic; g > e.firstGraphic; --g) {
      if (graphicMasks_[g - 1] != nullptr) continue;
      if (const auto color = graphics_[g - 1]->CoverColor(screen, mapping)) return Cover{true, k - 1, g - 1, *color};
    }
  }
  return Cover{};
}

void Drawing::Draw() {
  if (target_ == nullptr) return;
  if (textures_ != nullptr) {
    textures_->BeginFrame();
    // The first frame of the new scene marks what it shows; what the old one alone showed goes.
    if (framesToTrim_ == kTrimAfterFrames) {
      trimSince_ = textures_->Frame();
      textures_->TrimBeforeNextRaster(trimSince_);
    }
    // Counts down one per drawn frame and stops at -1, so the trim happens once per unload. Were
    // kTrimAfterFrames 2, the third draw would trim what has gone unused since the first.
    if (framesToTrim_ >= 0 && --framesToTrim_ < 0) textures_->Trim(trimSince_);
    // Sizes a picture held only for a moment (a pop, a tween) do not pile up over a long stage.
    if (textures_->Frame() % kTrimUnusedEvery == 0 && textures_->Frame() > kTrimUnusedEvery)
      textures_->Trim(textures_->Frame() - kTrimUnusedEvery);
  }
  if (texts_ != nullptr) texts_->BeginFrame();
  PrepareCanvases();
  target_->BeginFrameUnfilled();
  DrawContext context;
  context.target = target_;
  context.textures = textures_;
  context.texts = texts_;
  context.resources = resources_;
  // Null when there is no solid texture or it is empty, so a part has to check before using it.
  context.solid = solid_ && !solid_->Get().Empty() ? &solid_->Get() : nullptr;

  // Overlay canvases, over every camera, by sorting order.
  canvasOrder_.clear();
  for (std::uint32_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i].camera != nullptr && canvases_[i].canvas->Mode() == Canvas::RenderMode::Overlay)
      canvasOrder_.push_back(i);
  // The tree number settles equal sorting orders, since std::sort does not keep the order of
  // equals and overlays could otherwise swap places.
  std::sort(canvasOrder_.begin(), canvasOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const int oa = canvases_[a].canvas->SortingOrder(), ob = canvases_[b].canvas->SortingOrder();
    return oa != ob ? oa < ob : canvases_[a].tree < canvases_[b].tree;
  });
  const Cover cover = FindCover();
  // A cover painted over the whole frame is the frame: the frame is cleared to its colour, the
  // cheapest fill on every renderer (a software OpenGL driver builds no shader for a clear, and
  // a scene's first frame under its fade is nothing else), and the cover itself is not drawn.
  const bool clearedToCover = cover.found && ViewportIsScreen(canvases_[canvasOrder_[cover.overlay]].camera->Mapping());
  if (clearedToCover)
    target_->Clear(cover.color);
  else
    FillBackground();

  for (Camera* camera : sortedCameras_) {
    if (cover.found) break;  // hidden under the cover
    context.mapping = camera->Mapping();
    const RectF& view = context.mapping.viewport;
    if (view.w <= 0.0f || view.h <= 0.0f) continue;
    target_->SetClip(view);
    if (camera != sortedCameras_.front() || camera->Background().a < 255)  // else FillBackground did it
      target_->FillRect(view, camera->Background());
    // Rebuilt for each camera, because canvases in camera mode belong to one camera while world
    // parts are offered to all of them.
    items_.clear();
    for (const WorldEntry& e : worldParts_)
      items_.push_back(DrawItem{e.part->LayerIndex(), e.part->OrderInLayer(), e.tree, e.part, 0});
    for (std::uint32_t i = 0; i < canvases_.size(); ++i) {
      const CanvasEntry& e = canvases_[i];
      if (e.camera == camera && e.canvas->Mode() == Canvas::RenderMode::Camera)
        items_.push_back(DrawItem{e.canvas->LayerIndex(), e.canvas->SortingOrder(), e.tree, nullptr, i});
    }
    // Layer outweighs order, and order outweighs tree place: layer 0 with order 5 is painted
    // before layer 1 with order 0. World parts and canvases share this one sequence, so a canvas
    // can lie between two parts.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      return a.tree < b.tree;
    });
    for (const DrawItem& item : items_) {
      if (item.part != nullptr)
        item.part->Paint(context);
      else
        PaintCanvas(canvases_[item.canvas], context);
    }
  }

  // Starts at the covering canvas, as those below it are hidden. If the cover is graphic 12,
  // painting starts at 13 when the clear already stands for it, and at 12 otherwise. Canvases
  // above it are painted whole.
  for (std::size_t k = cover.found ? cover.overlay : 0; k < canvasOrder_.size(); ++k) {
    const std::uint32_t i = canvasOrder_[k];
    context.mapping = canvases_[i].camera->Mapping();
    target_->SetClip(context.mapping.viewport);
    PaintCanvas(canvases_[i], context,
                cover.found && k == cover.overlay ? cover.graphic + (clearedToCover ? 1U : 0U) : 0U);
  }
  target_->ClearClip();

  // Painted after the clip is lifted and even when a cover hid the cameras, so they lie over
  // everything. Without a main camera they get a default mapping whose viewport is the whole
  // target.
  if (!logViewers_.empty()) {
    if (mainCamera_ != nullptr) {
      context.mapping = mainCamera_->Mapping();
    } else {
      context.mapping = ScreenMapping{};
      context.mapping.viewport =
          RectF{0.0f, 0.0f, static_cast<float>(target_->Width()), static_cast<float>(target_->Height())};
    }
    for (LogViewer* viewer : logViewers_) viewer->Paint(context);
  }
  target_->EndFrame();
}

// Drops the per-root parts and forces a full walk at the next EnsureLists. The flat lists and
// mainCamera_ keep their old pointers until then, so read them only after that call. Another
// unload during the countdown to the trim starts it again.
void Drawing::SceneUnloading() {
  pointer_.Reset();
  dirty_ = true;
  rootParts_.clear();
  spareRootParts_.clear();
  if (textures_ != nullptr) framesToTrim_ = kTrimAfterFrames;
}

}  // namespace engine
