#pragma once
// A one-shot burst of small quads (sparks, crumbs, stars) flying out of its node's position in
// every direction, falling under their own gravity and shrinking and fading over their life.
// Particles live in world space: moving the node afterwards does not drag them along.
//
// Scene file fields: "count" (20), "lifetime" (seconds, 0.8), "speed" ([min, max] world units
// per second, [1, 3]), "gravity" (world units per second squared, downwards, 0), "startSize" and
// "endSize" (world units, 0.2 and 0), "color" and "endColor" ("#FFFFFF" and "#FFFFFF00"),
// "image" (picture path; "" draws plain squares), "playOnEnable" (true), "unscaledTime" (false:
// true ages the particles on real time, so a burst plays out while the clock is stopped), plus
// "sortingLayer" and "orderInLayer" (see world_drawable.h). "count" is at most 10,000.
// Cost: a burst reserves its particles once; a frame moves each one and draws it as one quad.
// The burst has its own random numbers, so playing one never shifts the game's random stream.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/draw/picture_ref.h"
#include "engine/draw/world_drawable.h"
#include "engine/render/color.h"

namespace engine {

class ParticleBurst : public WorldDrawable {
 public:
  // Starts a new burst at the node's world position (the previous one's particles go).
  void Play();
  // Removes every particle now.
  void Clear() { particles_.clear(); }
  // True while any particle of the last burst is still alive.
  [[nodiscard]] bool IsAlive() const { return !particles_.empty(); }
  [[nodiscard]] std::size_t ParticleCount() const { return particles_.size(); }

  [[nodiscard]] int Count() const { return count_; }
  void SetCount(int count) { count_ = count; }
  void SetColors(Color start, Color end) {
    color_ = start;
    endColor_ = end;
  }
  void SetImage(std::string path);
  [[nodiscard]] bool UnscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool on) { unscaledTime_ = on; }

  void OnCreate() override;
  void OnFrame() override;
  void Paint(const DrawContext& context) override;

 protected:
  void OnShown() override;

 private:
  friend void RegisterDrawTypes(TypeRegistry& registry);
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0.0f;
  };

  int count_ = 20;
  float lifetime_ = 0.8f;
  Vec2 speed_{1.0f, 3.0f};
  float gravity_ = 0.0f;
  float startSize_ = 0.2f;
  float endSize_ = 0.0f;
  Color color_;
  Color endColor_{255, 255, 255, 0};
  std::string image_;
  bool playOnEnable_ = true;
  bool unscaledTime_ = false;

  std::vector<Particle> particles_;
  PictureRef picture_;
  Random random_;
};

}  // namespace engine
