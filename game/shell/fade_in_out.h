#pragma once
// The black fade image's two timed fades. Each step lowers or raises the opacity by 0.01 and
// waits 0.01 s (at least a frame), so a full fade takes about a hundred frames. Only one fade
// runs: a new one takes over from the opacity on screen. The end of a fade-out asks the scene
// changer for the scene the game manager's current scene calls for.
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
  // Stops the running fade and starts the fade-out (`toBlack`) or the fade-in from the
  // opacity shown.
  void TakeOver(bool toBlack);
  // The fade-out (to black, then the next scene) or the fade-in, from opacity `from` hundredths.
  engine::Sequence FadeSequence(bool toBlack, int from);
  void RequestNextScene();

  engine::SequenceId _running = 0;  // the fade under way; 0 when none
};

}  // namespace game
