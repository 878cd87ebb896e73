#pragma once
// Panels never stack. Each panel of "Option Canvas" opens over a dim cover ("Blur"), but the
// map's header buttons (the gear, the truck) live in later menus and are drawn above the
// earlier covers, where a tap would still reach them. While a cover is open, every header
// button drawn after it is switched off and tinted as the cover tints what lies under it;
// once the covers close, the buttons come back. Cost: a short walk of "Option Canvas" per frame.
namespace engine {
class World;
}

namespace game {

void GuardHeaderButtons(engine::World& world);

}  // namespace game
