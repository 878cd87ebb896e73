#pragma once
// Scene objects that code in several subsystems looks up; each one's own lookups stay beside it.
#include "game/core/scene_lookups.h"

namespace game {

BUNSTACK_SCENE_LOOKUP(kOptionCanvas, kInStageMap | kInGame, "Option Canvas");
// The run's player: placed on the stage map and kept across loads, so the game scene finds it too.
BUNSTACK_SCENE_LOOKUP(kMapPlayer, kInStageMap, "Player");
BUNSTACK_SCENE_LOOKUP(kMapCanvas, kInStageMap, "StageCanvas");
BUNSTACK_SCENE_LOOKUP(kMapMoneyLabel, kInStageMap, "StageCanvas/PlayerMoney/Text");
BUNSTACK_SCENE_LOOKUP(kMapStarsLabel, kInStageMap, "StageCanvas/AllStar/Text");
BUNSTACK_SCENE_LOOKUP(kStageList0, kInStageMap, "StageCanvas/Scroll View/List/StageMap_0/Normal");
BUNSTACK_SCENE_LOOKUP(kStageList1, kInStageMap, "StageCanvas/Scroll View/List/StageMap_1/Normal");
// Every stage entry holds a clear button and a pin.
BUNSTACK_SCENE_LOOKUP(kStageEntryButton, kInStageMap,
                      "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear");
BUNSTACK_SCENE_LOOKUP(kStageEntryPin, kInStageMap, "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/Pin");
// The stage manager's panel root: the stage panels' holder, first under the option canvas.
BUNSTACK_SCENE_LOOKUP(kStageOptions, kInStageMap, "Option Canvas/StageOption", 0);
BUNSTACK_SCENE_LOOKUP(kNormalPanels, kInStageMap, "Option Canvas/StageOption/Normal", 1);
BUNSTACK_SCENE_LOOKUP(kPanelsBlur, kInStageMap, "Option Canvas/StageOption/Blur", 0);
BUNSTACK_SCENE_LOOKUP(kSecondPanels, kInStageMap, "Option Canvas/StageOption/Normal_Stage2");
// The garage's truck carousel.
BUNSTACK_SCENE_LOOKUP(kGarageCarousel, kInStageMap, "Option Canvas/TruckMenu/TruckBackground/Scroll View");
BUNSTACK_SCENE_LOOKUP(kGameUiCanvas, kInGame, "UI Canvas");
BUNSTACK_SCENE_LOOKUP(kFeverGuestObject, kInGame, "FeverGuest");
BUNSTACK_SCENE_LOOKUP(kMainCamera, kInTitle | kInGame, "Main Camera");
BUNSTACK_SCENE_LOOKUP(kGuestManagerObject, kInGame, "GuestManager");
BUNSTACK_SCENE_LOOKUP(kHamburgerManagerObject, kInGame, "HamburgerManager");
BUNSTACK_SCENE_LOOKUP(kAssemblyManagerObject, kInGame, "AssemblyManager");
BUNSTACK_SCENE_LOOKUP(kIngredientManagerObject, kInGame, "IngredientManager");
BUNSTACK_SCENE_LOOKUP(kIngredientRecipeObject, kInGame, "IngredientRecipe");
// The barrel row's decoys (the guests' trick) and the lids that close the barrels.
BUNSTACK_SCENE_LOOKUP(kDecoyBarrels, kInGame, "GimmickUIBarrelCanvas");
BUNSTACK_SCENE_LOOKUP(kBarrelLids, kInGame, "GimmickUIBarrelCanvas_2");
// The order display: a slot position per ingredient, a count label per slot after child 0.
BUNSTACK_SCENE_LOOKUP(kOrderSlots, kInGame, "RecipePosition");
BUNSTACK_SCENE_LOOKUP(kOrderLabels, kInGame, "RecipeUICanvas");
BUNSTACK_SCENE_LOOKUP(kFirstOrderCount, kInGame, "RecipeUICanvas/Count_1", 1);
// The speech bubble the order shows in.
BUNSTACK_SCENE_LOOKUP(kOrderBubble, kInGame, "Bubble");
// The first stage's tutorial overlay.
BUNSTACK_SCENE_LOOKUP(kTutorialCanvas, kInGame, "StageTutorialCanvas");
BUNSTACK_SCENE_LOOKUP(kTutorialPages, kInGame, "StageTutorialCanvas/StageOne");
// The fever bonus money, its label first.
BUNSTACK_SCENE_LOOKUP(kBonusMoneyHolder, kInGame, "UI Canvas/PlayerBonusMoney");
// The stage clock; the ability reaches it by position.
BUNSTACK_SCENE_LOOKUP(kStageClock, kInGame, "UI Canvas/AllTime", 6);
BUNSTACK_SCENE_LOOKUP(kResultMoney, kInGame, "Option Canvas/Background/Result/Money");
BUNSTACK_SCENE_LOOKUP(kResultStars, kInGame, "Option Canvas/Background/Result/Star");

}  // namespace game
