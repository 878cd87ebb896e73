#pragma once
// The count under an ordered topping's picture: how many pieces of it are still to drop. It
// never shows a negative number: a piece too many turns the count red with a "+1" (then "+2"),
// so the player sees a refused burger coming before serving it.
#include <string>

#include "engine/render/color.h"

namespace engine {
class Node;
}

namespace game {

struct CountLook {
  std::string text;
  engine::Color color;
  bool over = false;  // more pieces dropped than ordered
};

// What a count label shows with `left` pieces still to drop (negative: that many too many).
[[nodiscard]] CountLook CountLabelLook(int left);

// Sets the label's text and colour, keeping the label's alpha (the order reveal's); nothing
// when `label` is null or has no Text.
void ShowCountLeft(engine::Node* label, int left);

}  // namespace game
