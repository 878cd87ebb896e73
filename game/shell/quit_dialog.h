#pragma once
// The "Quit?" question the back key asks on the title and the stage map: Yes quits, No (or the
// back key again) closes it and the game goes on underneath. Made from the template
// "Prefabs/UI/QuitDialog" when asked and freed when closed, so it belongs to its scene and a
// scene change takes it away. Cost: one template copy per opening, nothing per frame.
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace game {

class QuitDialog : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "QuitDialog";
  static constexpr const char* kTemplatePath = "Prefabs/UI/QuitDialog";
  static constexpr const char* kObjectName = "QuitDialog";

  // Shows the dialog unless it is up already. Null when the template cannot be read.
  static QuitDialog* Open(engine::World& world);
  // The dialog now shown, or null.
  [[nodiscard]] static QuitDialog* Shown(engine::World& world);

  void Yes();  // the Yes button: quit the game
  void No();   // the No button and the back key: close the dialog
};

}  // namespace game
