#pragma once
// Owner of the full-screen black fade layer: a canvas drawn over everything, its first child the
// fade image with a FadeInOut, and a "Text" child for short messages. It survives scene changes;
// when the scene gives it no layer (made from nothing by GetInstance) it builds one itself.
#include <string>
#include <string_view>

#include "engine/scene/node_ref.h"
#include "game/core/singleton.h"
#include "game/shell/fade_in_out.h"

namespace game {

class FadeInOutManager : public Singleton<FadeInOutManager> {
 public:
  static constexpr std::string_view kTypeName = "FadeInOutManager";
  static constexpr float kMessageSeconds = 5.0f;

  engine::ComponentRef<FadeInOut> _fadeInOut;
  float _time = 0.0f;  // time left to show the message text

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  void TextActiveTrue(std::string debugLog);
  // Points the layer at the camera of the scene object "Fade Camera" (when the scene has one).
  void FadeCameraSetting();
  void FadeInStart();
  void SkipFadeInStart();
  void FastSkipFadeInStart();
  void FadeInSuccessInit(bool init);  // also clears the game manager's _fadeAction
  void FadeOutStart();
  void SkipFadeOutStart();
  void FastSkipFadeOutStart();
  void FadeOutSuccessInit(bool init);  // also clears the game manager's _fadeAction

  // The fade component (nullptr only when the layer is missing).
  [[nodiscard]] FadeInOut* Fade() const { return _fadeInOut.Get(); }

 private:
  void BuildLayer();
  // What the fade operations share: each does its part on the fade when the layer is there.
  void OnFade(void (FadeInOut::*step)());
  void SetFadeFlag(bool FadeInOut::*flag, bool value);
  void SuccessInit(bool FadeInOut::*success, bool init);  // and clears the game manager's _fadeAction
};

}  // namespace game
