#pragma once
// The title's loading bar: fills towards full over about a second, preloading the catalogue and
// sounds on its first step, then asks for the stage map. Nothing starts it by itself; a scene
// button can call StartLoading.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/image.h"

namespace game {

class LodingScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LodingScript";
  // The bar: the Image on this component's own object, found at creation.
  engine::ComponentRef<engine::Image> _progressbar;

  void OnCreate() override;
  void StartLoading();

 private:
  engine::Sequence Loading();
};

}  // namespace game
