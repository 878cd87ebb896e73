#pragma once
// Signs the player in to the game services when the game starts (the game manager's first
// frame calls OnLogin). The only effect is a log line: "Success : <name>" or "Fall". Nothing
// else of the services is used. One per run (Singleton).
#include <string_view>

#include "game/core/singleton.h"

namespace game {

class LocalGameServices;

class GooglePlayManager : public Singleton<GooglePlayManager> {
 public:
  static constexpr std::string_view kTypeName = "GooglePlayManager";

  bool init = false;  // the services have been set up this run

  // Once per run: sets the platform up with the default configuration, debug logging on, and
  // makes it the platform for player identity.
  void Init();
  // Init, then signs the local player in unless already signed in.
  void OnLogin();
  void OnLogOut();

 private:
  LocalGameServices& Services();
};

}  // namespace game
