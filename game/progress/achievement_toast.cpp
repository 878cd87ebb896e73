/*
 * Builds a small canvas tree for an earned achievement and runs its life on two countdowns. Show
 * sums up how long the toasts already in the world still need and gives that to the new one as
 * _wait; OnFrame uses up _wait, reveals the pill, then uses up _left and destroys the tree. There
 * is no separate queue: the order lives in the toasts' own counters.
 */
#include "game/progress/achievement_toast.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "game/progress/achievements.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {
constexpr const char* kSound = "Sound/EffectSound/star";

// Texts are translated here, once, so a toast that waits keeps the language it was made in.
nlohmann::json Toast(const Achievement& a) {
  nlohmann::json toast = nlohmann::json::parse(R"({
    "name": "AchievementToast",
    "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5,
                    "sortingLayer": "UI", "sortingOrder": 950},
                   {"type": "AchievementToast"}],
    "children": [{"name": "Pill",
      "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -200], "sizeDelta": [960, 170]},
        {"type": "Image", "sprite": "Images/UI/ToastPill", "raycastTarget": false}],
      "children": [
        {"name": "Icon", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [95, 0],
           "sizeDelta": [130, 130]},
          {"type": "Image", "sprite": "", "raycastTarget": false}]},
        {"name": "Name", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 1], "anchoredPosition": [75, -8],
           "sizeDelta": [-210, 0]},
          {"type": "Text", "text": "", "fontSize": 40, "color": "#3B2314", "bold": true, "alignment": "left", "shrinkToFit": true}]},
        {"name": "Condition", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "anchoredPosition": [75, 8],
           "sizeDelta": [-210, 0]},
          {"type": "Text", "text": "", "fontSize": 34, "color": "#3B2314", "bold": false, "alignment": "left", "shrinkToFit": true}]}]}]})");
  // The indices below follow the literal's order: children are Icon, Name, Condition, and
  // component 1 is the Image or Text after the RectTransform. Reordering the literal means
  // changing them too.
  auto& pill = toast["children"][0];
  pill["children"][0]["components"][1]["sprite"] = std::string(a.icon);
  pill["children"][1]["components"][1]["text"] = engine::Fill(
      // TRANSLATORS: the toast when an achievement is earned (bold, one line, 750 units wide).
      engine::Tr("Achievement: {name}"), {{"name", engine::Tr(a.name)}});
  pill["children"][2]["components"][1]["text"] = engine::Tr(a.condition);
  return toast;
}
}  // namespace

void AchievementToast::Show(engine::World& world, const Achievement& achievement) {
  // A world made for a test may know only some of the game's types: no toast there.
  if (!world.Registry().Find(kTypeName)) return;
  // One toast at a time: a new one waits for those already queued.
  float queued = 0.0f;
  // The longest remaining time wins: with one toast at _left 2.5 and another at _wait 2.5 and
  // _left 3.5, the new one waits 6 seconds.
  for (engine::Node* node : world.FindAll(kObjectName))
    if (const auto* toast = node->GetComponent<AchievementToast>(); toast && node->ActiveInHierarchy())
      queued = std::max(queued, toast->_wait + toast->_left);
  // Made after the scan, so its own 3.5 seconds don't add to its wait.
  engine::Node& node = world.Instantiate(Toast(achievement), nullptr, "achievement toast");
  auto* toast = node.GetComponent<AchievementToast>();
  if (toast) toast->_wait = queued;
  // Only the pill is hidden; the root stays active, since the scan above skips inactive toasts.
  if (engine::Node* pill = node.FindChild("Pill")) pill->SetActive(queued <= 0.0f);
  if (queued <= 0.0f) SoundManager::GetInstance(world)->PlayEffectSound(kSound);
}

void AchievementToast::OnFrame() {
  if (_wait > 0.0f) {
    _wait -= DeltaTime();
    // Once _wait reaches zero or below, this block is not entered again, so the sound plays once.
    if (_wait > 0.0f) return;
    if (engine::Node* pill = GetNode().FindChild("Pill")) pill->SetActive(true);
    SoundManager::GetInstance(GetWorld())->PlayEffectSound(kSound);
  }
  _left -= DeltaTime();
  if (_left > 0.0f) return;
  GetNode().SetActive(false);
  GetNode().Destroy();
}

}  // namespace game
