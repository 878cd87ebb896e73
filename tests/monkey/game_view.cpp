#include "tests/monkey/game_view.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "engine/core/clock.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/guests/guest_script.h"
#include "game/progress/player_script.h"
#include "game/progress/result_script.h"

namespace monkey {

namespace {

constexpr const char* kTallyPath = "Option Canvas/Background/Tally";
constexpr const char* kTutorialPagesPath = "StageTutorialCanvas/StageOne";
constexpr std::string_view kOrderCounts = "RecipeUICanvas";

struct LabelRule {
  const char* path;
  char kind;
};
// The labels a player reads numbers from; the rest of the texts get the general check only.
constexpr LabelRule kLabels[] = {
    {"UI Canvas/PlayerMoney/Text", 'm'}, {"UI Canvas/PlayerBonusMoney/Text", 'b'},
    {"UI Canvas/AllTime/Text", 'c'},     {"StageCanvas/PlayerMoney/Text", 'm'},
    {"StageCanvas/AllStar/Text", 'n'},   {"Option Canvas/Background/Result/Money", 'm'},
};

bool Shown(const engine::World& world, std::string_view path) {
  const engine::Node* node = world.FindPath(path);
  return node != nullptr && node->ActiveInHierarchy();
}

std::vector<int> Copy(const std::shared_ptr<std::vector<int>>& list) { return list ? *list : std::vector<int>{}; }

int StarSum(const Progress& p) {
  return std::accumulate(p.lists[1].begin(), p.lists[1].end(), 0) +
         std::accumulate(p.lists[3].begin(), p.lists[3].end(), 0);
}

// The subtree as drawn: which nodes show and what their texts say.
void Describe(const engine::Node& node, std::string& out) {
  out += node.ActiveSelf() ? '+' : '-';
  if (const auto* text = node.GetComponent<engine::Text>()) out += text->GetText();
  out += '(';
  for (const auto& child : node.Children()) Describe(*child, out);
  out += ')';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A minus before a digit that is not part of a name such as "1-2", or a float's nan or inf
// standing as a word. Runs over every shown text each frame, so a plain scan.
bool ReadsBroken(const std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool wordStart = i == 0 || !IsAlnum(text[i - 1]);
    if (text[i] == '-' && wordStart && i + 1 < n && IsDigit(text[i + 1])) return true;
    if (!wordStart || i + 3 > n) continue;
    const std::string word{Lower(text[i]), Lower(text[i + 1]), Lower(text[i + 2])};
    if ((word == "nan" || word == "inf") && (i + 3 == n || !IsAlnum(text[i + 3]))) return true;
  }
  return false;
}

}  // namespace

GameView ReadGameView(engine::Engine& engine, const GameView* previous, bool readSaved) {
  engine::World& world = engine.GetWorld();
  GameView v;
  v.scene = world.ActiveSceneName();
  const game::GameManager* gm = game::GameManager::GetInstance(world);
  const game::StageManager* stage = game::StageManager::GetInstance(world);
  v.paused = world.GetClock().TimeScale() <= 0.0f;
  if (gm) {
    v.inStage = v.scene == "GameScene" && gm->_scene == game::DataCollection::EChangeScene::GAME;
    v.gameOver = gm->_gameOver;
    v.fading = gm->_fadeAction;
  }
  if (stage) {
    v.scoreMode = stage->GSInfinityMode();
    v.cleared = stage->_stageClear;
    v.resultStars = stage->_resultStars;
    v.collection = stage->GSEStageCollection() == game::DataCollection::EStageCollection::STAGE_2 ? 2 : 1;
    v.stageIndex = v.collection == 2 ? stage->_nowStage[1] : stage->_nowStage[0];
    v.reputation = stage->_nowReautation;
    if (v.inStage) v.clock = stage->RemainingStageTime();
    v.lastGuest = stage->_maxGuest > 0 && stage->_nowGuest >= stage->_maxGuest - 1;
  }
  if (v.inStage) {
    v.resultShown = Shown(world, game::kResultPanel.path);
    if (const engine::Node* tally = world.FindPath(kTallyPath)) Describe(*tally, v.tally);
  }
  // The tutorial opens while the stage fades in, before the stage counts as playing.
  if (v.scene == "GameScene")
    if (const engine::Node* pages = world.FindPath(kTutorialPagesPath); pages && pages->ActiveInHierarchy())
      for (std::size_t i = 0; i < pages->Children().size(); ++i)
        if (pages->Children()[i]->ActiveInHierarchy() && pages->Children()[i]->GetComponent<engine::Text>())
          v.tutorialPage = static_cast<int>(i);

  if (const game::PlayerScript* p = game::PlayerScript::Find(world)) {
    v.havePlayer = true;
    v.stageMoney = p->_stageMoney;
    v.bonusMoney = p->_bonusMoney;
    v.memory.money = p->_myMoney;
    v.memory.starTotal = p->_starAllCount;
    v.memory.lists = {Copy(p->_stageMap_0_Clear_Normal), Copy(p->_stageMap_0_Clear_Normal_StarCount),
                      Copy(p->_stageMap_1_Clear_Normal), Copy(p->_stageMap_1_Clear_Normal_StarCount)};
    v.memory.trucks = Copy(p->_playerTruckInven);
    const std::vector<int> tutorial = Copy(p->_tutorial);
    v.memory.tutorial = tutorial.empty() ? 0 : tutorial[0];
  }

  const engine::SettingsStore& store = engine.Settings();
  // Reading the store costs more than the frame: it is read again whenever the progress in memory
  // or the stage's state changed (every save the game makes goes with one of those), and every
  // few frames anyway (the caller's `readSaved`), so a stray write is still caught soon.
  const bool unchanged = previous != nullptr && !readSaved && previous->havePlayer == v.havePlayer &&
                         previous->memory == v.memory && previous->scene == v.scene &&
                         previous->resultShown == v.resultShown && previous->fading == v.fading;
  if (unchanged) {
    v.haveSaved = previous->haveSaved;
    v.saved = previous->saved;
    v.savedStarTotalRaw = previous->savedStarTotalRaw;
    v.savedBestScore = previous->savedBestScore;
  } else if (store.HasKey(game::keys::kPlayerMoney) || store.HasKey(game::keys::kStage1SC)) {
    v.haveSaved = true;
    const game::ProgressRecord r = game::SavedProgress::Load(store);
    v.saved.money = r.money;
    v.saved.lists = {Copy(r.stage1Clear), Copy(r.stage1Stars), Copy(r.stage2Clear), Copy(r.stage2Stars)};
    v.saved.trucks = Copy(r.truckInventory);
    const std::vector<int> tutorial = Copy(r.tutorial);
    v.saved.tutorial = tutorial.empty() ? 0 : tutorial[0];
    // Loading mends the total from the lists; what is stored is what a settlement wrote.
    v.savedStarTotalRaw = game::SavedProgress::ReadInt(store, game::keys::kStarAllCount, 0);
    v.saved.starTotal = StarSum(v.saved);
    v.savedBestScore = game::SavedProgress::ReadBestScore(store);
  }

  for (const LabelRule& rule : kLabels) {
    const engine::Node* node = world.FindPath(rule.path);
    if (!node || !node->ActiveInHierarchy()) continue;
    if (const auto* text = node->GetComponent<engine::Text>())
      v.labels.push_back({rule.path, text->GetText(), rule.kind});
  }
  world.ForEachNode([&](engine::Node& node) {
    if (!node.ActiveInHierarchy()) return;
    if (const auto* guest = node.GetComponent<game::GuestScript>())
      v.guests.push_back({&node, static_cast<int>(guest->GSGuestJudgment()), guest->TimeOut()});
    const auto* text = node.GetComponent<engine::Text>();
    if (!text || !ReadsBroken(text->GetText())) return;
    // The order's count labels count down past zero: "-1" is one piece more than ordered.
    if (node.Parent() != nullptr && node.Parent()->name == kOrderCounts) return;
    // Money shows a leading minus when a stage sold at a loss; its labels have their own rule.
    const std::string path = node.Path();
    for (const LabelRule& rule : kLabels)
      if (rule.kind == 'm' && path == rule.path) return;
    v.badTexts.push_back(path + " reads \"" + text->GetText() + "\"");
  });
  std::sort(v.guests.begin(), v.guests.end(),
            [](const GameView::Guest& a, const GameView::Guest& b) { return std::less<>()(a.id, b.id); });
  return v;
}

}  // namespace monkey
