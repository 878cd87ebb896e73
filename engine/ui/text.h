#pragma once
// A line (or wrapped block) of text in its node's UI rectangle, set in DejaVu Sans at the size
// it shows on screen (fontSize reference units times the canvas's scale factor), so it is sharp
// at any window size. A colour that holds still is set into the glyphs (they then draw as plain
// copies); while it changes from frame to frame (a colour tween) white glyphs are tinted
// instead, so the tween renders nothing new. A fade of alpha alone never renders again.
//
// A text from a scene file is the English source: what shows is its translation in the chosen
// language (engine/i18n/translations.h), looked up again when the language changes, so a
// screen on show follows a language choice at once. A text the game's code sets is shown as
// given (the code translates it).
//
// Scene file fields: "text" (the English source), "fontSize" (reference units, 40), "color" ("#323232"), "alignment"
// (any of "left"/"center"/"right" with any of "top"/"middle"/"bottom", e.g. "top left";
// "center"), "bold" (false), "wrap" (false: true wraps at the rectangle's width),
// "shrinkToFit" (true: a line that is wider than the rectangle, or a wrapped block that is
// taller than it, is set smaller, just enough to fit, so a long number or a long translation
// stays inside its box; false lets it run out), "raycastTarget"
// (false), "outline" (a colour; none by default) and "outlineWidth" (reference
// units, 4): a ring of that colour around every glyph, so light words read on any background.
// Cost per frame: one text-cache lookup (a hash of the string) and one DrawTexture; a new
// string, size or settled colour renders once. An outline adds eight copies of the string in
// its colour (rendered once, like any other ink), so keep it to a few large words.
#include <string>

#include "engine/core/vec2.h"
#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class Horizontal { Left, Center, Right };
  enum class Vertical { Top, Middle, Bottom };

  Text() {
    raycastTarget_ = false;
    color_ = Color{50, 50, 50, 255};
  }

  // What shows: the translation of a scene file's text, or the text the code set.
  [[nodiscard]] const std::string& GetText() const;
  // Shows `text` as it is (already in the player's language, or a number).
  void SetText(std::string text) {
    text_ = std::move(text);
    fromSource_ = false;
  }
  // Shows the translation of the English `source`, and follows later language changes.
  void SetSourceText(std::string source) {
    source_ = std::move(source);
    fromSource_ = true;
    epoch_ = -1;
  }
  // The English source of a scene file's text; for a text the code set, that text (a copy of
  // the node shows the same).
  [[nodiscard]] const std::string& SourceText() const;
  [[nodiscard]] float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size; }
  [[nodiscard]] bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  [[nodiscard]] bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  void SetShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }
  void SetAlignment(std::string alignment);
  // An outline colour with alpha 0 draws none.
  [[nodiscard]] Color Outline() const { return outline_; }
  void SetOutline(Color outline) { outline_ = outline; }

  void Paint(const DrawContext& context) override;

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  void ParseAlignment() const;

  std::string source_;
  bool fromSource_ = true;
  mutable std::string text_;
  mutable int epoch_ = -1;  // the language epoch text_ was translated in
  float fontSize_ = 40.0f;
  std::string alignment_ = "center";
  bool bold_ = false;
  bool wrap_ = false;
  bool shrinkToFit_ = true;
  Color outline_{0, 0, 0, 0};
  float outlineWidth_ = 4.0f;
  mutable bool parsed_ = false;
  mutable Horizontal horizontal_ = Horizontal::Center;
  mutable Vertical vertical_ = Vertical::Middle;
  bool painted_ = false;
  Color lastTint_;  // the colour of the paint before, to tell a settled colour from a tween
};

}  // namespace engine
