#include "engine/draw/picture_ref.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/render/svg_size.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/resources/resources.h"

namespace engine {

// The early return keeps the texture, and also keeps Missing, so setting the same bad path again
// does not look it up or warn again.
void PictureRef::SetPath(std::string path) {
  if (path == path_) return;
  path_ = std::move(path);
  state_ = State::Unresolved;
  texture_ = nullptr;
  from_ = nullptr;
  stepW_ = stepH_ = -1;
  exact_ = {-1, -1};
  lastW_ = lastH_ = -1.0f;
  stillFrames_ = 0;
  naturalKnown_ = false;
  natural_.reset();
}

bool PictureRef::Resolve(Resources* resources) {
  if (state_ != State::Unresolved) return state_ == State::Found;
  // The state stays Unresolved here, so a call made before there are resources does not condemn
  // the path; a later call tries again.
  if (path_.empty() || resources == nullptr) return false;
  if (auto file = resources->ResolveShared(path_, ResourceKind::Picture)) {
    file_ = std::move(file);
    state_ = State::Found;
    return true;
  }
  Log::Warning("no picture \"" + path_ + "\" in the resources");
  state_ = State::Missing;
  return false;
}

const Texture* PictureRef::Get(TextureCache* cache, Resources* resources, float pixelWidth, float pixelHeight,
                               Sizing sizing) {
  if (path_.empty() || cache == nullptr) return nullptr;
  if (!Resolve(resources)) return state_ == State::Missing ? &cache->Placeholder() : nullptr;
  // The cache never rasterises past kMaxSide a side, so a size beyond it (a scene's huge scale,
  // or no number at all) asks for the largest, and every conversion to whole pixels stays in range.
  const auto side = [](float pixels) {
    constexpr auto kLargest = static_cast<float>(TextureCache::kMaxSide);
    return std::isfinite(pixels) ? std::min(std::fabs(pixels), kLargest) : kLargest;
  };
  const float w = side(pixelWidth), h = side(pixelHeight);
  // A trimmed texture is empty, or already holds another size of the picture: ask again.
  const bool fresh = texture_ == nullptr || from_ != cache || texture_->Empty() || texture_->Serial() != serial_;
  // Held still: what is left of float noise from the world matrix, far below a tween's step.
  // A size counts as settled after a few frames, so a tween that waits between its steps
  // does not rasterise an exact picture at every step.
  constexpr float kStill = 0.01f;
  constexpr int kSettleFrames = 6;
  const bool still = std::fabs(w - lastW_) <= kStill && std::fabs(h - lastH_) <= kStill;
  stillFrames_ = still ? std::min(stillFrames_ + 1, kSettleFrames) : 0;
  const bool held = stillFrames_ >= kSettleFrames;
  lastW_ = w;
  lastH_ = h;
  if (sizing == Sizing::Exact && (fresh || held)) {
    const PixelSize exact{std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
    if (fresh || exact != exact_) {
      texture_ = &cache->GetExact(*file_, exact.width, exact.height);
      serial_ = texture_->Serial();
      from_ = cache;
      exact_ = exact;
      stepW_ = stepH_ = -1;
    }
    texture_->MarkUsed(cache->Frame());
    return texture_;
  }
  const int stepW = static_cast<int>(std::ceil(w / TextureCache::kSizeStep));
  const int stepH = static_cast<int>(std::ceil(h / TextureCache::kSizeStep));
  if (fresh || stepW != stepW_ || stepH != stepH_) {
    texture_ = &cache->GetNear(*file_, stepW * TextureCache::kSizeStep, stepH * TextureCache::kSizeStep);
    serial_ = texture_->Serial();
    from_ = cache;
    stepW_ = stepW;
    stepH_ = stepH;
    exact_ = {-1, -1};
  }
  texture_->MarkUsed(cache->Frame());
  return texture_;
}

std::optional<PixelSize> PictureRef::NaturalSize(TextureCache* cache, Resources* resources) {
  if (naturalKnown_) return natural_;
  if (!Resolve(resources)) return std::nullopt;
  natural_ = cache != nullptr ? cache->NaturalSize(*file_) : std::nullopt;
  if (!natural_) natural_ = ReadPictureSize(*file_);
  // Set after a failed read too, so an unreadable file is not opened again on each call. An
  // unresolved path returns earlier and is not remembered.
  naturalKnown_ = true;
  return natural_;
}

std::optional<PixelSize> ReadPictureSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  if (file.extension() == ".svg") {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto size = ReadSvgSize(text);
    if (!size) return std::nullopt;
    return PixelSize{static_cast<int>(std::ceil(size->width)), static_cast<int>(std::ceil(size->height))};
  }
  // PNG: 8-byte signature, then the IHDR chunk with big-endian width and height.
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  if (header[0] != 0x89 || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return std::nullopt;
  const auto be32 = [&](int at) {
    const std::uint32_t v = (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
                            (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    // The top bit is dropped so the result is never a negative int. Bytes 00 00 01 2C give 300.
    return static_cast<int>(v & 0x7FFFFFFFu);
  };
  // Width starts at 16: 8 bytes of signature, 4 of chunk length, 4 of chunk type.
  return PixelSize{be32(16), be32(20)};
}

}  // namespace engine
