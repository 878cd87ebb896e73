#pragma once
// A small plain white texture: tinted, it draws colour quads, lines and picture-less particles
// with the same turned-rectangle call as pictures. Made again after a device reset.
// Cost: one tiny upload at start (and per reset).
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine {

class SolidTexture final : public DeviceListener {
 public:
  // Registers with `target`; must die before it, or hear OnTargetDestroyed.
  explicit SolidTexture(RenderTarget& target);
  ~SolidTexture() override;
  SolidTexture(const SolidTexture&) = delete;
  SolidTexture& operator=(const SolidTexture&) = delete;

  [[nodiscard]] const Texture& Get() const { return texture_; }

  void OnDeviceReset() override { Make(); }
  void OnTargetDestroyed() override;

 private:
  void Make();
  RenderTarget* target_;
  Texture texture_;
};

}  // namespace engine
