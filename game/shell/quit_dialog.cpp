/*
 * Keeps at most one quit question on screen: Open hands back the dialog Shown finds, or else
 * builds one from the template, and Yes and No end it.
 */
#include "game/shell/quit_dialog.h"

#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {
constexpr const char* kOpenSound = "Sound/EffectSound/menu_select";
}  // namespace

QuitDialog* QuitDialog::Shown(engine::World& world) {
  engine::Node* node = world.Find(kObjectName);
  // A dialog that No has hidden but that is not yet freed counts as closed.
  if (!node || !node->ActiveInHierarchy()) return nullptr;
  return node->GetComponent<QuitDialog>();
}

QuitDialog* QuitDialog::Open(engine::World& world) {
  if (QuitDialog* shown = Shown(world)) return shown;
  engine::Resources* resources = world.GetServices().resources;
  const nlohmann::json* layout = resources ? resources->LoadJson(kTemplatePath) : nullptr;
  if (!layout) return nullptr;
  engine::Node& node = world.Instantiate(*layout, nullptr, kTemplatePath);
  // Shown searches by this name, so without it a second Open could stack another copy.
  node.name = kObjectName;
  SoundManager::GetInstance(world)->PlayEffectSound(kOpenSound);
  return node.GetComponent<QuitDialog>();
}

void QuitDialog::Yes() { GetWorld().RequestQuit(); }

void QuitDialog::No() {
  // Hidden at once, freed at the frame's tree-change point.
  GetNode().SetActive(false);
  GetNode().Destroy();
}

}  // namespace game
