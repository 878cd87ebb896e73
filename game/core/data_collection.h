#pragma once
// The game's shared vocabulary. The numbers are stored in saved progress and used as array
// indexes, so every value is fixed.
#include <cstdint>
#include <string>

namespace game {
namespace DataCollection {

enum class EChangeScene : std::int32_t { LODING = 0, STAGEMAP = 1, GAME = 2 };

enum class EIngredientNumber : std::int32_t {
  BREAD = 0,
  LETTUCE = 1,
  PATTY = 2,
  BBQ_SAUCE = 3,
  CHEESE = 4,
  EGG = 5,
  BACON = 6,
  KETCHUP = 7,
  MUSTARD = 8,
  MAYONNAISE = 9,
  ONION = 10,
  TOMATO = 11,
  CUCUMBERPNG = 12,
  BREAD_DOWN = 13,
};
inline constexpr int kIngredientCount = 14;

enum class EPlayerTruckSkin : std::int32_t { TRUCK_0 = 0, TRUCK_1 = 1, TRUCK_2 = 2, TRUCK_3 = 3, TRUCK_4 = 4 };
inline constexpr int kTruckSkinCount = 5;

enum class EGameMode : std::int32_t { SPEEDTOUCHGAME = 0, ONESHOTGAME = 1 };

// A burger's judgment, named by the word the player sees; NORMAL: not judged yet.
enum class EGuestJudgment : std::int32_t { Perfect = 0, Great = 1, Nice = 2, Ok = 3, Wrong = 4, NORMAL = 5 };

enum class EGimmick : std::int32_t {
  POSRESET = 0,
  LID = 1,
  SELECTTEXT = 2,
  POSRESET_LID = 3,
  POSRESET_SELECT = 4,
  POSRESET_LID_SELECT = 5,
  RANDOM = 6,
};

enum class EStageCollection : std::int32_t { STAGE_1 = 0, STAGE_2 = 1, SROCEMODE = 2 };

enum class ETutorialStage : std::int32_t { ONESTAGE = 0 };

}  // namespace DataCollection

// One ingredient of the catalogue; a value, copied into every piece that carries it.
struct STIngredientData {
  std::int32_t _id = 0;
  std::string _name;
  std::int32_t _money = 0;

  friend bool operator==(const STIngredientData&, const STIngredientData&) = default;
};

}  // namespace game
