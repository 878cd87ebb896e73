#pragma once
// Owns SDL's start-up and shut-down for one run: SDL itself (with video only when a window is
// wanted), SDL_image and SDL_ttf. Make it before any render target or cache and let it die
// after them. Contexts may follow one another (tests make one each) or nest; the libraries shut
// down when the last one goes. Cost: the libraries' own init, once.
namespace engine {

class SdlContext {
 public:
  enum class Video { Off, On };

  // Throws std::runtime_error carrying SDL's message when SDL (or, with Video::On, a display)
  // cannot be opened; the caller can then suggest a headless run.
  explicit SdlContext(Video video);
  ~SdlContext();
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;

  [[nodiscard]] bool HasVideo() const { return video_ == Video::On; }

 private:
  Video video_;
  unsigned flags_;
};

// For a thread of the program's own (not one SDL made) that called SDL, once it is done with it:
// gives back what SDL keeps per thread (its error text), which SDL frees only for its threads.
void ReleaseSdlThreadState();

}  // namespace engine
