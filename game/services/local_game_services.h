#pragma once
// The game-services platform of this build: no phone services exist here, so the player signs
// in to a local profile whose name is the settings value "PLAYERNAME" ("Player" when unset; an
// empty name cannot sign in). One per run, kept in World::Global. Cost: a settings read per sign-in.
#include <functional>
#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

class LocalGameServices {
 public:
  static constexpr const char* kPlayerNameKey = "PLAYERNAME";
  static constexpr const char* kDefaultPlayerName = "Player";

  // What the platform is set up with; the default configuration asks for nothing extra.
  struct ClientConfiguration {
    bool savedGames = false;
  };

  void Initialize(const ClientConfiguration& configuration);
  void SetDebugLog(bool on) { debugLog_ = on; }
  // Makes this platform the one that answers for the player's identity.
  void Activate() { active_ = true; }

  [[nodiscard]] bool Initialized() const { return initializeCount_ > 0; }
  [[nodiscard]] int InitializeCount() const { return initializeCount_; }
  [[nodiscard]] bool Active() const { return active_; }
  [[nodiscard]] bool DebugLog() const { return debugLog_; }
  [[nodiscard]] bool Authenticated() const { return authenticated_; }
  [[nodiscard]] int SignInRequests() const { return signInRequests_; }
  [[nodiscard]] const std::string& UserName() const { return userName_; }

  // Signs the local player in; `done` gets true on success. Fails when the platform is not set
  // up and active, or when the profile's name is empty. `settings` may be null (default name).
  void Authenticate(const engine::SettingsStore* settings, const std::function<void(bool)>& done);
  void SignOut();

 private:
  int initializeCount_ = 0;
  int signInRequests_ = 0;
  bool active_ = false;
  bool debugLog_ = false;
  bool authenticated_ = false;
  std::string userName_;
};

}  // namespace game
