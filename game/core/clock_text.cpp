/*
 * Turns a float count of seconds into clock text: 65.9 gives "1:05".
 */
#include "game/core/clock_text.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string ClockText(float seconds) {
  // NaN and infinity count as 0, since casting either to int is undefined.
  const int whole = std::isfinite(seconds) && seconds > 0.0f ? static_cast<int>(seconds) : 0;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", whole / 60, whole % 60);
  return buffer;
}

}  // namespace game
