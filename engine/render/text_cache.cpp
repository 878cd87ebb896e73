/*
 * Renders strings to textures with SDL_ttf and keeps them in a list ordered by last use, with a
 * hash index over it. Render finds the font, then the line; a miss is pushed to the front, drawn
 * and indexed before old lines are dropped from the back. The keys of both maps are views into
 * strings that the fonts and lines own, so an index entry has to go before the line it points at.
 * The lookup of the default font files is separate state shared by the whole process.
 */
#include "engine/render/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/run_soon.h"
#include "engine/render/font_lookup.h"

namespace engine {

// Owns the path text that its FontKey views, so `file` must not change once the font is in the
// map. Lines hold the address of a Font, which stays put because the map stores it behind a
// unique_ptr.
struct TextCache::Font {
  std::filesystem::path::string_type file;
  int pixelSize = 0;
  TTF_Font* ttf = nullptr;
};

namespace {
std::size_t BytesOf(const Texture& texture) {
  return std::size_t{4} * static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height());
}

std::size_t Mix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
}  // namespace

std::size_t TextCache::FontKeyHash::operator()(const FontKey& key) const {
  return Mix(std::hash<std::string_view>()(key.file), std::hash<int>()(key.pixelSize));
}

std::size_t TextCache::LineKeyHash::operator()(const LineKey& key) const {
  std::size_t seed = std::hash<std::string_view>()(key.text);
  // The address stands for both file and pixel size, since FindFont keeps one Font per pair until
  // the cache dies.
  seed = Mix(seed, std::hash<const void*>()(key.font));
  seed = Mix(seed, std::hash<int>()(key.wrapWidth));
  return Mix(seed, std::hash<std::uint32_t>()(key.ink));
}

namespace {
struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
};

FontFiles LookUpFonts() {
  return {FindFontFile(TextCache::kFontFamily, false), FindFontFile(TextCache::kFontFamily, true)};
}

// One lookup per process: started early on a thread, or done by the first ask. Texts ask on
// every paint, so a finished lookup is read without the lock.
struct FontLookup {
  std::mutex mutex;
  std::future<FontFiles> pending;
  std::optional<FontFiles> found;
  std::atomic<const FontFiles*> ready{nullptr};
};

FontLookup& Lookup() {
  static FontLookup lookup;
  return lookup;
}

const FontFiles& Fonts() {
  FontLookup& lookup = Lookup();
  // Pairs with the release store below: a thread that sees the pointer also sees the finished
  // paths behind it.
  if (const FontFiles* files = lookup.ready.load(std::memory_order_acquire)) return *files;
  const std::lock_guard lock(lookup.mutex);
  // A future gives its answer once and is invalid afterwards, so the result moves into `found`,
  // which is not written again. That keeps the published pointer good for the rest of the run.
  if (!lookup.found) lookup.found = lookup.pending.valid() ? lookup.pending.get() : LookUpFonts();
  lookup.ready.store(&*lookup.found, std::memory_order_release);
  return *lookup.found;
}
}  // namespace

void TextCache::StartFontLookup() {
  FontLookup& lookup = Lookup();
  const std::lock_guard lock(lookup.mutex);
  // Both are tested because `pending` turns invalid again once Fonts has taken its answer.
  if (lookup.found || lookup.pending.valid()) return;
  lookup.pending = RunSoon(LookUpFonts);
}

const std::filesystem::path& TextCache::DefaultFont() { return Fonts().regular; }

const std::filesystem::path& TextCache::BoldFont() { return Fonts().bold; }

// The capacity is at least 1, or Render would drop the very line whose texture it is about to
// return.
TextCache::TextCache(RenderTarget& target, std::size_t capacity)
    : target_(&target), capacity_(std::max<std::size_t>(capacity, 1)) {
  target.AddDeviceListener(this);
}

TextCache::~TextCache() {
  if (target_ != nullptr) target_->RemoveDeviceListener(this);
  Clear();
  // After the last TTF_Quit a close would touch freed FreeType state; leaking is the lesser harm.
  if (TTF_WasInit() > 0) {
    for (auto& [key, font] : fonts_) {
      if (font->ttf != nullptr) TTF_CloseFont(font->ttf);
    }
  }
}

// Opens a font on first use and returns the stored one after that. A font that fails to open is
// stored too, with a null `ttf`, so it is neither tried nor logged again; callers have to test for
// null.
const TextCache::Font& TextCache::FindFont(const std::filesystem::path& file, int pixelSize) {
  if (auto found = fonts_.find(FontKey{file.native(), pixelSize}); found != fonts_.end()) {
    return *found->second;
  }
  auto font = std::make_unique<Font>();
  font->file = file.native();
  font->pixelSize = pixelSize;
  // At SDL_ttf's default 72 dpi a point is a pixel.
  font->ttf = TTF_OpenFont(file.c_str(), pixelSize);
  if (font->ttf == nullptr) {
    Log::Error("Font " + file.string() + " at " + std::to_string(pixelSize) + " px cannot be opened (" +
               TTF_GetError() + "); its text is not drawn");
  }
  // The stored key must view the Font's own string, not the caller's path, which may be gone by
  // the next lookup.
  const FontKey key{font->file, pixelSize};
  return *fonts_.emplace(key, std::move(font)).first->second;
}

const Texture* TextCache::Render(std::string_view utf8, const std::filesystem::path& font, int pixelSize, int wrapWidth,
                                 Color ink) {
  if (target_ == nullptr || utf8.empty() || pixelSize <= 0) return nullptr;
  const Font& face = FindFont(font, pixelSize);
  if (face.ttf == nullptr) return nullptr;
  // Negative widths mean no wrapping, so they share one entry with 0.
  wrapWidth = std::max(wrapWidth, 0);
  // Alpha is left out, so inks that differ only in alpha share a texture. Red 255, green 128, blue
  // 0 packs to 0xFF8000.
  const std::uint32_t rgb = (std::uint32_t{ink.r} << 16) | (std::uint32_t{ink.g} << 8) | std::uint32_t{ink.b};
  if (auto hit = index_.find(LineKey{utf8, &face, wrapWidth, rgb}); hit != index_.end()) {
    // Splicing relinks the node without moving it, so the iterator held in `index_` stays right.
    lines_.splice(lines_.begin(), lines_, hit->second);
    hit->second->usedOn = frame_;
    const Texture& texture = hit->second->texture;
    return texture.Empty() ? nullptr : &texture;
  }
  // A failed render is kept too (as an empty texture), so its error is logged once, not per frame.
  lines_.push_front(Line{std::string(utf8), &face, wrapWidth, rgb, {}, frame_});
  Line& line = lines_.front();
  line.texture = Draw(line);
  bytes_ += BytesOf(line.texture);
  // The key views the text inside the list node, not `utf8`, whose storage belongs to the caller.
  // Of the two loops below, the second frees by age: on frame 10 a line last used on 8 may go, one
  // used on 9 stays.
  index_.emplace(LineKey{line.text, line.font, line.wrapWidth, line.ink}, lines_.begin());
  while (lines_.size() > capacity_) DropOldest();
  while (bytes_ > kIdleFromBytes && lines_.back().usedOn + 1 < frame_) DropOldest();
  // The new line outlives both loops: the capacity is at least 1, and its `usedOn` is the current
  // frame.
  return line.texture.Empty() ? nullptr : &line.texture;
}

// Needs a non-empty list. The index entry goes first because its key views the text that pop_back
// destroys.
void TextCache::DropOldest() {
  const Line& oldest = lines_.back();
  index_.erase(LineKey{oldest.text, oldest.font, oldest.wrapWidth, oldest.ink});
  bytes_ -= BytesOf(oldest.texture);
  lines_.pop_back();
}

Texture TextCache::Draw(const Line& line) {
  // Each cast keeps the low eight bits: 0xFF8000 >> 8 is 0xFF80, which leaves 0x80 for green.
  const SDL_Color ink{static_cast<Uint8>(line.ink >> 16), static_cast<Uint8>(line.ink >> 8),
                      static_cast<Uint8>(line.ink), 255};
  // The plain call sets a single line, so a '\n' needs the wrapping one even at width 0, where it
  // breaks at newlines only.
  const bool wrapped = line.wrapWidth > 0 || line.text.find('\n') != std::string::npos;
  SDL_Surface* surface = wrapped ? TTF_RenderUTF8_Blended_Wrapped(line.font->ttf, line.text.c_str(), ink,
                                                                  static_cast<Uint32>(line.wrapWidth))
                                 : TTF_RenderUTF8_Blended(line.font->ttf, line.text.c_str(), ink);
  if (surface == nullptr) {
    Log::Error("Cannot render text \"" + line.text + "\": " + TTF_GetError());
    return {};
  }
  Texture texture = Texture::FromSurface(target_->Sdl(), surface);
  SDL_FreeSurface(surface);
  ++uploads_;
  return texture;
}

// Uses the default ink, so text measured here and drawn in another colour takes two entries. As a
// miss can drop old lines, pointers from earlier Render calls may end here too.
PixelSize TextCache::Measure(std::string_view utf8, const std::filesystem::path& font, int pixelSize, int wrapWidth) {
  const Texture* texture = Render(utf8, font, pixelSize, wrapWidth);
  return texture != nullptr ? texture->Size() : PixelSize{};
}

std::optional<char32_t> TextCache::MissingGlyph(std::string_view utf8, const std::filesystem::path& font) {
  const Font& face = FindFont(font, 16);
  for (std::size_t at = 0; at < utf8.size();) {
    // UTF-8 by its lead byte; a broken sequence counts as U+FFFD.
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // Length 0 marks a byte that cannot start a character, such as a stray continuation byte.
    const std::size_t length = lead < 0x80         ? 1
                               : lead >> 5 == 0x6  ? 2
                               : lead >> 4 == 0xE  ? 3
                               : lead >> 3 == 0x1E ? 4
                                                   : 0;
    char32_t code = 0xFFFD;
    if (length > 0 && at + length <= utf8.size()) {
      // The shifted mask strips the length bits from the lead byte. For C3 A9, 0xC3 & 0x1F is 3,
      // and (3 << 6) | 0x29 gives U+00E9.
      code = length == 1 ? lead : lead & (0x7F >> length);
      for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
    }
    at += std::max<std::size_t>(length, 1);
    if (code == '\n') continue;
    if (face.ttf == nullptr || TTF_GlyphIsProvided32(face.ttf, static_cast<Uint32>(code)) == 0) return code;
  }
  return std::nullopt;
}

int TextCache::LineHeight(const std::filesystem::path& font, int pixelSize) {
  if (pixelSize <= 0) return 0;
  const Font& face = FindFont(font, pixelSize);
  return face.ttf != nullptr ? TTF_FontLineSkip(face.ttf) : 0;
}

// The index goes first, since its keys view text owned by the lines. Every pointer Render returned
// is dead after this.
void TextCache::Clear() {
  index_.clear();
  lines_.clear();
  bytes_ = 0;
}

// With a null target Render returns nullptr and the destructor skips unregistering; LineHeight and
// MissingGlyph need only the fonts and go on working.
void TextCache::OnTargetDestroyed() {
  Clear();
  target_ = nullptr;
}

}  // namespace engine
