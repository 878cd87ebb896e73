#pragma once
// How each judgment answers the player on screen: the word that pops over the guest, its colour
// and how it moves. The judgment's own name is internal and never shown; this table is the one
// place that turns it into words.
#include <string>
#include <string_view>

#include "engine/render/color.h"
#include "game/core/data_collection.h"

namespace game {

struct JudgmentLook {
  std::string_view word;  // empty: nothing to show (not judged yet)
  engine::Color fill;
  bool pill = false;    // drawn on a dark pill (a pale word needs one)
  float size = 1.0f;    // of the big words' size
  bool passed = false;  // passing words pop and rise; a failed one shakes
};

// The shared dark outline of every word, and the pill under the pale ones.
inline constexpr engine::Color kFeedbackOutline{0x3B, 0x23, 0x14, 255};
inline constexpr engine::Color kMoneyGained{0xF6, 0xB9, 0x3B, 255};
inline constexpr engine::Color kMoneyLost{0xE9, 0x4F, 0x37, 255};
inline constexpr engine::Color kFeverBonusInk{0xFF, 0xE0, 0x66, 255};

[[nodiscard]] const JudgmentLook& LookOf(DataCollection::EGuestJudgment judgment);

// The sale as it floats to the money label: "+1200", or "−300" with a true minus sign.
[[nodiscard]] std::string SaleText(int sale);

}  // namespace game
