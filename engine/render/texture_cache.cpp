/*
 * Serves pictures from one entry per path: a decoded image, SVG text with several rasters of it,
 * or a broken mark answered with the placeholder. A request goes through Load, is turned into a
 * long side in pixels, and ends in Find, which returns a matching slot or rasterises a new one
 * after MakeRoom has freed old ones. Two clocks decide what goes: the drawing frame a texture was
 * last marked with, and a tick that rises with requests. Textures sit behind pointers and are
 * emptied or refilled in place, so references handed out survive eviction, device resets and
 * growth of the slot list.
 */
#include "engine/render/texture_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/svg_raster.h"

namespace engine {
namespace {

// Goes by the name alone, in any letter case. The lambda takes unsigned char because std::tolower
// is undefined for negative values.
bool IsSvg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// An empty file gives an empty string; nullopt is for one that cannot be opened or read.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

TextureCache::TextureCache(RenderTarget& target, std::size_t budgetBytes)
    : target_(&target), budgetBytes_(budgetBytes) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(target.Sdl(), &info) == 0) {
    // 0 means "no limit" (the software renderer).
    if (info.max_texture_width > 0) maxSide_ = std::min(maxSide_, info.max_texture_width);
    if (info.max_texture_height > 0) maxSide_ = std::min(maxSide_, info.max_texture_height);
    // Rounded down to a whole step, so a side clamped to the limit is still a multiple of 8: a
    // limit of 2047 becomes 2040.
    maxSide_ = std::max(kSizeStep, maxSide_ / kSizeStep * kSizeStep);
  }
  MakePlaceholder();
  target.AddDeviceListener(this);
}

TextureCache::~TextureCache() {
  if (target_ != nullptr) target_->RemoveDeviceListener(this);
}

const Texture& TextureCache::Get(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
  if (target_ == nullptr) return placeholder_;
  Entry& entry = Load(file);
  // Rises before the slot is stamped, so `lastUse` puts a file's sizes in the order they were
  // asked for.
  ++tick_;
  if (entry.kind == Kind::Broken) return placeholder_;
  if (entry.kind == Kind::Raster) {
    // Load gives a raster entry its single slot, and the requested size plays no part.
    const Texture& texture = *entry.slots.front().texture;
    return texture.Empty() ? placeholder_ : texture;
  }
  return Find(file, entry, LongSideFor(entry, pixelWidth, pixelHeight, true), PixelSize{});
}

const Texture& TextureCache::GetNear(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
  if (target_ == nullptr) return placeholder_;
  Entry& entry = Load(file);
  if (entry.kind == Kind::Vector) {
    const int longSide = LongSideFor(entry, pixelWidth, pixelHeight, true);
    Slot* larger = nullptr;
    // Picks the smallest raster that is large enough. With 64 wanted and 72, 120 and 136 held, 72
    // is returned; 136 is past twice the size. Slots with an exact size are passed over because
    // their shape may be stretched.
    for (Slot& slot : entry.slots)
      if (slot.exact.width == 0 && !slot.texture->Empty() && slot.longSide >= longSide &&
          slot.longSide <= 2 * longSide && (larger == nullptr || slot.longSide < larger->longSide))
        larger = &slot;
    if (larger != nullptr) {
      larger->lastUse = ++tick_;
      // Marked at once, so a raster made later in this frame does not count it as idle.
      larger->texture->MarkUsed(frame_);
      return *larger->texture;
    }
  }
  return Get(file, pixelWidth, pixelHeight);
}

const Texture& TextureCache::GetExact(const std::filesystem::path& file, int pixelWidth, int pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return Get(file, pixelWidth, pixelHeight);
  if (target_ == nullptr) return placeholder_;
  Entry& entry = Load(file);
  ++tick_;
  // A decoded picture or a broken file has no sizes to choose from, so Get answers. The tick rises
  // twice on this path, which does no harm as only its order counts.
  if (entry.kind != Kind::Vector) return Get(file, pixelWidth, pixelHeight);
  // Each side is capped by itself, so 5000 x 1000 under a limit of 4096 becomes 4096 x 1000.
  const PixelSize exact{std::min(pixelWidth, maxSide_), std::min(pixelHeight, maxSide_)};
  return Find(file, entry, LongSideFor(entry, exact.width, exact.height, false), exact);
}

const Texture& TextureCache::Find(const std::filesystem::path& file, Entry& entry, int longSide, PixelSize exact) {
  for (Slot& slot : entry.slots) {
    // Both sizes must match: a stepped raster and a stretched one can have the same long side but
    // different pixels. A freed slot keeps its sizes, hence the test for an empty texture.
    if (slot.longSide == longSide && slot.exact == exact && !slot.texture->Empty()) {
      slot.lastUse = tick_;
      return *slot.texture;
    }
  }
  // Runs before the raster is made, so old pixels are released before new ones are uploaded. It
  // may empty slots of this very entry, which are then reused first below.
  MakeRoom(RasterBytes(entry.natural, longSide, exact));
  Texture made = Rasterise(entry, longSide, exact);
  // One failed size marks the whole file as broken, so its other sizes give the placeholder from
  // then on as well.
  if (made.Empty()) {
    MarkBroken(entry, file, SDL_GetError());
    return placeholder_;
  }
  Slot* slot = nullptr;
  if (entry.slots.size() < kSizesPerFile) {
    // Growing the vector moves the slots but not the textures they point to.
    slot = &entry.slots.emplace_back(Slot{0, PixelSize{}, std::make_unique<Texture>(), 0});
  } else {
    // A trimmed (empty) slot goes first, then the least recently used.
    slot = &*std::min_element(entry.slots.begin(), entry.slots.end(), [](const Slot& a, const Slot& b) {
      const bool emptyA = a.texture->Empty(), emptyB = b.texture->Empty();
      return emptyA != emptyB ? emptyA : a.lastUse < b.lastUse;
    });
  }
  slot->longSide = longSide;
  slot->exact = exact;
  slot->lastUse = tick_;
  *slot->texture = std::move(made);
  // Marked as shown already, so another raster made before the caller draws this one does not take
  // it for idle.
  slot->texture->MarkUsed(frame_);
  return *slot->texture;
}

std::size_t TextureCache::Trim(std::uint64_t frame) {
  std::size_t freed = 0;
  for (auto& [name, entry] : files_) {
    // Only vector pictures are made again on request; Get has no path that reloads an emptied
    // raster picture.
    if (entry.kind != Kind::Vector) continue;
    for (Slot& slot : entry.slots)
      if (slot.texture->UsedOn() < frame && !slot.texture->Empty()) {
        slot.texture->Reset();
        ++freed;
      }
  }
  return freed;
}

namespace {
// Widened before multiplying; a 4096 x 4096 texture comes to 64 MB.
std::size_t BytesOf(const Texture& texture) {
  return std::size_t{4} * static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height());
}
}  // namespace

// Estimates the cost before the raster exists. A 200 x 50 drawing at a long side of 96 has ratio
// 0.25, so it counts as 96 x 24 pixels, 9216 bytes. A drawing without a size is taken as square.
std::size_t TextureCache::RasterBytes(const SvgSize& natural, int longSide, PixelSize exact) {
  if (exact.width > 0 && exact.height > 0)
    return std::size_t{4} * static_cast<std::size_t>(exact.width) * static_cast<std::size_t>(exact.height);
  const float longer = std::max(natural.width, natural.height);
  const float shorter = std::min(natural.width, natural.height);
  const float ratio = longer > 0.0f ? std::clamp(shorter / longer, 0.0f, 1.0f) : 1.0f;
  const auto side = static_cast<std::size_t>(longSide);
  return std::size_t{4} * side *
         std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(ratio * static_cast<float>(side))));
}

void TextureCache::MakeRoom(std::size_t incomingBytes) {
  // A one-time request: cleared here, so later rasters in the scene do not trim again.
  if (trimBeforeRaster_ != 0) {
    Trim(trimBeforeRaster_);
    trimBeforeRaster_ = 0;
  }
  // These pointers hold because nothing below adds or removes slots; textures are only emptied.
  std::vector<Slot*> held;
  std::size_t idleBytes = 0;
  std::size_t heldBytes = 0;
  for (auto& [name, entry] : files_) {
    if (entry.kind != Kind::Vector) continue;
    for (Slot& slot : entry.slots) {
      if (slot.texture->Empty()) continue;
      held.push_back(&slot);
      heldBytes += BytesOf(*slot.texture);
      // Written as a sum because `frame_ - 1` would wrap round on frame 0.
      if (slot.texture->UsedOn() + 1 < frame_) idleBytes += BytesOf(*slot.texture);
    }
  }
  if (idleBytes <= kIdleBytes && heldBytes + incomingBytes <= budgetBytes_) return;
  // Least recently shown first, then least recently asked for.
  std::sort(held.begin(), held.end(), [](const Slot* a, const Slot* b) {
    const std::uint64_t ua = a->texture->UsedOn(), ub = b->texture->UsedOn();
    return ua != ub ? ua < ub : a->lastUse < b->lastUse;
  });
  for (Slot* slot : held) {
    const bool idle = slot->texture->UsedOn() + 1 < frame_;
    const bool overIdle = idle && idleBytes > kIdleBytes;
    const bool overBudget = heldBytes + incomingBytes > budgetBytes_;
    // Idle textures sort first, so once neither limit is exceeded no later slot can need freeing.
    // With three idle ones of 0.5 MB and the budget met, the first goes and the walk stops at 1 MB
    // left. If the new raster alone exceeds the budget, every slot is emptied and it is made all
    // the same.
    if (!overIdle && !overBudget) break;
    const std::size_t bytes = BytesOf(*slot->texture);
    if (idle) idleBytes -= bytes;
    heldBytes -= bytes;
    // A texture already drawn this frame is on the screen's pixels; its holder sees an empty
    // texture and asks again next frame.
    if (!idle && !overBudgetWarned_) {
      overBudgetWarned_ = true;
      Log::Warning("The pictures on screen need more than " + std::to_string(budgetBytes_ >> 20) +
                   " MB of textures; the least recently used are made again as needed");
    }
    slot->texture->Reset();
  }
}

// Fractions round up, so a width of 23.5 gives 24. The first call for a file does the full load,
// decoding included.
std::optional<PixelSize> TextureCache::NaturalSize(const std::filesystem::path& file) {
  const Entry& entry = Load(file);
  if (entry.kind == Kind::Broken) return std::nullopt;
  return PixelSize{static_cast<int>(std::ceil(entry.natural.width)), static_cast<int>(std::ceil(entry.natural.height))};
}

TextureCache::Entry& TextureCache::Load(const std::filesystem::path& file) {
  // Broken entries are found here too, which is what stops a bad file from being read on every
  // request.
  if (auto found = files_.find(file.native()); found != files_.end()) return found->second;
  // A new entry starts as Broken and becomes usable only when its kind is set further down.
  // References to map elements survive later insertions, so callers can hold on to the Entry.
  Entry& entry = files_[file.native()];
  if (target_ == nullptr) return entry;  // Broken, quietly: there is nothing to draw on
  if (!IsSvg(file)) {
    Texture decoded = Decode(file);
    if (decoded.Empty()) {
      MarkBroken(entry, file, SDL_GetError());
      return entry;
    }
    entry.kind = Kind::Raster;
    entry.natural = {static_cast<float>(decoded.Width()), static_cast<float>(decoded.Height())};
    entry.slots.push_back(Slot{0, PixelSize{}, std::make_unique<Texture>(std::move(decoded)), tick_});
    return entry;
  }
  std::optional<std::string> text = ReadWhole(file);
  if (!text) {
    MarkBroken(entry, file, "cannot read the file");
    return entry;
  }
  entry.svg = std::move(*text);
  // The order of the checks matters: the text has to pass this one before the sizeless case below
  // may hand it to the rasteriser.
  if (const std::optional<std::string> fault = SvgSizeFault(entry.svg)) {
    // Caught here because SDL_image leaks the parse of a file it then refuses for its size.
    MarkBroken(entry, file, *fault);
    return entry;
  }
  if (const std::optional<SvgSize> size = ReadSvgSize(entry.svg)) {
    entry.natural = *size;
  } else if (entry.svg.find("<svg") == std::string::npos) {
    // Caught here because SDL_image 2.6 leaks the parse of a file it then rejects.
    MarkBroken(entry, file, "not an SVG");
    return entry;
  } else {
    // No size on the root: nanosvg falls back to the drawing's bounds, so ask it (a drawing
    // past the raster cap is refused, never allocated).
    const Surface surface = RasteriseSvg(entry.svg, 0, 0);
    if (!surface) {
      MarkBroken(entry, file, SDL_GetError());
      return entry;
    }
    entry.natural = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
  }
  // No raster is made yet; Find does that once a size is known. The surface used to measure a
  // sizeless drawing is thrown away.
  entry.kind = Kind::Vector;
  return entry;
}

void TextureCache::MarkBroken(Entry& entry, const std::filesystem::path& file, const std::string& why) {
  // Once per file: the entry stays broken, so later calls neither retry nor warn again.
  entry.kind = Kind::Broken;
  // The slots are left alone: references into them stay valid, and InvalidateAll may be walking
  // them during this call. The kind alone keeps their textures from being handed out.
  entry.svg.clear();
  Log::Warning("Picture " + file.string() + " cannot be drawn (" + why + "); showing a placeholder");
}

// Gives the longer side of a raster that covers both requested sides, short of the size limit.
// With both at 0 the scale stays 1, the picture's own size.
int TextureCache::LongSideFor(const Entry& entry, int pixelWidth, int pixelHeight, bool stepped) const {
  const SvgSize& natural = entry.natural;
  float scale = 1.0f;
  if (pixelWidth > 0 || pixelHeight > 0) {
    // The larger scale wins. A 100 x 50 drawing asked for at 60 x 40 has scales 0.6 and 0.8, so
    // its long side is 80 and the raster 80 x 40.
    scale = std::max(pixelWidth > 0 ? static_cast<float>(pixelWidth) / natural.width : 0.0f,
                     pixelHeight > 0 ? static_cast<float>(pixelHeight) / natural.height : 0.0f);
  }
  const float wanted = std::min(std::max(natural.width, natural.height) * scale, static_cast<float>(maxSide_));
  // The small allowance keeps float noise (64.00001) from costing a whole extra step.
  const int side = static_cast<int>(std::ceil(wanted - 0.001f));
  // Rounds up to the next step: 61 becomes 64, and 64 stays 64.
  const int rounded = stepped ? (side + kSizeStep - 1) / kSizeStep * kSizeStep : side;
  return std::clamp(rounded, stepped ? kSizeStep : 1, maxSide_);
}

Texture TextureCache::Rasterise(const Entry& entry, int longSide, PixelSize exact) {
  if (target_ == nullptr) return {};
  // Only the longer side is passed on; the 0 lets the other follow from the drawing's shape.
  const bool wide = entry.natural.width >= entry.natural.height;
  Surface surface = RasteriseSvg(entry.svg, wide ? longSide : 0, wide ? 0 : longSide);
  if (!surface) return {};
  // Skipped when the raster already has the wanted shape. Otherwise an 80 x 40 raster made for a
  // 60 x 40 request is squeezed to that here. The copy takes the source's pixel format because
  // SDL's stretch needs both surfaces in the same one.
  if (exact.width > 0 && exact.height > 0 && (surface->w != exact.width || surface->h != exact.height)) {
    // The same linear stretch the software renderer would do on every draw, done once. Should
    // it fail, the raster as it is still draws right, only dearer.
    Surface stretched(SDL_CreateRGBSurfaceWithFormat(0, exact.width, exact.height, 32, surface->format->format));
    if (stretched && SDL_SoftStretchLinear(surface.get(), nullptr, stretched.get(), nullptr) == 0)
      surface = std::move(stretched);
  }
  Texture texture = Texture::FromSurface(target_->Sdl(), surface.get());
  ++uploads_;
  return texture;
}

// Empty when either the load or the upload fails. Nothing is marked here; the callers do that,
// with SDL's error text as the reason.
Texture TextureCache::Decode(const std::filesystem::path& file) {
  if (target_ == nullptr) return {};
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (surface == nullptr) return {};
  Texture texture = Texture::FromSurface(target_->Sdl(), surface);
  SDL_FreeSurface(surface);
  ++uploads_;
  return texture;
}

void TextureCache::MakePlaceholder() {
  constexpr int kCells = 8;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kCells, kCells, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  for (int y = 0; y < kCells; ++y) {
    // Rows are stepped by pitch, in bytes, since SDL may pad a row beyond its pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < kCells; ++x) {
      row[x] = ((x + y) % 2 == 0) ? SDL_MapRGBA(surface->format, 255, 0, 255, 255)
                                  : SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    }
  }
  // Unsmoothed scaling keeps the cells sharp when the small checker is stretched over a large
  // picture. Assigning in place keeps references to the placeholder valid.
  placeholder_ = Texture::FromSurface(target_->Sdl(), surface, Texture::Filter::Pixelated);
  SDL_FreeSurface(surface);
}

void TextureCache::InvalidateAll() {
  if (target_ == nullptr) return;
  MakePlaceholder();
  for (auto& [name, entry] : files_) {
    const std::filesystem::path file(name);
    for (Slot& slot : entry.slots) {
      // Has to be read before Reset, after which every slot looks trimmed. Without it a device
      // reset would bring back all the sizes that had been freed.
      const bool trimmed = entry.kind == Kind::Vector && slot.texture->Empty();
      slot.texture->Reset();
      if (trimmed) continue;  // made again when next asked for
      // An SVG is made again from the text kept in memory, at the slot's recorded sizes; other
      // formats are read from disk again.
      if (entry.kind == Kind::Vector) *slot.texture = Rasterise(entry, slot.longSide, slot.exact);
      if (entry.kind == Kind::Raster) *slot.texture = Decode(file);
      // Once one size has failed the entry is Broken, so its remaining slots are only emptied and
      // the warning comes once.
      if (entry.kind != Kind::Broken && slot.texture->Empty()) MarkBroken(entry, file, SDL_GetError());
    }
  }
}

std::size_t TextureCache::TextureCount() const {
  std::size_t count = 0;
  for (const auto& [name, entry] : files_) {
    for (const Slot& slot : entry.slots) count += slot.texture->Empty() ? 0 : 1;
  }
  return count;
}

// Includes decoded pictures, which MakeRoom leaves out of its sums, so the total can exceed
// `budgetBytes_`.
std::size_t TextureCache::PixelBytes() const {
  std::size_t bytes = 0;
  for (const auto& [name, entry] : files_)
    for (const Slot& slot : entry.slots) bytes += BytesOf(*slot.texture);
  return bytes;
}

// Slots and placeholder are emptied but kept, so old references stay valid and show nothing. From
// here on the getters return the empty placeholder, and a null target stops further uploads.
void TextureCache::OnTargetDestroyed() {
  for (auto& [name, entry] : files_) {
    for (Slot& slot : entry.slots) slot.texture->Reset();
  }
  placeholder_.Reset();
  target_ = nullptr;
}

}  // namespace engine
