/*
 * Turns one stage's results into a JSON object whose shape depends on how far the stage got: a
 * locked or unreachable one ends after a few keys, a played one carries the full result.
 */
#include "app/autoplay/stage_report.h"

namespace app {

nlohmann::ordered_json StageReport::ToJson() const {
  if (locked) return nlohmann::ordered_json{{"stage", stage}, {"seed", seed}, {"locked", true}};
  if (!unreachable.empty())
    return nlohmann::ordered_json{{"stage", stage}, {"seed", seed}, {"locked", false}, {"unreachable", unreachable}};
  // Names and counts pair up by index, so both arrays must keep the same order and length;
  // {3,1,0,0,2} gives perfect 3, great 1, nice 0, ok 0, wrong 2.
  nlohmann::ordered_json byKind = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kJudgments.size(); ++i) byKind[kJudgments[i]] = judgments[i];
  nlohmann::ordered_json out{{"stage", stage},
                             {"seed", seed},
                             {"cleared", cleared},
                             {"stars", stars},
                             {"stage_money", stageMoney},
                             {"fever_bonus", feverBonus},
                             {"fevers", fevers},
                             {"wallet", wallet},
                             {"guests_served", guestsServed},
                             {"judgments", byKind},
                             {"guests_timed_out", guestsTimedOut},
                             {"frames", frames}};
  // Left out when empty, so a reader must test for the key.
  if (!dailyLine.empty()) out["daily_line"] = dailyLine;
  // Only stages with gimmick guests say what the bot did about their tricks.
  if (lidsDragged > 0 || decoysPressed > 0)
    out["gimmicks"] = nlohmann::ordered_json{{"lids_dragged", lidsDragged}, {"decoys_pressed", decoysPressed}};
  return out;
}

}  // namespace app
