#include "game/progress/records_menu.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "game/core/saved_progress.h"
#include "game/progress/achievement_toast.h"
#include "game/progress/achievements.h"
#include "game/progress/daily_share.h"
#include "game/progress/daily_stage.h"
#include "game/progress/statistics.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

using nlohmann::json;

constexpr const char* kOpenSound = "Sound/EffectSound/menu_select";
constexpr const char* kDark = "#3B2314";

json Rect(float ax, float ay, float x, float y, float w, float h) {
  return json{{"type", "RectTransform"},
              {"anchorMin", {ax, ay}},
              {"anchorMax", {ax, ay}},
              {"anchoredPosition", {x, y}},
              {"sizeDelta", {w, h}}};
}
json Node(std::string name, json rect, json look, json children = json::array()) {
  return json{{"name", std::move(name)}, {"components", {std::move(rect), std::move(look)}}, {"children", children}};
}
json Picture(std::string sprite, std::string color = "#FFFFFF") {
  return json{{"type", "Image"}, {"sprite", std::move(sprite)}, {"color", std::move(color)}, {"raycastTarget", false}};
}
json Words(std::string text, int size, bool bold, std::string alignment, std::string color = kDark) {
  return json{{"type", "Text"}, {"text", std::move(text)},           {"fontSize", size},   {"color", color},
              {"bold", bold},   {"alignment", std::move(alignment)}, {"shrinkToFit", true}};
}
// A label in the panel's top-centred frame: x, y from the panel's top centre.
json Label(std::string name, std::string text, float x, float y, float w, int size, bool bold,
           std::string alignment = "left") {
  return Node(std::move(name), Rect(0.5f, 1.0f, x, y, w, size * 1.4f),
              Words(std::move(text), size, bold, std::move(alignment)));
}

// The panel's frame: a blur, the paper, a title and the close button.
json Frame(const char* name, const std::string& title, float height, json content) {
  // The same X as every other panel's close button: the picture is the button's plate only.
  json cross = Node("Text",
                    json{{"type", "RectTransform"},
                         {"anchorMin", {0.0f, 0.0f}},
                         {"anchorMax", {1.0f, 1.0f}},
                         {"anchoredPosition", {0.0f, 0.0f}},
                         {"sizeDelta", {0.0f, 0.0f}}},
                    Words("X", 60, true, "center", "#FFF4E0"));
  json close = Node("CloseButton", Rect(1.0f, 1.0f, -70.0f, -70.0f, 110.0f, 110.0f),
                    json{{"type", "Image"}, {"sprite", "Images/UI/ButtonClose"}}, json::array({std::move(cross)}));
  close["components"].push_back(
      json{{"type", "Button"}, {"onClick", {{{"target", name}, {"call", "RecordsPanel.Close"}}}}});
  content.push_back(std::move(close));
  content.push_back(Label("Title", title, 0.0f, -100.0f, 760.0f, 72, true, "center"));
  json panel = Node("Panel", Rect(0.5f, 0.5f, 0.0f, 0.0f, 1000.0f, height),
                    json{{"type", "Image"}, {"sprite", "Images/UI/RecordsPanel"}}, std::move(content));
  json blur = Node("Blur", Rect(0.5f, 0.5f, 0.0f, 0.0f, 1500.0f, 2500.0f),
                   json{{"type", "Image"}, {"sprite", ""}, {"color", "#3B2314B0"}});
  return json{{"name", name},
              {"components",
               {{{"type", "Canvas"},
                 {"referenceResolution", {1080, 1920}},
                 {"match", 0.5},
                 {"sortingLayer", "UI"},
                 {"sortingOrder", 900}},
                {{"type", "RecordsPanel"}}}},
              {"children", {std::move(blur), std::move(panel)}}};
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string Clock(int seconds) {
  const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  using engine::Fill, engine::Tr;
  if (h > 0)
    // TRANSLATORS: time played on the statistics panel, e.g. "3 h 05 min".
    return Fill(Tr("{hours} h {minutes} min"), {{"hours", std::to_string(h)}, {"minutes", TwoDigits(m)}});
  return Fill(
      // TRANSLATORS: time played on the statistics panel under an hour, e.g. "12 min 09 s".
      Tr("{minutes} min {seconds} s"), {{"minutes", std::to_string(m)}, {"seconds", TwoDigits(s)}});
}

// Bars of `values` against `top`, in a box at (x, y) from the panel's top centre.
void Bars(json& content, const std::string& name, const std::vector<int>& values, int slots, int top, float x, float y,
          float w, float h, const char* color) {
  json holder = Node(name, Rect(0.5f, 1.0f, x, y, w, h), Picture("", "#E8D5B5"));
  // Drawn in order: each slot's track, then its bar over it.
  const float slot = w / static_cast<float>(slots);
  for (int i = 0; i < slots; ++i) {
    const int v = i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 0;
    json track = Rect(0.0f, 0.0f, slot * (static_cast<float>(i) + 0.5f), h / 2.0f, slot * 0.7f, h - 12.0f);
    holder["children"].push_back(Node("Slot_" + std::to_string(i), std::move(track), Picture("", "#F4E1B5")));
    const float bar =
        top > 0 ? (h - 12.0f) * static_cast<float>(std::clamp(v, 0, top)) / static_cast<float>(top) : 0.0f;
    if (bar <= 0.0f) continue;
    json rect = Rect(0.0f, 0.0f, slot * (static_cast<float>(i) + 0.5f), 6.0f + bar / 2.0f, slot * 0.7f, bar);
    holder["children"].push_back(Node("Bar_" + std::to_string(i), std::move(rect), Picture("", color)));
  }
  content.push_back(std::move(holder));
}

json StatisticsPanel(const engine::SettingsStore& store) {
  const json s = StatisticsJson(store);
  const auto& j = s["judgments"];
  using engine::Fill, engine::Tr;
  const std::vector<std::pair<std::string, std::string>> figures = {
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Burgers served"), GroupedNumber(s["burgers_served"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Perfect / Great / Nice"), std::to_string(j["perfect"].get<int>()) + " / " +
                                         std::to_string(j["great"].get<int>()) + " / " +
                                         std::to_string(j["nice"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("OK / Wrong"), std::to_string(j["ok"].get<int>()) + " / " + std::to_string(j["wrong"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Guests lost"), GroupedNumber(s["guests_lost"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Fevers (burgers)"),
       std::to_string(s["fevers"].get<int>()) + " (" + std::to_string(s["fever_burgers"].get<int>()) + ")"},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Longest perfect run"), std::to_string(s["longest_perfect_run"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Tallest burger"),
       // TRANSLATORS: the statistics panel's figure of the tallest burger (380 units wide)
       Fill(Tr("{count} toppings"), {{"count", std::to_string(s["tallest_burger"].get<int>())}})},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Stages cleared"),
       // TRANSLATORS: the statistics panel's figure of stages cleared (380 units wide; shrinks)
       Fill(Tr("{cleared} ({three} with three stars)"),
            {{"cleared", std::to_string(s["stages_cleared"].get<int>())},
             {"three", std::to_string(s["three_star_stages"].get<int>())}})},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Money earned / spent"),
       GroupedNumber(s["money_earned"].get<int>()) + " / " + GroupedNumber(s["money_spent"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Time played"), Clock(s["play_seconds"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Score games / best"),
       std::to_string(s["score_games"].get<int>()) + " / " + GroupedNumber(s["best_score"].get<int>())},
      // TRANSLATORS: a row label of the statistics panel (520 units wide; shrinks to fit)
      {Tr("Daily streak"), std::to_string(s["daily_streak"].get<int>())},
  };
  json content = json::array();
  float y = -210.0f;
  for (const auto& [label, value] : figures) {
    content.push_back(Label("Label", label, -190.0f, y, 520.0f, 36, false));
    content.push_back(Label("Value", value, 250.0f, y, 380.0f, 36, true, "right"));
    y -= 62.0f;
  }
  const std::vector<int> scores = s["last_scores"].get<std::vector<int>>();
  const int top = std::max(1, scores.empty() ? 1 : *std::max_element(scores.begin(), scores.end()));
  y -= 20.0f;
  // TRANSLATORS: the statistics panel's heading over a chart of the last scores (860 wide)
  content.push_back(Label("ScoresTitle", Tr("Last score-mode scores"), 0.0f, y, 860.0f, 36, true, "center"));
  Bars(content, "ScoreChart", scores, PlayStatistics::kScoreHistoryLength, top, 0.0f, y - 150.0f, 840.0f, 200.0f,
       "#F6B93B");
  y -= 300.0f;
  const AchievementFacts facts = [&] {
    AchievementFacts f;
    f.stage1Stars = SavedProgress::ReadList(store, SavedProgress::StarListKey(1), "", SavedProgress::kStage1Length);
    f.stage2Stars = SavedProgress::ReadList(store, SavedProgress::StarListKey(2), "", SavedProgress::kStage2Length);
    return f;
  }();
  // TRANSLATORS: the statistics panel's heading over a chart of stars per stage (860 wide)
  content.push_back(Label("StarsTitle", Tr("Stars per stage"), 0.0f, y, 860.0f, 36, true, "center"));
  Bars(content, "StarChart1", facts.stage1Stars, SavedProgress::kStage1Length, 3, -215.0f, y - 110.0f, 410.0f, 130.0f,
       "#FFD23F");
  Bars(content, "StarChart2", facts.stage2Stars, SavedProgress::kStage2Length, 3, 215.0f, y - 110.0f, 410.0f, 130.0f,
       "#FFD23F");
  // TRANSLATORS: under a chart of stars: a range of stages, "1-1 to 1-15" (410 units wide)
  content.push_back(Label("FirstCollection", Fill(Tr("{first} to {last}"), {{"first", "1-1"}, {"last", "1-15"}}),
                          -215.0f, y - 190.0f, 410.0f, 28, false, "center"));
  content.push_back(Label("SecondCollection", Fill(Tr("{first} to {last}"), {{"first", "2-1"}, {"last", "2-12"}}),
                          215.0f, y - 190.0f, 410.0f, 28, false, "center"));
  // TRANSLATORS: the statistics panel's title (bold, 760 units wide)
  return Frame(RecordsMenu::kStatisticsName, Tr("Statistics"), 1660.0f, std::move(content));
}

json AchievementsPanel(const engine::SettingsStore& store) {
  const AchievementFacts facts = AchievementFactsOf(store);
  json content = json::array();
  float y = -195.0f;
  const float step = 71.0f;
  for (std::size_t i = 0; i < Achievements().size(); ++i) {
    const Achievement& a = Achievements()[i];
    const bool earned = i < facts.stats.achievements.size() && facts.stats.achievements[i] == 1;
    json icon = Node("Icon", Rect(0.5f, 1.0f, -420.0f, y - 28.0f, 62.0f, 62.0f),
                     Picture(std::string(a.icon), earned ? "#FFFFFF" : "#FFFFFF55"));
    content.push_back(std::move(icon));
    content.push_back(Label("Name", engine::Tr(a.name), -130.0f, y - 10.0f, 520.0f, 28, true));
    std::string detail = engine::Tr(a.condition);
    if (const std::string progress = ProgressText(a, facts); !progress.empty() && !earned)
      detail += "  (" + progress + ")";
    content.push_back(Label("Condition", detail, 40.0f, y - 44.0f, 860.0f, 22, false));
    content.push_back(Label("Earned",
                            earned ?
                                   // TRANSLATORS: beside an achievement's name once it is earned; 180 units wide.
                                engine::Tr("EARNED")
                                   : "",
                            380.0f, y - 10.0f, 180.0f, 26, true, "right"));
    y -= step;
  }
  // TRANSLATORS: the achievements panel's title (bold, 760 units wide)
  return Frame(RecordsMenu::kAchievementsName, engine::Tr("Achievements"), 1800.0f, std::move(content));
}

void Open(engine::World& world, json panel) {
  if (engine::Node* shown = world.Find(panel["name"].get<std::string>()); shown && shown->ActiveInHierarchy()) return;
  world.Instantiate(panel, nullptr, "records panel");
  SoundManager::GetInstance(world)->PlayEffectSound(kOpenSound);
}

}  // namespace

void RecordsMenu::OpenStatistics() {
  if (const engine::SettingsStore* store = GetWorld().GetServices().settings) Open(GetWorld(), StatisticsPanel(*store));
}

void RecordsMenu::OpenAchievements() {
  if (const engine::SettingsStore* store = GetWorld().GetServices().settings)
    Open(GetWorld(), AchievementsPanel(*store));
}

void RecordsPanel::Close() {
  GetNode().SetActive(false);
  GetNode().Destroy();
}

void RegisterRecordsTypes(engine::TypeRegistry& registry) {
  registry.Register<RecordsMenu>()
      .Operation("OpenStatistics", &RecordsMenu::OpenStatistics)
      .Operation("OpenAchievements", &RecordsMenu::OpenAchievements);
  registry.Register<RecordsPanel>().Operation("Close", &RecordsPanel::Close);
  registry.Register<AchievementToast>();
  registry.Register<DailyShare>().Operation("Copy", &DailyShare::Copy);
  registry.Register<DailyStage>()
      .Operation("MenuOpen", &DailyStage::MenuOpen)
      .Operation("MenuClose", &DailyStage::MenuClose)
      .Operation("StageStart", &DailyStage::StageStart);
}

}  // namespace game
