#pragma once
// The map's Statistics and Achievements panels, opened from the header's buttons. Each panel is
// made by code from the saved statistics when opened (a root of its own canvas above the map)
// and freed when closed, so it always shows the saves as they are. The Statistics panel draws
// its chart with the engine's images: the last score-mode scores as bars, and the stars of each
// stage of both collections. Cost: one tree per opening, nothing per frame.
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class RecordsMenu : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RecordsMenu";
  static constexpr const char* kStatisticsName = "StatisticsPanel";
  static constexpr const char* kAchievementsName = "AchievementsPanel";

  void OpenStatistics();
  void OpenAchievements();
};

// The Close button of either panel.
class RecordsPanel : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "RecordsPanel";
  void Close();
};

void RegisterRecordsTypes(engine::TypeRegistry& registry);

}  // namespace game
