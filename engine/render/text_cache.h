#pragma once
// Text drawn with SDL2_ttf. Fonts are opened once per (file, pixel size); each rendered string
// is kept as a texture, keyed by text, font, size, wrap width and ink, and the least recently used
// ones go once there are more than `capacity`, so a label that changes every frame cannot
// grow memory without end. Glyphs are white unless an ink colour is asked for: white ones take
// any colour as a tint, so a colour change never renders again, but the software renderer
// multiplies every pixel by the tint on every draw, several times the cost of a plain copy;
// inked ones draw as plain copies (a fade's alpha tint included) and render once per colour.
//
// Cost: a hit is a hash of the text and a list splice, no allocation. A miss rasterises the
// string (tens of microseconds for a short label) and uploads it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/color.h"
#include "engine/render/render_target.h"
#include "engine/render/screen_geometry.h"
#include "engine/render/texture.h"

namespace engine {

class TextCache final : public DeviceListener {
 public:
  static constexpr std::size_t kDefaultCapacity = 256;
  // Once the strings together hold more pixels than this, those drawn neither on this drawing
  // frame nor the one before go, least recently used first (a counter's passing values, a page
  // left behind). What is on screen always stays.
  static constexpr std::size_t kIdleFromBytes = std::size_t{2} << 20;
  // The game's face, DejaVu Sans (Debian's fonts-dejavu-core), found through fontconfig on
  // first use; an empty path when it is not installed (the engine refuses to start then).
  // The first ask waits for the lookup (fontconfig's start, milliseconds); thread-safe.
  static constexpr const char* kFontFamily = "DejaVu Sans";
  [[nodiscard]] static const std::filesystem::path& DefaultFont();
  [[nodiscard]] static const std::filesystem::path& BoldFont();
  // Starts looking both faces up on a thread of its own, so the wait overlaps other start-up
  // work (opening the display); the next DefaultFont or BoldFont takes the answer. Does nothing
  // once a lookup has started; without a thread the lookup is left to the first ask.
  static void StartFontLookup();

  // Registers with `target` for device resets; the cache must die before the SdlContext.
  explicit TextCache(RenderTarget& target, std::size_t capacity = kDefaultCapacity);
  ~TextCache() override;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // `utf8` set in `font` at `pixelSize` px (the em size). A positive `wrapWidth` wraps at word
  // boundaries to that many pixels; a '\n' always starts a new line. nullptr when there is
  // nothing to draw: empty text, or a font that cannot be opened (logged once as an error).
  // The pointer stays valid until `capacity` other strings have been rendered, Clear, or a
  // device reset: fetch it again each frame rather than keep it.
  // `ink` colours the glyphs (its alpha is ignored).
  [[nodiscard]] const Texture* Render(std::string_view utf8, const std::filesystem::path& font, int pixelSize,
                                      int wrapWidth = 0, Color ink = Color{});
  // The size Render's texture has (it renders through the cache); 0 x 0 when nothing is drawn.
  [[nodiscard]] PixelSize Measure(std::string_view utf8, const std::filesystem::path& font, int pixelSize,
                                  int wrapWidth = 0);
  // The first character of `utf8` that `font` has no glyph for (it would show as a box), or
  // nothing when it has them all; a font that cannot be opened misses the first. Cost: one
  // lookup in the font's character map per character.
  [[nodiscard]] std::optional<char32_t> MissingGlyph(std::string_view utf8, const std::filesystem::path& font);
  // Distance between baselines of two lines in pixels; 0 when the font cannot be opened.
  [[nodiscard]] int LineHeight(const std::filesystem::path& font, int pixelSize);

  // The drawing frame: each string rendered or hit is marked with it (see kIdleFromBytes).
  void BeginFrame() { ++frame_; }

  // Drops every rendered string (fonts stay open).
  void Clear();
  // Bytes of pixels held by the rendered strings.
  [[nodiscard]] std::size_t PixelBytes() const { return bytes_; }
  [[nodiscard]] std::size_t Size() const { return lines_.size(); }
  // Strings rasterised since creation; a bench watches it to catch per-frame rendering.
  [[nodiscard]] std::size_t UploadCount() const { return uploads_; }

  // Strings are rendered again on demand, so a reset only forgets them.
  void OnDeviceReset() override { Clear(); }
  void OnTargetDestroyed() override;

 private:
  struct Font;  // wraps TTF_Font, kept out of this header
  struct FontKey {
    std::string_view file;
    int pixelSize;
    bool operator==(const FontKey&) const = default;
  };
  struct FontKeyHash {
    std::size_t operator()(const FontKey& key) const;
  };
  struct Line {
    std::string text;
    const Font* font;
    int wrapWidth;
    std::uint32_t ink;  // 0xRRGGBB
    Texture texture;
    std::uint64_t usedOn = 0;  // drawing frame
  };
  // Views into a Line's own strings, so a lookup needs no copy of the text.
  struct LineKey {
    std::string_view text;
    const Font* font;
    int wrapWidth;
    std::uint32_t ink;
    bool operator==(const LineKey&) const = default;
  };
  struct LineKeyHash {
    std::size_t operator()(const LineKey& key) const;
  };

  const Font& FindFont(const std::filesystem::path& file, int pixelSize);
  [[nodiscard]] Texture Draw(const Line& line);
  void DropOldest();

  RenderTarget* target_;
  std::size_t capacity_;
  std::unordered_map<FontKey, std::unique_ptr<Font>, FontKeyHash> fonts_;
  std::list<Line> lines_;  // most recently used first
  std::unordered_map<LineKey, std::list<Line>::iterator, LineKeyHash> index_;
  std::size_t uploads_ = 0;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
