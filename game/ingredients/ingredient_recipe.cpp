/*
 * Judges a finished burger against the guest's order and settles its points and money. A burger
 * passes through two steps: the sort matches the stacked pieces to the order and adds up matches,
 * extras and their prices, then the check turns those totals into a judgment, stage points, tally,
 * money and feedback. The totals live in this component and in the player and keep growing until
 * S_RecipeReset clears them, so a reset belongs between two burgers. During fever the matching is
 * skipped and only the height of the stack counts.
 */
#include "game/ingredients/ingredient_recipe.h"

#include <cstddef>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/data_collection.h"
#include "game/core/play_state.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/assembly_create.h"
#include "game/ingredients/hamburger_recipe_script.h"
#include "game/ingredients/scene_lookup.h"
#include "game/progress/money.h"
#include "game/progress/player_script.h"
#include "game/progress/stage_feedback.h"
#include "game/progress/statistics.h"

namespace game {

namespace {

using DataCollection::EGuestJudgment;

struct Verdict {
  EGuestJudgment judgment;
  int points;
};
// Judgment and evaluation points of an accepted burger, by its number of extra pieces.
constexpr Verdict kByExtras[] = {
    {EGuestJudgment::Perfect, 5}, {EGuestJudgment::Great, 3}, {EGuestJudgment::Nice, 2}, {EGuestJudgment::Ok, 1}};

// A piece without the script, or one whose catalogue record was never filled in, must not break
// the sums; without the script it counts as 0.
int MoneyOf(const engine::Node& piece) {
  const auto* recipe = piece.GetComponent<HamburgerRecipeScript>();
  return recipe != nullptr ? recipe->_ingredientData._money : 0;
}

}  // namespace

void IngredientRecipe::OnCreate() {
  _overToppingCount = 0;
  engine::World& world = GetWorld();
  _guestM = FindComponentOn<GuestManager>(world, kGuestManagerObject);
  _hamburgerM = FindComponentOn<HamburgerManager>(world, kHamburgerManagerObject);
  _player = FindComponentOn<PlayerScript>(world, kMapPlayer);
  _assemblyCreate = FindComponentOn<AssemblyCreate>(world, kAssemblyManagerObject);
}

PlayerScript* IngredientRecipe::Player() {
  // The player object may come with a later scene load; look again until found.
  if (_player.Get() == nullptr) _player = FindComponentOn<PlayerScript>(GetWorld(), kMapPlayer);
  return _player.Get();
}

// The top bun has to be on the stack before this runs, because the sort leaves out the last child
// as a bun. The sort comes first since the check reads its counts.
void IngredientRecipe::SpeedTouchGameIngredientRecipeMove() {
  // A burger is judged only while the stage runs: never under the result, nor once it is left.
  if (!StageRuns(GetWorld())) return;
  SpeedTouchGameRecipeSort();
  SpeedTouchGameCheck();
}

void IngredientRecipe::SpeedTouchGameRecipeSort() {
  GuestManager* guests = _guestM.Get();
  HamburgerManager* hub = _hamburgerM.Get();
  AssemblyCreate* create = _assemblyCreate.Get();
  // Under fever nothing is matched, so the counts and sale money stay as they were.
  if (guests == nullptr || guests->Fever() || hub == nullptr || create == nullptr) return;
  const engine::Node* order = hub->_hamburgerObj.Get();
  const engine::Node* stack = create->ParentObject();
  if (order == nullptr || stack == nullptr) return;
  const std::size_t n = order->ChildCount();
  const std::size_t m = stack->ChildCount();
  PlayerScript* player = Player();
  // One flag per order child after child 0. Resizing sets only added entries to false and keeps
  // the rest, so flags still set from an earlier order would block matches here.
  hub->_check.resize(n > 0 ? n - 1 : 0, false);
  // The pieces between the buns, in press order; each checks off the first unmatched order
  // piece of its name, so two ordered Patties need two pressed ones.
  for (std::size_t k = 1; k + 1 < m; ++k) {
    const engine::Node& piece = *stack->Child(k);
    bool found = false;
    for (std::size_t j = 0; j + 1 < n; ++j) {
      // Example: the order wants Patty, Onion, Cheese and the stack holds Patty, Patty, Onion
      // between its buns. The first Patty takes flag 0, the second finds none free and counts as
      // an extra, Onion takes flag 1. That gives 2 matches and 1 extra, and Cheese stays
      // unmatched.
      if (hub->_check[j] || order->Child(j + 1)->name != piece.name) continue;
      hub->_check[j] = true;
      _selectCount += 1;
      if (player != nullptr) player->_saleAddMoney = money::Add(player->_saleAddMoney, MoneyOf(piece));
      found = true;
      break;
    }
    if (!found) {
      if (player != nullptr) player->_saleSubtractMoney = money::Add(player->_saleSubtractMoney, MoneyOf(piece));
      _overToppingCount += 1;
    }
  }
}

void IngredientRecipe::SpeedTouchGameCheck() {
  GuestManager* guests = _guestM.Get();
  HamburgerManager* hub = _hamburgerM.Get();
  if (guests == nullptr || hub == nullptr) return;
  PlayState* game = PlayStateOf(GetWorld());
  PlayerScript* player = Player();

  if (!guests->Fever()) {
    const engine::Node* order = hub->_hamburgerObj.Get();
    // No order at the counter: nothing to judge.
    if (order == nullptr) return;
    const int ordered = order != nullptr && order->ChildCount() > 0 ? static_cast<int>(order->ChildCount()) - 1 : 0;
    const int max = guests->GetOverToppingMaximum();
    game->_notGameOver = true;
    game->_guestStopTime = true;
    engine::Node* guestNode = guests->_guestObj.Get();
    GuestScript* guest = guestNode != nullptr ? guestNode->GetComponent<GuestScript>() : nullptr;
    // One missing topping is enough to refuse the burger, whatever the extras. With 3 ordered and
    // a maximum of 4, 3 matches and 1 extra earn Great and 3 points, while 4 extras are Wrong.
    if (_selectCount < ordered || _overToppingCount >= max) {
      hub->_guestFeel = false;
      if (guest != nullptr) guest->GSGuestJudgment(EGuestJudgment::Wrong);
    } else {
      hub->_guestFeel = true;
      // Below the maximum of four extras, so within the table.
      const Verdict& verdict = kByExtras[static_cast<std::size_t>(_overToppingCount < 4 ? _overToppingCount : 3)];
      if (guest != nullptr) guest->GSGuestJudgment(verdict.judgment);
      StageState* stage = StageStateOf(GetWorld());
      stage->GSNowEvaluationScore(stage->GSNowEvaluationScore() + verdict.points);
    }
    const AssemblyCreate* create = _assemblyCreate.Get();
    const engine::Node* stack = create != nullptr ? create->ParentObject() : nullptr;
    // Both buns are taken off: 5 children give 3 toppings, 2 or fewer give 0.
    const int toppings = stack != nullptr && stack->ChildCount() > 2 ? static_cast<int>(stack->ChildCount()) - 2 : 0;
    // The judgment is read back from the guest, so this must follow the branch that sets it.
    StageTally::Of(GetWorld())
        .Judged(guest != nullptr ? guest->GSGuestJudgment() : EGuestJudgment::Wrong, toppings,
                guest != nullptr && guest->GimmickGuest(), StageStateOf(GetWorld())->_gimmickList);
    // Taken before the calculation, so that the feedback can show this burger's change alone.
    const int moneyBefore = player != nullptr ? player->_stageMoney : 0;
    if (player != nullptr) player->StageMoneyCalculation(hub->_guestFeel);
    if (StageFeedback* feedback = StageFeedback::Find(GetWorld()))
      feedback->Judged(guest != nullptr ? guest->GSGuestJudgment() : EGuestJudgment::NORMAL, guestNode,
                       player != nullptr ? player->_stageMoney - moneyBefore : 0);
  } else {
    const AssemblyCreate* create = _assemblyCreate.Get();
    const engine::Node* stack = create != nullptr ? create->ParentObject() : nullptr;
    StageTally::Of(GetWorld())
        .FeverBurger(stack != nullptr && static_cast<int>(stack->ChildCount()) >= kFeverBonusChildren);
    // The child count includes the buns. The tally above records every fever burger, but the bonus
    // needs a player as well.
    if (stack != nullptr && static_cast<int>(stack->ChildCount()) >= kFeverBonusChildren && player != nullptr) {
      player->BonusMoneyCalculation();
      if (StageFeedback* feedback = StageFeedback::Find(GetWorld()))
        feedback->FeverBonus(PlayerScript::kFeverBonus, guests->_guestObj.Get());
    }
  }
  // Comes last, once the tally and feedback have used the guest. Both the judged and the fever
  // path end here.
  guests->SpeedGuestOut();
}

// The order's match flags belong to the hamburger manager and are not cleared here.
void IngredientRecipe::S_RecipeReset() {
  _selectCount = 0;
  _overToppingCount = 0;
  if (PlayerScript* player = Player()) {
    player->_saleAddMoney = 0;
    player->_saleSubtractMoney = 0;
  }
}

}  // namespace game
