#include "app/autoplay/stage_report.h"

namespace app {

nlohmann::ordered_json StageReport::ToJson() const {
  if (locked) return nlohmann::ordered_json{{"stage", stage}, {"locked", true}};
  if (!unreachable.empty()) return nlohmann::ordered_json{{"stage", stage}, {"locked", false}, {"unreachable", unreachable}};
  nlohmann::ordered_json byKind = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kJudgments.size(); ++i) byKind[kJudgments[i]] = judgments[i];
  return nlohmann::ordered_json{{"stage", stage},
                                {"cleared", cleared},
                                {"stars", stars},
                                {"stage_money", stageMoney},
                                {"fever_bonus", feverBonus},
                                {"wallet", wallet},
                                {"guests_served", guestsServed},
                                {"judgments", byKind},
                                {"guests_timed_out", guestsTimedOut},
                                {"frames", frames}};
}

}  // namespace app
