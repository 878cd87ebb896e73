/*
 * Runs a burst as a plain list of particles: Play fills it, OnFrame ages, moves and removes
 * entries, and Paint draws what is left. An empty list is the resting state, in which both frame
 * steps return at once. Size and colour are not stored per particle but derived from age while
 * painting.
 */
#include "engine/draw/particle_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_context.h"
#include "engine/draw/quad_painter.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

// Rounds to the nearest step, so 255 to 0 at t 0.5 gives 128. `t` must stay within 0 to 1 for the
// result to fit a byte.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(
      std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

}  // namespace

void ParticleBurst::OnCreate() {
  picture_.SetPath(image_);
  random_ = GetWorld().SideRandom();
}

void ParticleBurst::SetImage(std::string path) {
  // Comes before the move below, which empties `path` of its usable value.
  picture_.SetPath(path);
  image_ = std::move(path);
}

void ParticleBurst::OnShown() {
  if (playOnEnable_) Play();
}

void ParticleBurst::Play() {
  particles_.clear();
  // A negative count becomes an empty burst instead of a huge reserve.
  const int count = std::max(count_, 0);
  particles_.reserve(static_cast<std::size_t>(count));
  const Vec2 origin = GetNode().WorldPosition();
  for (int i = 0; i < count; ++i) {
    const float angle = random_.Range(0.0f, 6.2831853f);
    // Random::Range returns its first bound when the bounds are reversed, so [3, 1] unsorted would
    // give every particle speed 3.
    const float speed = random_.Range(std::min(speed_.x, speed_.y), std::max(speed_.x, speed_.y));
    particles_.push_back(Particle{origin, {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f});
  }
}

void ParticleBurst::OnFrame() {
  if (particles_.empty()) return;
  const float dt = unscaledTime_ ? GetWorld().GetClock().UnscaledDeltaTime() : DeltaTime();
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= lifetime_) {
      // The last particle fills the gap, and `i` stays put because that one has not been stepped
      // yet. Drawing order may change.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    // Velocity changes before position: from rest, gravity 10 and dt 0.1 move a particle down 0.1
    // in its first step.
    p.velocity.y -= gravity_ * dt;
    p.position += p.velocity * dt;
    ++i;
  }
}

void ParticleBurst::Paint(const DrawContext& context) {
  if (particles_.empty() || context.target == nullptr) return;
  const float ppu = context.mapping.pixelsPerUnit;
  // One picture serves the whole burst, so it is requested at the larger end of the size range.
  const float largest = std::max(std::fabs(startSize_), std::fabs(endSize_)) * ppu;
  const Texture* texture =
      picture_.Get(context.textures, context.resources, largest, largest, PictureRef::Sizing::Stepped);
  if (texture == nullptr) texture = context.solid;
  if (texture == nullptr) return;
  // Keeps the age division valid when the lifetime is zero or negative.
  const float life = lifetime_ > 0.0f ? lifetime_ : 1.0f;
  for (const Particle& p : particles_) {
    const float t = std::clamp(p.age / life, 0.0f, 1.0f);
    const float size = (startSize_ + (endSize_ - startSize_) * t) * ppu;
    if (size <= 0.0f) continue;
    const Color tint{Mix(color_.r, endColor_.r, t), Mix(color_.g, endColor_.g, t), Mix(color_.b, endColor_.b, t),
                     Mix(color_.a, endColor_.a, t)};
    QuadPainter::PaintBar(*context.target, *texture, context.mapping.viewport, context.mapping.ToScreen(p.position),
                          size, size, 0.0f, tint);
  }
}

}  // namespace engine
