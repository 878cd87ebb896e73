#pragma once
// The player's wallet and the keeper of stage progress while the game runs. Lives on "Player"
// in the stage map scene and survives every later scene change; a "Player" of a reloaded map
// removes itself at creation. The progress arrays are the game manager's own (shared, not
// copied), so what changes here is what the stage manager and the garage store back.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/data_collection.h"
#include "game/progress/money.h"

namespace engine {
class Node;
class SettingsStore;
class Text;
class World;
}  // namespace engine

namespace game {

class TutorialScript;

// Per-run counter of PlayerScript instances (what would be a static in a classic engine).
class PlayerScript;

struct PlayerScriptState {
  int count = 0;
  // The run's player, once made; Find() asks this before walking the tree.
  engine::ComponentRef<PlayerScript> first;
};

class PlayerScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PlayerScript";
  // Stars over all stages that open the second collection's page, and the third page.
  static constexpr int kSecondCollectionStars = 28;
  static constexpr int kThirdPageStars = 50;
  static constexpr int kFeverBonus = 10;

  // --- fields, in the order the game reads them -----------------------------------------
  int _myMoney = 0;
  int _stageMoney = 0;
  int _bonusMoney = 0;
  int _stageStarBonusMoney = 0;
  int _saleAddMoney = 0;
  int _saleSubtractMoney = 0;
  std::shared_ptr<std::vector<int>> _stageMap_0_Clear_Normal;
  std::shared_ptr<std::vector<int>> _stageMap_0_Clear_Hidden;
  std::shared_ptr<std::vector<int>> _stageMap_0_Clear_Normal_StarCount;
  std::shared_ptr<std::vector<int>> _stageMap_1_Clear_Normal;
  std::shared_ptr<std::vector<int>> _stageMap_1_Clear_Hidden;
  std::shared_ptr<std::vector<int>> _stageMap_1_Clear_Normal_StarCount;
  int _starAllCount = 0;
  int index = 0;
  engine::ComponentRef<engine::Text> _uiCanvasText;
  engine::ComponentRef<engine::Text> _uiCanvasBonusText;
  engine::ComponentRef<engine::Text> _optionCanvasMoneyText;
  // Stage number of each collection's next stage to play (where the pin stands): its first open
  // stage not cleared yet, or its stage count once all are cleared.
  int _stageMap_0_Count = 0;
  int _stageMap_1_Count = 0;
  engine::NodeRef _truckObj;
  int _playerTruckSkin = 0;  // an EPlayerTruckSkin value
  std::shared_ptr<std::vector<int>> _playerTruckInven;
  int _stagePage = 0;
  engine::Vec2 _stagePos{};
  std::shared_ptr<std::vector<int>> _tutorial;
  engine::ComponentRef<TutorialScript> _tutorialScript;
  bool _startTutorial = false;
  int _nextTutorial = 0;
  // The best score-mode result, as saved (read on the first frame, raised by a better result),
  // so every save writes it with the rest.
  int _bestScore = 0;
  // A save point's write did not land: the progress in memory is newer than the file. Each
  // later save point writes everything again, and so does quitting.
  bool _progressUnsaved = false;

  // --- properties -----------------------------------------------------------------------
  [[nodiscard]] int PlayerMoney() const { return _myMoney; }
  void PlayerMoney(int money) { _myMoney = money; }
  [[nodiscard]] int SaleAddMoney() const { return _saleAddMoney; }
  void SaleAddMoney(int money) { _saleAddMoney = money; }
  [[nodiscard]] int SaleSubtractMoney() const { return _saleSubtractMoney; }
  void SaleSubtractMoney(int money) { _saleSubtractMoney = money; }
  [[nodiscard]] DataCollection::EPlayerTruckSkin GSPlayerTruckSkin() const {
    return static_cast<DataCollection::EPlayerTruckSkin>(_playerTruckSkin);
  }
  void GSPlayerTruckSkin(DataCollection::EPlayerTruckSkin skin) { _playerTruckSkin = static_cast<int>(skin); }

  // --- lifecycle ------------------------------------------------------------------------
  void OnCreate() override;
  void OnFirstFrame() override;
  // Quitting with unsaved progress: one more try to save it.
  void OnDestroy() override;

  // --- saving ---------------------------------------------------------------------------
  // Writes the whole progress (every key the game writes, from memory) into `store`, in one
  // batch or joining the open one.
  void WriteProgress(engine::SettingsStore& store) const;
  // Takes note of how a save point went (`landed`: its outermost batch committed): a failure
  // marks the progress unsaved and shows "Progress could not be saved: ..." on screen; a save
  // that lands clears both.
  void SaveFinished(const engine::SettingsStore& store, bool landed);
  // A save point of its own: WriteProgress in a batch, then SaveFinished. Nothing without a store.
  void SaveProgress();

  // --- wallet ---------------------------------------------------------------------------
  // Adds the order's sale (doubled for an accepted burger) to the stage money.
  void StageMoneyCalculation(bool guestFeel);
  // Adds the fever bonus of one qualifying order.
  void BonusMoneyCalculation();
  // Settles a cleared stage into the wallet and starts the result label's count-up.
  void StageClearMoneyCalculation(int stageStarNumber);
  // A failed stage: the result label shows the wallet, the stage earnings are dropped.
  void StageNotClearMoney();
  // Leaving a stage from the menu: drops the stage earnings and the current sale.
  void ResetStage();
  // What the stage has earned so far, before its stars: the sales and the fever bonus, as the
  // stage money label shows it.
  [[nodiscard]] int StageEarnings() const { return money::Add(_stageMoney, _bonusMoney); }
  // Binds the game scene's stage money label and fills it.
  void UICanvasFind();

  // --- stage map ------------------------------------------------------------------------
  // Redraws the pin and buttons after a clear of `nowStage` (`stageObj`, an entry of `normalObj`).
  void StageClear(int currentClearStage, engine::Node* stageObj, engine::Node* normalObj, int nowStage,
                  std::vector<int>& stageMapClear, std::vector<int>& stageMapClearStarCount, int& stageMapCount);
  // Re-shows the pin and buttons of the collection whose list `normalObj` is.
  void NotStageClear(engine::Node* normalObj);
  // Buttons, stars and the star-total unlocks of both stage lists.
  void StageUpdate(engine::Node* normalObj_0, engine::Node* normalObj_1);
  // Shows `truckSelect` on the map truck.
  void PlayerTruckInit(DataCollection::EPlayerTruckSkin truckSelect);
  void PlayerTruckInit(int truckSelect) { PlayerTruckInit(static_cast<DataCollection::EPlayerTruckSkin>(truckSelect)); }
  // Swaps the shown skin from `truck` to `page` and records `page` as the skin in use.
  void PlayerTruckChange(int truck, int page);
  // Stores the tutorial's done flag under "TUTORIALSAVE".
  void TutorialUpdateSave();

  // What a settlement's count-up still has to show after the stage money: the fever bonus, then
  // the stars' multiple. The count-up works on its own copy, never on the earnings fields.
  struct CountUp {
    int stageMoney = 0;
    int bonusMoney = 0;
    int stars = 0;
    int total = 0;  // what the clear paid: the label ends on it exactly, and so does the header
  };
  // The count-up of the result money label to `target`; a settlement chains up to three of these.
  engine::Sequence Count(float target, float current, CountUp rest);

  // The living player of this run (not a doomed duplicate); nullptr when there is none.
  [[nodiscard]] static PlayerScript* Find(engine::World& world);

  // The text the game shows for money: decimal digits, leading minus, no grouping.
  [[nodiscard]] static std::string MoneyText(int money);

 private:
  void InitStageUpdate();
  [[nodiscard]] const std::shared_ptr<std::vector<int>>& ClearList(DataCollection::EStageCollection collection) const;
  // Draws a collection's list from its clear list: open stages without their padlock, the pin on
  // the next stage to play and on no other. Returns that stage's number.
  int ShowCollection(engine::Node* list, DataCollection::EStageCollection collection, const std::vector<int>* clear);
  engine::Text* StageMoneyText();
  engine::Text* ResultMoneyText();
  engine::Node* TruckObj();
};

}  // namespace game
