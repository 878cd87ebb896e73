/* Preloaded into a program under test: kills it with SIGKILL just before its Nth call that
 * makes something durable or renames something (fsync, fdatasync, rename, link, unlink, remove)
 * on a file that exists under BUNSTACK_KILL_UNDER (any path when that is not set), N from
 * BUNSTACK_KILL_AT_STEP. Without that variable it only passes the calls through. Running with
 * N = 1, 2, 3... kills the program at every such point of its run in turn. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long killAt = -1;
static long seen = 0;
static const char* under = NULL;

/* Only a call on a file that is there changes anything (removing what is not there is a no-op). */
static int Watched(const char* path) {
  if (path == NULL || access(path, F_OK) != 0) return 0;
  return under == NULL || strncmp(path, under, strlen(under)) == 0;
}

static void Step(const char* path) {
  if (killAt < 0) {
    const char* text = getenv("BUNSTACK_KILL_AT_STEP");
    killAt = text != NULL ? atol(text) : 0;
    under = getenv("BUNSTACK_KILL_UNDER");
  }
  if (killAt > 0 && Watched(path) && ++seen == killAt) raise(SIGKILL);
}

static void StepOnFd(int fd) {
  char link[64];
  char path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  path[n > 0 ? n : 0] = '\0';
  Step(path);
}

#define PASS_THROUGH(name, params, args, step)                     \
  int name params {                                                \
    static int(*real) params = NULL;                               \
    if (real == NULL) *(void**)(&real) = dlsym(RTLD_NEXT, #name);  \
    step;                                                          \
    return real args;                                              \
  }

PASS_THROUGH(fsync, (int fd), (fd), StepOnFd(fd))
PASS_THROUGH(fdatasync, (int fd), (fd), StepOnFd(fd))
PASS_THROUGH(rename, (const char* from, const char* to), (from, to), Step(from))
PASS_THROUGH(link, (const char* from, const char* to), (from, to), Step(from))
PASS_THROUGH(unlink, (const char* path), (path), Step(path))
PASS_THROUGH(remove, (const char* path), (path), Step(path))
