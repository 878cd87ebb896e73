/*
 * Turns pointer presses into bursts drawn from this node's children. OnCreate lets only the first
 * instance stay, OnFirstFrame gathers the children, and OnFrame stores each press in
 * _mousePosition, which PlayParticle then reads. A burst counts as idle while its own active flag
 * is off; this code switches it on and never off.
 */
#include "game/shell/touch_particle.h"

#include "engine/draw/camera.h"
#include "engine/draw/particle_burst.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/shared_lookups.h"
#include "game/shell/sound_manager.h"

namespace game {

void TouchParticle::OnCreate() {
  engine::World& world = GetWorld();
  auto& state = world.Global<TouchParticleState>();
  // The count lives in the world and never goes down, so an instance made after a scene reload
  // gets index 1 or more and is removed.
  index = state.count++;
  if (index != 0) {
    GetNode().Destroy();
    return;
  }
  world.KeepAcrossLoads(GetNode());
}

namespace {

BUNSTACK_SCENE_LOOKUP(kFirstBurst, kInTitle, "TouchEffect/Burst_0", 0);

// A touch answers at once, paused or not: its bursts age on real time.
void PlayOnRealTime(engine::Node& node) {
  for (const auto& c : node.Components())
    if (auto* burst = dynamic_cast<engine::ParticleBurst*>(c.get())) burst->SetUnscaledTime(true);
  // Bursts can be nested, so the walk covers the whole subtree; one left on game time would stall
  // during a pause.
  for (const auto& child : node.Children()) PlayOnRealTime(*child);
}

}  // namespace

void TouchParticle::OnFirstFrame() {
  _particleList.clear();
  for (const auto& child : GetNode().Children()) {
    _particleList.push_back(child->Ref());
    PlayOnRealTime(*child);
  }
}

void TouchParticle::OnFrame() {
  const engine::Input* input = GetWorld().GetServices().input;
  if (!input || !input->PointerWentDown()) return;
  engine::Camera* camera = MainCamera();
  if (!camera) return;
  _mousePosition = camera->ScreenToWorld(input->PointerPosition());
  PlayParticle();
}

engine::Camera* TouchParticle::MainCamera() {
  // Each scene brings its own camera: look again once the cached one has gone with its scene.
  if (!_camera) {
    engine::Node* node = GetWorld().Find(kMainCamera.Name());
    engine::Camera* camera = node ? node->GetComponent<engine::Camera>() : nullptr;
    // This node outlives scenes but the camera does not. The life token lets the reference turn
    // empty when the camera's node goes, where a plain pointer would dangle.
    _camera = camera ? engine::ComponentRef<engine::Camera>(camera, node->LifeToken())
                     : engine::ComponentRef<engine::Camera>();
  }
  return _camera.Get();
}

void TouchParticle::PlayParticle() {
  for (const engine::NodeRef& ref : _particleList) {
    engine::Node* burst = ref.Get();
    // Get gives null for a child that has since been destroyed, so the list needs no upkeep.
    if (!burst || burst->ActiveSelf()) continue;
    // Moved before it is switched on, so it never appears at its previous spot.
    burst->SetWorldPosition(_mousePosition);
    burst->SetActive(true);
    SoundManager::GetInstance(GetWorld())->PlayEffectSound(kClickSound, kClickVolume);
    return;
  }
}

}  // namespace game
