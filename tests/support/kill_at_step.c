/* Preloaded into a program under test: stops it with SIGKILL just before its Nth call that
 * makes something durable or renames something (fsync, fdatasync, rename, link, unlink, remove)
 * on a file that exists under BUNSTACK_KILL_UNDER (any path when that is not set), N from
 * BUNSTACK_KILL_AT_STEP. Without that variable it only passes the calls through. Running with
 * N = 1, 2, 3... stops the program at every such point of its run in turn.
 *
 * BUNSTACK_KILL_AS=power makes the stop a power cut instead of a kill: every write to a watched
 * file since that file's last fsync or fdatasync is undone first (its old bytes put back, its
 * old size restored), as a disk that never got them would leave the file; such writes follow
 * their file through a rename. Renames, links and removals are kept, as a journaling file system
 * keeps its own changes in order. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static long killAt = -1;
static long seen = 0;
static const char* under = NULL;
static int powerCut = 0;
static int cutting = 0; /* undoing: the undo's own writes are not to be remembered */

/* One write not yet synced: what the range held before it, and the file's size before it. */
struct Undo {
  char path[512];
  off_t offset;
  off_t oldSize;
  size_t length; /* bytes of `old` (the part of the range that existed before) */
  char* old;
  struct Undo* previous;
};
static struct Undo* newest = NULL;

static ssize_t (*realPread)(int, void*, size_t, off_t) = NULL;
static ssize_t (*realPwrite)(int, const void*, size_t, off_t) = NULL;

static void Setup(void) {
  if (killAt >= 0) return;
  const char* text = getenv("BUNSTACK_KILL_AT_STEP");
  killAt = text != NULL ? atol(text) : 0;
  under = getenv("BUNSTACK_KILL_UNDER");
  const char* as = getenv("BUNSTACK_KILL_AS");
  powerCut = as != NULL && strcmp(as, "power") == 0;
  *(void**)(&realPread) = dlsym(RTLD_NEXT, "pread");
  *(void**)(&realPwrite) = dlsym(RTLD_NEXT, "pwrite");
}

static int Under(const char* path) { return under == NULL || strncmp(path, under, strlen(under)) == 0; }

/* Only a call on a file that is there changes anything (removing what is not there is a no-op). */
static int Watched(const char* path) { return path != NULL && access(path, F_OK) == 0 && Under(path); }

static void PathOf(int fd, char* path, size_t size) {
  char link[64];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, size - 1);
  path[n > 0 ? n : 0] = '\0';
}

static void CutPower(void) {
  cutting = 1;
  for (struct Undo* undo = newest; undo != NULL; undo = undo->previous) {
    const int fd = open(undo->path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) continue; /* removed since: nothing of it is left to undo */
    if (undo->length > 0) realPwrite(fd, undo->old, undo->length, undo->offset);
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_size > undo->oldSize) ftruncate(fd, undo->oldSize);
    close(fd);
  }
}

static void Step(const char* path) {
  Setup();
  if (killAt > 0 && Watched(path) && ++seen == killAt) {
    if (powerCut) CutPower();
    raise(SIGKILL);
  }
}

static void StepOnFd(int fd) {
  char path[4096];
  PathOf(fd, path, sizeof path);
  Step(path);
}

static void Remember(int fd, size_t length, off_t offset) {
  Setup();
  if (!powerCut || killAt <= 0 || cutting) return;
  char path[512];
  PathOf(fd, path, sizeof path);
  if (path[0] != '/' || !Under(path)) return;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
  struct Undo* undo = calloc(1, sizeof *undo);
  if (undo == NULL) return;
  snprintf(undo->path, sizeof undo->path, "%s", path);
  undo->offset = offset;
  undo->oldSize = info.st_size;
  if (offset < info.st_size) {
    const size_t existing = (size_t)(info.st_size - offset) < length ? (size_t)(info.st_size - offset) : length;
    undo->old = malloc(existing);
    if (undo->old != NULL) {
      const ssize_t got = realPread(fd, undo->old, existing, offset);
      undo->length = got > 0 ? (size_t)got : 0;
    }
  }
  undo->previous = newest;
  newest = undo;
}

/* A shrinking truncate is undone by writing back what it cut off; a growing one by cutting back. */
static void RememberTruncate(int fd, off_t size) {
  struct stat info;
  if (fstat(fd, &info) != 0) return;
  if (size < info.st_size) {
    Remember(fd, (size_t)(info.st_size - size), size);
  } else {
    Remember(fd, 0, size);
  }
}

static void Forget(const char* path) {
  struct Undo** at = &newest;
  while (*at != NULL) {
    if (strcmp((*at)->path, path) == 0) {
      struct Undo* gone = *at;
      *at = gone->previous;
      free(gone->old);
      free(gone);
    } else {
      at = &(*at)->previous;
    }
  }
}

/* A synced file keeps all its writes: forget what would undo them. */
static void Synced(int fd) {
  char path[512];
  PathOf(fd, path, sizeof path);
  Forget(path);
}

/* The writes not yet synced move with their file to its new name; a file the rename replaced
 * is gone, and so are its own. */
static char renamedFrom[4096];
static void BeforeRename(const char* from) {
  Step(from);
  if (realpath(from, renamedFrom) == NULL) renamedFrom[0] = '\0';
}
static void AfterRename(int result, const char* to) {
  char target[4096];
  if (result != 0 || renamedFrom[0] == '\0' || realpath(to, target) == NULL) return;
  Forget(target);
  for (struct Undo* undo = newest; undo != NULL; undo = undo->previous) {
    if (strcmp(undo->path, renamedFrom) == 0) {
      const size_t length = strlen(target);
      if (length < sizeof undo->path) memcpy(undo->path, target, length + 1);
    }
  }
}

/* A removed file's writes go with it (a new file under its name is another file). */
static char removed[4096];
static void BeforeRemove(const char* path) {
  Step(path);
  if (realpath(path, removed) == NULL) removed[0] = '\0';
}
static void AfterRemove(int result) {
  if (result == 0 && removed[0] != '\0') Forget(removed);
}

#define PASS_THROUGH(type, name, params, args, before, after)    \
  type name params {                                             \
    static type(*real) params = NULL;                            \
    if (real == NULL) *(void**)(&real) = dlsym(RTLD_NEXT, #name); \
    before;                                                      \
    const type result = real args;                               \
    after;                                                       \
    return result;                                               \
  }

PASS_THROUGH(int, fsync, (int fd), (fd), StepOnFd(fd), if (result == 0) Synced(fd))
PASS_THROUGH(int, fdatasync, (int fd), (fd), StepOnFd(fd), if (result == 0) Synced(fd))
PASS_THROUGH(int, rename, (const char* from, const char* to), (from, to), BeforeRename(from), AfterRename(result, to))
PASS_THROUGH(int, link, (const char* from, const char* to), (from, to), Step(from), (void)0)
PASS_THROUGH(int, unlink, (const char* path), (path), BeforeRemove(path), AfterRemove(result))
PASS_THROUGH(int, remove, (const char* path), (path), BeforeRemove(path), AfterRemove(result))
PASS_THROUGH(ssize_t, pwrite, (int fd, const void* data, size_t n, off_t at), (fd, data, n, at),
             Remember(fd, n, at), (void)0)
PASS_THROUGH(ssize_t, pwrite64, (int fd, const void* data, size_t n, off_t at), (fd, data, n, at),
             Remember(fd, n, at), (void)0)
PASS_THROUGH(ssize_t, write, (int fd, const void* data, size_t n), (fd, data, n),
             Remember(fd, n, lseek(fd, 0, SEEK_CUR)), (void)0)
PASS_THROUGH(int, ftruncate, (int fd, off_t size), (fd, size), RememberTruncate(fd, size), (void)0)
