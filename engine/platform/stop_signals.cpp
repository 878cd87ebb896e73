#include "engine/platform/stop_signals.h"

#include <SDL2/SDL_hints.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace engine {

namespace {
// Only what a signal handler may touch: lock-free atomics and plain values written before the
// handlers are installed.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
int g_nullInput = -1;
pthread_t g_mainThread;

extern "C" void NoteStopSignal(int signal) {
  const int savedErrno = errno;
  if (pthread_equal(pthread_self(), g_mainThread) == 0) {
    // Caught by another thread (audio, SDL's helpers): the main thread may be blocked in a read
    // that only a signal of its own breaks off.
#ifndef __EMSCRIPTEN__  // a browser has neither signals nor other threads
    (void)pthread_kill(g_mainThread, signal);
#endif
  } else if (g_stopSignal.load() != 0) {
    // Asked twice: whatever the run is stuck in, end it now.
    (void)std::signal(signal, SIG_DFL);
    (void)std::raise(signal);
  } else {
    g_stopSignal.store(signal);
    if (g_nullInput >= 0) (void)::dup2(g_nullInput, STDIN_FILENO);
  }
  errno = savedErrno;
}
}  // namespace

void CatchStopSignals() {
  g_mainThread = pthread_self();
  if (g_nullInput < 0) g_nullInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // One at a time: a second signal waits until the first is noted, then counts as the second.
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  action.sa_flags = 0;  // no SA_RESTART: a blocking read comes back at once with EINTR
  for (const int signal : {SIGINT, SIGTERM}) {
    // A signal the starter chose to ignore stays ignored (a shell does so for SIGINT in a
    // background job, so a Ctrl-C meant for the foreground leaves it running).
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    (void)::sigaction(signal, &action, nullptr);
  }
}

int StopSignal() { return g_stopSignal.load(std::memory_order_relaxed); }

}  // namespace engine
