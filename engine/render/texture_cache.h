#pragma once
// Pictures by file path, uploaded once and kept for the cache's life. SVG files are rasterised
// at the size they are drawn so they stay sharp: either with the longer side rounded up to a
// multiple of 8 px (Get), or at exactly the drawn size (GetExact); at most 4096 px a side, and
// each file keeps its 8 most recently used sizes. Other formats (PNG) load once at their own
// size. A missing or broken file gives one warning and a visible magenta/black checker
// instead, never a crash.
//
// Cost: a hit is one hash of the path, no allocation. A miss reads the file and rasterises or
// decodes it, which takes milliseconds, and walks the cached sizes to free idle ones (and, past
// the total budget, the least recently used): a size that changes every frame (a scale tween)
// pays that on every 8 px step.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_target.h"
#include "engine/render/screen_geometry.h"
#include "engine/render/svg_size.h"
#include "engine/render/texture.h"

namespace engine {

class TextureCache final : public DeviceListener {
 public:
  static constexpr int kSizeStep = 8;
  static constexpr int kMaxSide = 4096;
  static constexpr std::size_t kSizesPerFile = 8;
  // Vector rasters shown neither on this drawing frame nor the one before (a tween's passing
  // sizes, a hidden panel) keep at most this many bytes of pixels: a new raster first frees the
  // least recently shown beyond it. Small ones stay for the next pop; big ones are made again.
  static constexpr std::size_t kIdleBytes = std::size_t{1} << 20;
  // All vector rasters together, shown or not, keep at most this many bytes of pixels: a scene
  // drawing many pictures at many large sizes makes the least recently used ones again instead
  // of holding them all. A full screen at 4K is 33 MB; the shipped scenes stay far below.
  static constexpr std::size_t kBudgetBytes = std::size_t{256} << 20;

  // Registers with `target` for device resets; the cache must die before the SdlContext.
  // `budgetBytes` replaces kBudgetBytes (a test's small budget).
  explicit TextureCache(RenderTarget& target, std::size_t budgetBytes = kBudgetBytes);
  ~TextureCache() override;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture for drawing at about `pixelWidth` x `pixelHeight` (either may be 0 to follow
  // the other). The texture keeps the picture's own aspect, so draw it into any rectangle.
  // The reference stays valid for the cache's life, across device resets; when this file's
  // sizes are all in use, the least recently used one is rasterised again in place.
  [[nodiscard]] const Texture& Get(const std::filesystem::path& file, int pixelWidth, int pixelHeight);
  // The picture at its own size.
  [[nodiscard]] const Texture& Get(const std::filesystem::path& file) { return Get(file, 0, 0); }
  // As Get, but a raster already made between that size and twice it is returned as it is:
  // for sizes on the move (a guest growing in or shrinking away), which would otherwise
  // rasterise again on every 8 px step and push the held sizes out of the file's slots.
  [[nodiscard]] const Texture& GetNear(const std::filesystem::path& file, int pixelWidth, int pixelHeight);
  // The picture at exactly `pixelWidth` x `pixelHeight` (both above 0), rasterised large enough
  // for both sides and stretched to that shape once here if its own differs, which is what
  // drawing it into such a rectangle would show. Drawn at that size it is a plain pixel copy,
  // where any other size makes the software renderer resample every pixel of every frame. For
  // pictures that hold one size: each new size is a rasterisation. A PNG comes at its own size.
  [[nodiscard]] const Texture& GetExact(const std::filesystem::path& file, int pixelWidth, int pixelHeight);

  // The size the file asks for: an SVG's width/height (or viewBox), a PNG's pixels. nullopt
  // when the file is missing or broken (warned about once, like Get).
  [[nodiscard]] std::optional<PixelSize> NaturalSize(const std::filesystem::path& file);

  // What Get returns for a file that cannot be drawn.
  [[nodiscard]] const Texture& Placeholder() const { return placeholder_; }

  // Uploads every texture again from its source; references stay valid. Runs by itself on a
  // device reset.
  void InvalidateAll();

  // The drawing frame: drawers mark each texture they show with it (Texture::MarkUsed).
  void BeginFrame() { ++frame_; }
  [[nodiscard]] std::uint64_t Frame() const { return frame_; }
  // Frees the rasters of vector pictures neither asked for nor shown since drawing frame
  // `frame` (the pictures of a scene left behind). References handed out stay valid: they
  // show an empty texture, and asking for that size again rasterises it anew. Returns how
  // many were freed.
  std::size_t Trim(std::uint64_t frame);

  // The next rasterisation first frees the vector rasters not shown since drawing frame
  // `frame`, as Trim does: set on a scene's first frame, so the pictures the new scene
  // rasterises never pile on top of the ones only the scene left behind showed.
  void TrimBeforeNextRaster(std::uint64_t frame) { trimBeforeRaster_ = frame; }

  // Live picture textures (the placeholder not counted).
  [[nodiscard]] std::size_t TextureCount() const;
  // Bytes of pixels held by live picture textures.
  [[nodiscard]] std::size_t PixelBytes() const;
  // Pictures decoded or rasterised since creation; a bench watches it to catch per-frame work.
  [[nodiscard]] std::size_t UploadCount() const { return uploads_; }

  void OnDeviceReset() override { InvalidateAll(); }
  void OnTargetDestroyed() override;

 private:
  enum class Kind { Vector, Raster, Broken };
  struct Slot {
    int longSide = 0;  // of the raster
    PixelSize exact;   // the raster stretched to this; 0 x 0 keeps the picture's shape
    std::unique_ptr<Texture> texture;
    std::uint64_t lastUse = 0;
  };
  struct Entry {
    Kind kind = Kind::Broken;
    std::string svg;  // kept so a new size needs no disk read
    SvgSize natural;
    std::vector<Slot> slots;
  };

  Entry& Load(const std::filesystem::path& file);
  void MarkBroken(Entry& entry, const std::filesystem::path& file, const std::string& why);
  [[nodiscard]] const Texture& Find(const std::filesystem::path& file, Entry& entry, int longSide, PixelSize exact);
  [[nodiscard]] int LongSideFor(const Entry& entry, int pixelWidth, int pixelHeight, bool stepped) const;
  // Frees what TrimBeforeNextRaster, kIdleBytes and kBudgetBytes ask for before a new raster
  // of about `incomingBytes`.
  void MakeRoom(std::size_t incomingBytes);
  // The pixel bytes of a raster of `natural`'s shape at `longSide` (or at `exact`).
  [[nodiscard]] static std::size_t RasterBytes(const SvgSize& natural, int longSide, PixelSize exact);
  [[nodiscard]] Texture Rasterise(const Entry& entry, int longSide, PixelSize exact);
  [[nodiscard]] Texture Decode(const std::filesystem::path& file);
  void MakePlaceholder();

  RenderTarget* target_;
  int maxSide_ = kMaxSide;
  std::size_t budgetBytes_;
  bool overBudgetWarned_ = false;  // the warning that shown pictures outgrow the budget, once
  Texture placeholder_;
  std::unordered_map<std::filesystem::path::string_type, Entry> files_;
  std::uint64_t tick_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t trimBeforeRaster_ = 0;  // 0: nothing asked
  std::size_t uploads_ = 0;
};

}  // namespace engine
