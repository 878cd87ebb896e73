/*
 * Registers the shell's component types in one pass, from scene changes and fades through sound to
 * small visual effects. Each Register call adds one type, and the Field and Operation calls
 * chained to it pair a text name with a member, so that the member can be reached by name. Types
 * registered without a chain expose no members this way.
 */
#include "game/shell/shell_types.h"

#include "engine/scene/type_registry.h"
#include "game/shell/all_time_script.h"
#include "game/shell/answer_notice.h"
#include "game/shell/boom_effect_script.h"
#include "game/shell/c_scene_manager.h"
#include "game/shell/camera_resolution.h"
#include "game/shell/fade_in_out.h"
#include "game/shell/fade_in_out_manager.h"
#include "game/shell/loding_manager.h"
#include "game/shell/loding_script.h"
#include "game/shell/particle_update.h"
#include "game/shell/quit_dialog.h"
#include "game/shell/resource_manager.h"
#include "game/shell/rotate.h"
#include "game/shell/sound_manager.h"
#include "game/shell/sounds.h"
#include "game/shell/touch_particle.h"

namespace game {

void RegisterShellTypes(engine::TypeRegistry& registry) {
  registry.Register<cSceneManager>();
  registry.Register<AnswerNotice>();
  registry.Register<LodingScript>().Operation("StartLoading", &LodingScript::StartLoading);
  registry.Register<LodingManager>();

  registry.Register<FadeInOut>()
      .Field("_skipFadeIn", &FadeInOut::_skipFadeIn)
      .Field("_skipFadeOut", &FadeInOut::_skipFadeOut)
      .Field("_fadeInSuccess", &FadeInOut::_fadeInSuccess)
      .Field("_fadeOutSuccess", &FadeInOut::_fadeOutSuccess)
      .Operation("FadeIn", &FadeInOut::FadeIn)
      .Operation("FadeOut", &FadeInOut::FadeOut)
      .Operation("FastSkipFadeIn", &FadeInOut::FastSkipFadeIn)
      .Operation("FastSkipFadeOut", &FadeInOut::FastSkipFadeOut);
  registry.Register<FadeInOutManager>()
      .Field("_time", &FadeInOutManager::_time)
      .Operation("TextActiveTrue", &FadeInOutManager::TextActiveTrue)
      .Operation("FadeCameraSetting", &FadeInOutManager::FadeCameraSetting)
      .Operation("FadeInStart", &FadeInOutManager::FadeInStart)
      .Operation("SkipFadeInStart", &FadeInOutManager::SkipFadeInStart)
      .Operation("FastSkipFadeInStart", &FadeInOutManager::FastSkipFadeInStart)
      .Operation("FadeInSuccessInit", &FadeInOutManager::FadeInSuccessInit)
      .Operation("FadeOutStart", &FadeInOutManager::FadeOutStart)
      .Operation("SkipFadeOutStart", &FadeInOutManager::SkipFadeOutStart)
      .Operation("FastSkipFadeOutStart", &FadeInOutManager::FastSkipFadeOutStart)
      .Operation("FadeOutSuccessInit", &FadeInOutManager::FadeOutSuccessInit);

  registry.Register<Sounds>().Operation("PauseSound", &Sounds::PauseSound);
  // Background and effect sound have separate mute, volume and save fields, so one can be changed
  // without touching the other.
  registry.Register<SoundManager>()
      .Field("_backgroundMute", &SoundManager::_backgroundMute)
      .Field("_effectMute", &SoundManager::_effectMute)
      .Field("_backgroundVolume", &SoundManager::_backgroundVolume)
      .Field("_effectVolume", &SoundManager::_effectVolume)
      .Field("_backgroundSoundSave", &SoundManager::_backgroundSoundSave)
      .Field("_effectSoundSave", &SoundManager::_effectSoundSave);
  // The two cache maps are not listed as fields: they start empty and fill as paths are requested.
  registry.Register<ResourceManager>();
  // Only the two button handlers need names; Open and Shown are static and are called directly
  // from C++.
  registry.Register<QuitDialog>().Operation("Yes", &QuitDialog::Yes).Operation("No", &QuitDialog::No);

  registry.Register<AllTimeScript>().Field("_allTime", &AllTimeScript::_allTime);
  registry.Register<CameraResolution>();
  registry.Register<TouchParticle>();
  // _time is not listed, since OnFirstFrame sets it to kLife whatever it held before.
  registry.Register<ParticleUpdate>();
  registry.Register<BoomEffectScript>().Operation("BoomChildOn", &BoomEffectScript::BoomChildOn);
  // angle is not listed either: OnFirstFrame overwrites it with the node's own rotation.
  registry.Register<Rotate>();
}

}  // namespace game
