#pragma once
// The last log lines on a translucent panel over everything, for finding out what went wrong
// on a device without a console. Buttons can show and hide it ("LogViewer.Show", "Hide",
// "Toggle"); clicks still reach the UI underneath.
//
// Scene file fields: "lines" (how many of the latest lines, 20), "shown" (false).
// Cost while shown: one text-cache lookup and one DrawTexture per line; nothing while hidden.
#include "engine/draw/draw_part.h"

namespace engine {

class TypeRegistry;

class LogViewer : public DrawPart {
 public:
  void Show() { shown_ = true; }
  void Hide() { shown_ = false; }
  void Toggle() { shown_ = !shown_; }
  [[nodiscard]] bool IsShown() const { return shown_; }

  // Draws over the context's viewport (Drawing calls it last, with the main camera's).
  void Paint(const DrawContext& context) override;

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  int lines_ = 20;
  bool shown_ = false;
};

}  // namespace engine
