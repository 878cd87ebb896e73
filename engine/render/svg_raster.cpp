#include "engine/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "engine/core/leak_checks.h"
#include "engine/render/svg_size.h"

// Leak-checking builds (AddressSanitizer's): see LeftBehind below.
#if BUNSTACK_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>

#include <unordered_set>
#endif

namespace engine {
namespace {

// SDL_image sizes the raster from the file alone, so the cap is set on SDL's own allocator:
// while a raster is made on this thread, any one SDL allocation larger than the cap fails, as
// it would on a machine out of memory, and SDL_image gives up before drawing. Everything else
// passes straight to the allocator SDL had.
constexpr std::size_t kRasterBytes = static_cast<std::size_t>(kMaxSvgPixels) * 4 + 4096;  // + SDL's row padding

struct Allocator {
  SDL_malloc_func malloc = nullptr;
  SDL_calloc_func calloc = nullptr;
  SDL_realloc_func realloc = nullptr;
  SDL_free_func free = nullptr;
};
Allocator sdlAllocator;
thread_local std::size_t allocationCap = 0;  // 0: no cap
thread_local bool allocationRefused = false;
#if BUNSTACK_LEAK_CHECKS
thread_local std::unordered_set<void*>* madeDuringCall = nullptr;  // live SDL allocations of one call
#endif

void* Made(void* memory, void* replaced = nullptr) {
#if BUNSTACK_LEAK_CHECKS
  if (madeDuringCall != nullptr && memory != nullptr) {
    if (replaced != nullptr) madeDuringCall->erase(replaced);
    madeDuringCall->insert(memory);
  }
#else
  (void)replaced;
#endif
  return memory;
}

bool Refuses(std::size_t bytes) {
  if (allocationCap == 0 || bytes <= allocationCap) return false;
  allocationRefused = true;
  return true;
}

void* SDLCALL CappedMalloc(std::size_t bytes) { return Refuses(bytes) ? nullptr : Made(sdlAllocator.malloc(bytes)); }
void* SDLCALL CappedCalloc(std::size_t count, std::size_t bytes) {
  if (allocationCap != 0 && bytes != 0 && count > allocationCap / bytes) {
    allocationRefused = true;
    return nullptr;
  }
  return Made(sdlAllocator.calloc(count, bytes));
}
void* SDLCALL CappedRealloc(void* memory, std::size_t bytes) {
  return Refuses(bytes) ? nullptr : Made(sdlAllocator.realloc(memory, bytes), memory);
}
void SDLCALL PassedFree(void* memory) {
#if BUNSTACK_LEAK_CHECKS
  if (madeDuringCall != nullptr) madeDuringCall->erase(memory);
#endif
  sdlAllocator.free(memory);
}

// Puts the capped functions in front of SDL's once; they forward to the ones SDL had, so memory
// taken before still goes back the same way.
void InstallCappedAllocator() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    SDL_GetMemoryFunctions(&sdlAllocator.malloc, &sdlAllocator.calloc, &sdlAllocator.realloc, &sdlAllocator.free);
    SDL_SetMemoryFunctions(CappedMalloc, CappedCalloc, CappedRealloc, PassedFree);
  });
}

class AllocationCap {
 public:
  explicit AllocationCap(std::size_t bytes) : previous_(allocationCap) {
    InstallCappedAllocator();
    allocationCap = bytes;
    allocationRefused = false;
  }
  ~AllocationCap() { allocationCap = previous_; }
  AllocationCap(const AllocationCap&) = delete;
  AllocationCap& operator=(const AllocationCap&) = delete;
  [[nodiscard]] static bool Refused() { return allocationRefused; }

 private:
  std::size_t previous_;
};

// SDL_image 2.6 keeps the parse of a picture it refuses for having no size (a file cut short,
// a drawing with no extent): nothing points at it any more, and the leak checker would fail
// the sanitizer builds at exit. The allocations SDL made during a refused call and still holds
// are exactly that parse; the checker is told to pass over those objects, and only those, so a
// picture of ours that is lost is still reported. (A suppression pattern cannot do this: the
// checker's fast stack walk loses SDL_image's frames, so a pattern would have to name SDL itself.)
class LeftBehind {
 public:
#if BUNSTACK_LEAK_CHECKS
  LeftBehind() : previous_(madeDuringCall) { madeDuringCall = &made_; }
  ~LeftBehind() { madeDuringCall = previous_; }
  void Forget() {
    for (void* memory : made_) __lsan_ignore_object(memory);
  }
#else
  LeftBehind() = default;
  ~LeftBehind() = default;
  void Forget() {}
#endif
  LeftBehind(const LeftBehind&) = delete;
  LeftBehind& operator=(const LeftBehind&) = delete;

#if BUNSTACK_LEAK_CHECKS
 private:
  std::unordered_set<void*> made_;
  std::unordered_set<void*>* previous_;
#endif
};

}  // namespace

void SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

Surface RasteriseSvg(std::string_view svg, int width, int height) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (source == nullptr) return nullptr;
  const AllocationCap cap(kRasterBytes);
  LeftBehind left;
  Surface surface(IMG_LoadSizedSVG_RW(source, width, height));
  SDL_RWclose(source);
  if (!surface) left.Forget();
  if (!surface && AllocationCap::Refused())
    SDL_SetError("the picture would be larger than %lld pixels", static_cast<long long>(kMaxSvgPixels));
  return surface;
}

Surface RasteriseSvgFile(const std::filesystem::path& file, int longSide, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // Checked first: SDL_image 2.6 leaks the parse of a file it then rejects.
  const std::optional<SvgSize> size = ReadSvgSize(text);
  if (!size) {
    error = file.string() + " is not an SVG with a size";
    return nullptr;
  }
  // Only the longer side is fixed: a 200 x 100 picture at longSide 256 asks for (256, 0) and comes
  // out 256 x 128.
  const bool wide = size->width >= size->height;
  Surface surface = RasteriseSvg(text, wide ? longSide : 0, wide ? 0 : longSide);
  if (!surface) error = file.string() + " cannot be drawn: " + SDL_GetError();
  return surface;
}

}  // namespace engine
