#include "game/shell/progress_notice.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"

namespace game {
namespace {

struct NoticeLook {
  const char* name;
  float top;     // reference units below the top edge
  float height;  // reference units
  bool keepAcrossLoads;
};

NoticeLook LookOf(NoticeKind kind) {
  // The save problem sits just under the map's header, which keeps showing the wallet.
  return kind == NoticeKind::SaveFailed ? NoticeLook{"SaveProblemNotice", 190.0f, 110.0f, true}
                                        : NoticeLook{"DamagedFileNotice", 20.0f, 160.0f, false};
}

// A dark strip with light text (the art's outline colour and paper), drawn by the fade's own camera
// above the fade, so it stays readable while the screen goes dark between scenes.
nlohmann::json Banner(const NoticeLook& look) {
  nlohmann::json banner = nlohmann::json::parse(R"({
    "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "match": 0.5,
                    "sortingLayer": "UI", "sortingOrder": 200, "camera": "Fade Camera"}],
    "children": [{"name": "Strip",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, 0], "sizeDelta": [-40, 160]},
        {"type": "Image", "color": "#3B2314E6", "raycastTarget": false}],
      "children": [{"name": "Text",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
           "sizeDelta": [-50, -20]},
          {"type": "Text", "text": "", "fontSize": 36, "color": "#FFF4E0", "bold": true, "wrap": true,
           "alignment": "center", "shrinkToFit": true}]}]}]})");
  banner["name"] = look.name;
  banner["children"][0]["components"][0]["anchoredPosition"] = {0.0f, -look.top};
  banner["children"][0]["components"][0]["sizeDelta"] = {-40.0f, look.height};
  return banner;
}

engine::Text* TextOf(const engine::World& world, const NoticeLook& look) {
  engine::Node* text = world.FindPath(std::string(look.name) + "/Strip/Text");
  return text ? text->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

std::string SaveProblems::Text() const {
  if (!Any()) return {};
  using engine::Tr;
  // The banner at the top of the screen while saving fails: wrapped, at most two lines in a
  // strip 1000 units wide.
  if (progress && options)
    return diskFull ?
                    // TRANSLATORS: the banner while saving fails (wraps, two lines at most).
               Tr("Progress and options could not be saved: the disk is full")
                    :
                    // TRANSLATORS: the banner while saving fails (wraps, two lines at most).
               Tr("Progress and options could not be saved: the save file cannot be written");
  if (progress)
    return diskFull ?
                    // TRANSLATORS: the banner while saving fails (wraps, two lines at most).
               Tr("Progress could not be saved: the disk is full")
                    :
                    // TRANSLATORS: the banner while saving fails (wraps, two lines at most).
               Tr("Progress could not be saved: the save file cannot be written");
  return diskFull ?
                  // TRANSLATORS: the banner while saving fails (wraps, two lines at most).
             Tr("Options could not be saved: the disk is full")
                  :
                  // TRANSLATORS: the banner while saving fails (wraps, two lines at most).
             Tr("Options could not be saved: the save file cannot be written");
}

SaveProblems& ProgressNotice::Problems(engine::World& world) { return world.Global<SaveProblems>(); }

void ProgressNotice::ShowSaveProblems(engine::World& world, const SaveProblems& problems) {
  if (problems.Any())
    Show(world, NoticeKind::SaveFailed, problems.Text());
  else
    Hide(world, NoticeKind::SaveFailed);
}

void ProgressNotice::Show(engine::World& world, NoticeKind kind, std::string_view text) {
  const NoticeLook look = LookOf(kind);
  engine::Node* banner = world.Find(look.name);
  if (!banner) {
    banner = &world.Instantiate(Banner(look), nullptr, "progress notice");
    if (look.keepAcrossLoads) world.KeepAcrossLoads(*banner);
  }
  banner->SetActive(true);
  if (engine::Text* label = TextOf(world, look)) label->SetText(std::string(text));
}

void ProgressNotice::Hide(engine::World& world, NoticeKind kind) {
  if (engine::Node* banner = world.Find(LookOf(kind).name)) banner->SetActive(false);
}

std::string_view ProgressNotice::Shown(const engine::World& world, NoticeKind kind) {
  const NoticeLook look = LookOf(kind);
  engine::Node* banner = world.Find(look.name);
  if (!banner || !banner->ActiveInHierarchy()) return {};
  const engine::Text* label = TextOf(world, look);
  return label ? std::string_view(label->GetText()) : std::string_view();
}

}  // namespace game
