#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/draw/draw_context.h"
#include "engine/i18n/translations.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace engine {

const std::string& Text::GetText() const {
  if (fromSource_ && epoch_ != LanguageEpoch()) {
    text_ = source_.empty() ? std::string() : Tr(source_);
    epoch_ = LanguageEpoch();
  }
  return text_;
}

const std::string& Text::SourceText() const { return fromSource_ ? source_ : text_; }

// Only marks the words as unparsed; the next paint that gets its texture reads them.
void Text::SetAlignment(std::string alignment) {
  alignment_ = std::move(alignment);
  parsed_ = false;
}

void Text::ParseAlignment() const {
  if (parsed_) return;
  std::string lower = alignment_;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // Words are found anywhere in the string, so "Upper Left" gives Top and Left. Left is tested
  // before right and top before bottom; an axis with no matching word, as in "center", falls to
  // Center or Middle.
  const auto has = [&](const char* word) { return lower.find(word) != std::string::npos; };
  horizontal_ = has("left") ? Horizontal::Left : has("right") ? Horizontal::Right : Horizontal::Center;
  vertical_ = has("top") || has("upper")      ? Vertical::Top
              : has("bottom") || has("lower") ? Vertical::Bottom
                                              : Vertical::Middle;
  parsed_ = true;
}

void Text::Paint(const DrawContext& context) {
  const Color tint = DrawColor();
  const std::string& shown = GetText();
  if (shown.empty() || context.texts == nullptr || context.target == nullptr || tint.a == 0) return;
  const float scale = context.canvasScale;
  const NodeRect rect = LocalRect();
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  const int wrapWidth = wrap_ ? std::max(1, static_cast<int>(rect.w * scale)) : 0;
  // The software renderer's copy with a colour tint multiplies every pixel by hand; glyphs set
  // in the colour itself copy several times faster. Only while the colour moves are they white.
  const bool settled = !painted_ || (tint.r == lastTint_.r && tint.g == lastTint_.g && tint.b == lastTint_.b);
  painted_ = true;
  lastTint_ = tint;
  const Color ink = settled ? Color{tint.r, tint.g, tint.b, 255} : Color{};
  const Color drawTint = settled ? Color{255, 255, 255, tint.a} : tint;
  const auto& font = bold_ ? TextCache::BoldFont() : TextCache::DefaultFont();
  int size = pixelSize;
  const Texture* texture = context.texts->Render(shown, font, size, wrapWidth, ink);
  if (texture == nullptr) return;
  const float fitWidth = rect.w * scale;
  const float fitHeight = rect.h * scale;
  if (shrinkToFit_ && !wrap_ && fitWidth >= 1.0f && static_cast<float>(texture->Width()) > fitWidth) {
    // Set once more at the size that fits; both sizes stay in the text cache, so a line that
    // holds still costs two lookups a frame and renders nothing new.
    size = std::max(
        1, static_cast<int>(std::floor(static_cast<float>(size) * fitWidth / static_cast<float>(texture->Width()))));
    texture = context.texts->Render(shown, font, size, wrapWidth, ink);
    if (texture == nullptr) return;
  }
  // A wrapped block taller than its box (or with a word wider than it): smaller until it fits.
  // Its lines break anew at each size, so the area guides the first guess and a few steps of a
  // tenth finish it; each size tried stays in the cache like the line's two.
  const auto overflows = [&](const Texture& t) {
    return static_cast<float>(t.Height()) > fitHeight || static_cast<float>(t.Width()) > fitWidth;
  };
  if (shrinkToFit_ && wrap_ && fitWidth >= 1.0f && fitHeight >= 1.0f && overflows(*texture)) {
    const float area =
        fitHeight * fitWidth / (static_cast<float>(texture->Height()) * static_cast<float>(texture->Width()));
    size = std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * std::sqrt(std::min(area, 1.0f)))));
    texture = context.texts->Render(shown, font, size, wrapWidth, ink);
    for (int step = 0; texture != nullptr && overflows(*texture) && size > 1 && step < 8; ++step) {
      size = std::max(1, size * 9 / 10);
      texture = context.texts->Render(shown, font, size, wrapWidth, ink);
    }
    if (texture == nullptr) return;
  }
  const float w = static_cast<float>(texture->Width()) / scale;
  const float h = static_cast<float>(texture->Height()) / scale;
  ParseAlignment();
  NodeRect block{rect.x, rect.y, w, h};
  if (horizontal_ == Horizontal::Center) block.x += 0.5f * (rect.w - w);
  if (horizontal_ == Horizontal::Right) block.x += rect.w - w;
  if (vertical_ == Vertical::Middle) block.y += 0.5f * (rect.h - h);
  if (vertical_ == Vertical::Top) block.y += rect.h - h;
  const QuadPainter painter(GetNode().WorldMatrix(), context.mapping);
  if (outline_.a > 0) {
    // The same string in the outline's ink, copied around the glyphs in eight directions.
    const Color ring{outline_.r, outline_.g, outline_.b, 255};
    if (const Texture* shape = context.texts->Render(shown, font, size, wrapWidth, ring)) {
      const Color ringTint{255, 255, 255, static_cast<std::uint8_t>(outline_.a * tint.a / 255)};
      constexpr float kDiagonal = 0.7071f;
      constexpr Vec2 kDirections[] = {{1, 0},
                                      {-1, 0},
                                      {0, 1},
                                      {0, -1},
                                      {kDiagonal, kDiagonal},
                                      {-kDiagonal, kDiagonal},
                                      {kDiagonal, -kDiagonal},
                                      {-kDiagonal, -kDiagonal}};
      for (const Vec2 d : kDirections) {
        const NodeRect shifted{block.x + d.x * outlineWidth_, block.y + d.y * outlineWidth_, block.w, block.h};
        painter.Paint(*context.target, *shape, shifted, QuadPart{}, ringTint);
      }
    }
  }
  painter.Paint(*context.target, *texture, block, QuadPart{}, drawTint);
}

}  // namespace engine
