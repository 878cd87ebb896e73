/*
 * Darkens the whole viewport and writes the latest log lines down it, oldest of them first, tinted
 * by their "[error]" or "[warning]" prefix. Each line is wrapped to the panel's width, and its
 * drawn height decides where the next one starts.
 */
#include "engine/ui/log_viewer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/draw/draw_context.h"
#include "engine/render/render_target.h"
#include "engine/render/text_cache.h"

namespace engine {

void LogViewer::Paint(const DrawContext& context) {
  if (!shown_ || context.target == nullptr) return;
  const RectF& view = context.mapping.viewport;
  context.target->FillRect(view, Color{0, 0, 0, 180});
  // A negative count must stop here, because the cast to size_t below would make it huge.
  if (context.texts == nullptr || lines_ <= 0) return;
  // A view 1120 pixels high gives 20 pixel text; small views stop at 10.
  const int pixelSize = std::max(10, static_cast<int>(view.h / 56.0f));
  const int lineHeight = std::max(pixelSize + 2, context.texts->LineHeight(TextCache::DefaultFont(), pixelSize));
  const float margin = static_cast<float>(pixelSize) * 0.5f;
  const auto& recent = Log::Recent();
  const std::size_t count = std::min(recent.size(), static_cast<std::size_t>(lines_));
  float y = view.y + margin;
  for (std::size_t i = recent.size() - count; i < recent.size(); ++i) {
    const std::string& line = recent[i];
    const Color tint = line.rfind("[error]", 0) == 0     ? Color{255, 110, 100, 255}
                       : line.rfind("[warning]", 0) == 0 ? Color{255, 210, 90, 255}
                                                         : Color{235, 235, 235, 255};
    const int wrap = std::max(1, static_cast<int>(view.w - 2.0f * margin));
    // One row is the minimum, so a line that yields no texture still takes up space.
    float height = static_cast<float>(lineHeight);
    // Inked rather than tinted: a tinted copy costs the software renderer a multiply per pixel.
    if (const Texture* t = context.texts->Render(line, TextCache::DefaultFont(), pixelSize, wrap, tint)) {
      context.target->DrawTexture(
          *t, RectF{view.x + margin, y, static_cast<float>(t->Width()), static_cast<float>(t->Height())});
      height = std::max(height, static_cast<float>(t->Height()));
    }
    y += height;
    if (y >= view.y + view.h) break;
  }
}

}  // namespace engine
