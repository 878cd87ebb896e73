#pragma once
// A picture named by resource path ("Images/Bun"), as sprites, images and particles hold it.
// The file is looked up once and the texture pointer kept, so a steady frame costs no lookup.
// A picture drawn at one size gets a texture of exactly that size (a plain pixel copy to draw);
// while its size keeps changing (a scale tween) it is fetched again only when the size crosses
// an 8 px step, and once the size holds still again it gets its exact texture back.
// A path with no picture behind it warns once and draws the cache's placeholder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/screen_geometry.h"

namespace engine {

class Resources;
class Texture;
class TextureCache;

class PictureRef {
 public:
  void SetPath(std::string path);
  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] bool Empty() const { return path_.empty(); }

  // How Get sizes the texture: Exact as above, or Stepped (always in 8 px steps, keeping the
  // picture's shape) for a picture drawn at many sizes at once, like particles.
  enum class Sizing { Exact, Stepped };

  // The texture to draw at `pixelWidth` x `pixelHeight`; nullptr for an empty path or when
  // there is no cache to draw from. Call it once per frame per drawing: whether the size held
  // still is judged against the call before.
  [[nodiscard]] const Texture* Get(TextureCache* cache, Resources* resources, float pixelWidth, float pixelHeight,
                                   Sizing sizing = Sizing::Exact);
  // The picture's own size in pixels (an SVG's declared size); nullopt when unknown. Works
  // without a cache too (it then reads the file's header), so layout is the same headless.
  [[nodiscard]] std::optional<PixelSize> NaturalSize(TextureCache* cache, Resources* resources);

 private:
  bool Resolve(Resources* resources);

  std::string path_;
  std::shared_ptr<const std::filesystem::path> file_;  // shared with Resources: thousands of pieces
  enum class State { Unresolved, Found, Missing } state_ = State::Unresolved;
  const Texture* texture_ = nullptr;
  const TextureCache* from_ = nullptr;
  std::uint64_t serial_ = 0;  // texture_'s upload when fetched: the cache reuses freed textures
  int stepW_ = -1;            // the texture's 8 px steps, or -1 when it is an exact one
  int stepH_ = -1;
  PixelSize exact_{-1, -1};  // the texture's exact size, or -1 x -1 when it is a stepped one
  float lastW_ = -1.0f;      // the size asked for by the call before
  int stillFrames_ = 0;      // calls in a row at that size
  float lastH_ = -1.0f;
  bool naturalKnown_ = false;
  std::optional<PixelSize> natural_;
};

// A picture file's own size read from its header (SVG root or PNG IHDR); nullopt otherwise.
[[nodiscard]] std::optional<PixelSize> ReadPictureSize(const std::filesystem::path& file);

}  // namespace engine
