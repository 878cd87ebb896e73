/*
 * Builds the strip that shows a settled daily stage's line and handles its copy button. Show makes
 * the tree from JSON, puts it in the world and hands the line to the new component. A press on the
 * button reaches Copy by name through the JSON's onClick entry. Copy takes the text from the
 * component, not from the label, and reports the outcome on the button itself.
 */
#include "game/progress/daily_share.h"

#include <nlohmann/json.hpp>

#include "engine/i18n/translations.h"
#include "engine/platform/clipboard.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {
constexpr const char* kCopySound = "Sound/EffectSound/menu_select";

nlohmann::json Strip(const std::string& line) {
  // The line's box is 1040 - 290 = 750 units wide and sits 115 left of centre, leaving the right
  // end to the 200-unit button.
  nlohmann::json strip = nlohmann::json::parse(R"({
    "name": "DailyShare",
    "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5,
                    "sortingLayer": "UI", "sortingOrder": 800},
                   {"type": "DailyShare"}],
    "children": [{"name": "Pill",
      "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 50], "sizeDelta": [1040, 170]},
        {"type": "Image", "sprite": "Images/UI/ToastPill", "raycastTarget": false}],
      "children": [
        {"name": "Line", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [-115, 8],
           "sizeDelta": [-290, -30]},
          {"type": "Text", "text": "", "fontSize": 36, "color": "#3B2314", "bold": true, "wrap": true,
           "alignment": "center"}]},
        {"name": "CopyButton", "components": [
          {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-120, 6],
           "sizeDelta": [200, 100]},
          {"type": "Image", "sprite": "Images/UI/ButtonGreen"},
          {"type": "Button", "onClick": [{"target": "DailyShare", "call": "DailyShare.Copy"}]}],
         "children": [{"name": "Text", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, 0]},
           {"type": "Text", "text": "", "fontSize": 44, "color": "#FFF4E0", "bold": true,
            "alignment": "center", "shrinkToFit": true}]}]}]}]})");
  // TRANSLATORS: the daily result strip's copy button (bold, 200 units wide).
  strip["children"][0]["children"][1]["children"][0]["components"][1]["text"] = engine::Tr("COPY");
  // Set after parsing, so quotes or backslashes in the line need no escaping. The indexes follow
  // the order of the tree above: Pill, then Line, then its second component, Text. Reordering
  // those entries means changing the indexes too.
  strip["children"][0]["children"][0]["components"][1]["text"] = line;
  return strip;
}
}  // namespace

void DailyShare::Show(engine::World& world, const std::string& line) {
  // Without the registered type there would be no component to answer the button, so nothing is
  // shown.
  if (!world.Registry().Find(kTypeName)) return;
  engine::Node& node = world.Instantiate(Strip(line), nullptr, "daily share");
  // The JSON gives the text to the label alone; Copy needs it here as well.
  if (auto* share = node.GetComponent<DailyShare>()) share->_line = line;
}

void DailyShare::Copy() {
  const bool copied = engine::CopyToClipboard(_line);
  // Plays whether or not the copy worked; the label tells the two apart.
  SoundManager::GetInstance(GetWorld())->PlayEffectSound(kCopySound);
  // The path starts below this component's own node, the tree's root, and must match the names in
  // Strip.
  if (engine::Node* label = GetNode().FindPath("Pill/CopyButton/Text"))
    if (auto* text = label->GetComponent<engine::Text>())
      text->SetText(copied ?
                           // TRANSLATORS: the copy button once the line is copied (200 units wide).
                        engine::Tr("COPIED")
                           :
                           // TRANSLATORS: the copy button when there is no clipboard (200 units wide).
                        engine::Tr("NO CLIPBOARD"));
}

}  // namespace game
