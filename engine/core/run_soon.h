#pragma once
// Start-up work that needs no answer yet (a font lookup, an icon to draw, a sound device to
// open): started on a thread of its own, so it overlaps whatever the caller does next, and
// taken with get() when needed. Where there are no threads to spare (a browser build without
// them, or a failed start) it runs when its result is first asked for instead.
// Cost: one thread start (tens of microseconds), or nothing.
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace engine {

template <class Work>
[[nodiscard]] std::future<std::invoke_result_t<std::decay_t<Work>>> RunSoon(Work&& work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return std::async(std::launch::deferred, std::forward<Work>(work));
#else
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, std::forward<Work>(work));
  }
#endif
}

}  // namespace engine
