#pragma once
// A picture named by resource path ("Images/Bun"), as sprites, images and particles hold it.
// The file is looked up once; the texture pointer is kept and fetched again only when the
// path changes or the drawn size crosses an 8 px step, so a steady frame costs no lookup.
// A path with no picture behind it warns once and draws the cache's placeholder.
#include <filesystem>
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

  // The texture to draw at about `pixelWidth` x `pixelHeight`; nullptr for an empty path or
  // when there is no cache to draw from.
  [[nodiscard]] const Texture* Get(TextureCache* cache, Resources* resources, float pixelWidth, float pixelHeight);
  // The picture's own size in pixels (an SVG's declared size); nullopt when unknown. Works
  // without a cache too (it then reads the file's header), so layout is the same headless.
  [[nodiscard]] std::optional<PixelSize> NaturalSize(TextureCache* cache, Resources* resources);

 private:
  bool Resolve(Resources* resources);

  std::string path_;
  std::filesystem::path file_;
  enum class State { Unresolved, Found, Missing } state_ = State::Unresolved;
  const Texture* texture_ = nullptr;
  const TextureCache* from_ = nullptr;
  int stepW_ = -1;
  int stepH_ = -1;
  bool naturalKnown_ = false;
  std::optional<PixelSize> natural_;
};

// A picture file's own size read from its header (SVG root or PNG IHDR); nullopt otherwise.
[[nodiscard]] std::optional<PixelSize> ReadPictureSize(const std::filesystem::path& file);

}  // namespace engine
