/*
 * Decides a sign-in locally and at once: the outcome is stored first, then passed to the callback
 * before the call returns.
 */
#include "game/services/local_game_services.h"

#include "engine/settings/settings_store.h"

namespace game {

void LocalGameServices::Initialize(const ClientConfiguration& /*configuration*/) { ++initializeCount_; }

void LocalGameServices::Authenticate(const engine::SettingsStore* settings, const std::function<void(bool)>& done) {
  ++signInRequests_;
  const std::string name = settings ? settings->GetString(kPlayerNameKey, kDefaultPlayerName) : kDefaultPlayerName;
  authenticated_ = Initialized() && active_ && !name.empty();
  // A failed attempt also clears the name left by an earlier sign-in.
  userName_ = authenticated_ ? name : std::string();
  if (done) done(authenticated_);
}

void LocalGameServices::SignOut() {
  authenticated_ = false;
  userName_.clear();
}

}  // namespace game
