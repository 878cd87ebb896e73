#include "game/ingredients/count_label.h"

#include <utility>

#include "engine/scene/node.h"
#include "engine/ui/text.h"

namespace game {

namespace {
constexpr engine::Color kCountColor{0x3B, 0x23, 0x14, 0xFF};  // the order bubble's dark brown
constexpr engine::Color kOverColor{0xE9, 0x4F, 0x37, 0xFF};   // the feedback red of WRONG!
}  // namespace

CountLook CountLabelLook(int left) {
  if (left >= 0) return {std::to_string(left), kCountColor, false};
  return {"+" + std::to_string(-static_cast<long long>(left)), kOverColor, true};
}

void ShowCountLeft(engine::Node* label, int left) {
  if (label == nullptr) return;
  auto* text = label->GetComponent<engine::Text>();
  if (text == nullptr) return;
  CountLook look = CountLabelLook(left);
  text->SetText(std::move(look.text));
  // The alpha is the order reveal's: a count laid out for the next guest stays hidden until
  // the guest before has gone.
  look.color.a = text->GetColor().a;
  text->SetColor(look.color);
}

}  // namespace game
