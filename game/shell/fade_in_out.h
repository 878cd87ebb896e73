#pragma once
// The black fade image's two timed fades. Each step lowers or raises the opacity by 0.01 and
// waits 0.01 s (at least a frame), so a full fade takes about a hundred frames. The end of a
// fade-out asks the scene changer for the scene the game manager's current scene calls for.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/image.h"

namespace game {

class FadeInOut : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FadeInOut";
  engine::ComponentRef<engine::Image> _uiImage;
  bool _skipFadeIn = false;   // request: end the running fade-in at its next step
  bool _skipFadeOut = false;  // request: end the running fade-out at its next step
  bool _fadeInSuccess = false;
  bool _fadeOutSuccess = false;

  void FadeIn();
  void FadeOut();
  void FastSkipFadeIn();   // fully transparent at once
  void FastSkipFadeOut();  // fully opaque at once

  // Black at opacity 0..1 (the fade colour is always black).
  void SetAlpha(float alpha);

 private:
  // The fade-out (to black, then the next scene) or the fade-in.
  engine::Sequence FadeSequence(bool toBlack);
  void RequestNextScene();
};

}  // namespace game
