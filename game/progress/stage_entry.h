#pragma once
// The catalogue's 27 entry classes: one component type per stage name, each reading its row.
// A scene file names them ("StageN4") and the registry makes the matching entry.
#include <cstddef>

#include "game/progress/stage_catalogue.h"
#include "game/progress/stage_normal.h"

namespace game {

template <std::size_t Row>
class StageEntry final : public StageNormal {
 public:
  static constexpr std::size_t kRow = Row;
  [[nodiscard]] static const StageRow& GetRow() { return StageCatalogue()[Row]; }

  void Init() override { InitFromRow(GetRow()); }
  // A locked stage answers instead: it wobbles, says "no" and names the stage to clear first.
  void MenuOpen() override {
    if (Unlocked(GetRow()))
      StageNormal::MenuOpen();
    else
      LockedAnswer(GetRow());
  }
};

using StageN1 = StageEntry<0>;
using StageN2 = StageEntry<1>;
using StageN3 = StageEntry<2>;
using StageN4 = StageEntry<3>;
using StageN5 = StageEntry<4>;
using StageN6 = StageEntry<5>;
using StageN7 = StageEntry<6>;
using StageN8 = StageEntry<7>;
using StageN9 = StageEntry<8>;
using StageN10 = StageEntry<9>;
using StageN11 = StageEntry<10>;
using StageN12 = StageEntry<11>;
using StageN13 = StageEntry<12>;
using StageN14 = StageEntry<13>;
using StageN15 = StageEntry<14>;
using StageN2_1 = StageEntry<15>;
using StageN2_2 = StageEntry<16>;
using StageN2_3 = StageEntry<17>;
using StageN2_4 = StageEntry<18>;
using StageN2_5 = StageEntry<19>;
using StageN2_6 = StageEntry<20>;
using StageN2_7 = StageEntry<21>;
using StageN2_8 = StageEntry<22>;
using StageN2_9 = StageEntry<23>;
using StageN2_10 = StageEntry<24>;
using StageN2_11 = StageEntry<25>;
using StageN2_12 = StageEntry<26>;

}  // namespace game
