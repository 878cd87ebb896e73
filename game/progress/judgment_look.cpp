#include "game/progress/judgment_look.h"

#include <array>
#include <cstddef>

#include "engine/i18n/translations.h"

namespace game {

namespace {

using J = DataCollection::EGuestJudgment;

constexpr JudgmentLook kNothing{};
// By judgment number: the four passing ones, the failed one; NORMAL shows nothing.
constexpr std::array<JudgmentLook, 5> kLooks = {{
    // TRANSLATORS: a served burger's best judgment, popped large beside the guest (bold, short).
    {engine::TrNoop("PERFECT!"), {0xFF, 0xD2, 0x3F, 255}, false, 1.0f, true},
    // TRANSLATORS: a served burger's judgment, one step below PERFECT! (bold, short).
    {engine::TrNoop("GREAT!"), {0x5D, 0xBB, 0x63, 255}, false, 1.0f, true},
    // TRANSLATORS: a served burger's judgment, below GREAT! (bold, short).
    {engine::TrNoop("NICE"), {0x4F, 0xA3, 0xE0, 255}, false, 0.8f, true},
    // TRANSLATORS: a served burger's judgment, the lowest that passes (bold, short).
    {engine::TrNoop("OK"), {0xFF, 0xF4, 0xE0, 255}, true, 0.8f, true},
    // TRANSLATORS: a refused burger's judgment (bold, short).
    {engine::TrNoop("WRONG!"), {0xE9, 0x4F, 0x37, 255}, false, 1.0f, false},
}};

}  // namespace

const JudgmentLook& LookOf(J judgment) {
  const auto i = static_cast<std::size_t>(judgment);
  return i < kLooks.size() ? kLooks[i] : kNothing;
}

std::string SaleText(int sale) {
  // U+2212 MINUS SIGN: a hyphen looks thin and lost in a big bold number.
  if (sale < 0) return "\u2212" + std::to_string(-static_cast<long long>(sale));
  return "+" + std::to_string(sale);
}

}  // namespace game
