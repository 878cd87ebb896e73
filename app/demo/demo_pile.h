#pragma once
// The demo scene's one behaviour: drops burger pieces onto a pile, by itself every so often and
// whenever the player presses the drop button, and starts a fresh pile once it is tall.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class TypeRegistry;
}

namespace app {

class DemoPile : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DemoPile";
  std::vector<std::string> _pieces;  // template paths, dropped in turn
  std::string _bottom;               // template of the piece the pile stands on
  std::string _label = "Label";      // text object that shows the count
  float _interval = 0.4f;            // seconds between automatic drops
  int _maxPieces = 14;
  float _bottomY = -1.7f;  // where the bottom piece is put down
  float _dropGap = 1.2f;   // height above the pile's top at which pieces appear
  float _x = 0.0f;

  void OnFirstFrame() override;
  void DropPiece();

 private:
  engine::Sequence AutoDrop();
  void NewPile();
  void ShowCount();
  [[nodiscard]] float PileTop() const;

  engine::NodeRef pile_;
  int dropped_ = 0;
  std::size_t next_ = 0;
};

void RegisterDemoTypes(engine::TypeRegistry& registry);

}  // namespace app
