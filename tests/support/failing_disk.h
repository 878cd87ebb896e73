/*
 * Hands SQLite file objects that carry the real file behind a small header, and forwards their
 * calls to that real file. The constructor copies the default VFS, swaps in Open and registers the
 * copy; Open then runs for each file SQLite opens through it, journals included, and attaches the
 * forwarding table. One `full` flag and one table serve all these files, so setting the flag also
 * affects connections that are already open. Connections opened before Install keep the plain VFS.
 */
#pragma once
// A disk that fills up on demand, for tests: an SQLite VFS wrapped around the default one and
// made the default, whose writes fail with SQLITE_FULL while `full` is set, as a full disk's do.
// Everything else passes straight through. Install once per test binary.
#include <sqlite3.h>

#include <cstring>

namespace testsupport {

class FailingDisk {
 public:
  // Makes the wrapper the default VFS (on the first call) and returns it.
  static FailingDisk& Install() {
    // SQLite keeps the address of the registered vfs_, so the object must stay in place for the
    // rest of the run.
    static FailingDisk disk;
    return disk;
  }
  bool full = false;

 private:
  struct File {
    // Has to be the first member: SQLite holds only a sqlite3_file*, and Real casts that pointer
    // back to File.
    sqlite3_file base;
    sqlite3_file* real;
  };

  FailingDisk() {
    // Looked up before registering; afterwards the default would be this wrapper, and Open would
    // end up calling itself.
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "bunstack-failing-disk";
    // SQLite allocates this many bytes per file. With a 16-byte File and a real file of 120 bytes
    // that is 136, and `wrapped + 1` in Open points at byte 16, where the real file's part begins.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }

  static FailingDisk& Of(sqlite3_file* /*file*/) { return *self_; }
  static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* disk = static_cast<FailingDisk*>(vfs->pAppData);
    self_ = disk;
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    // Passes real_ rather than `vfs`, whose pAppData now points at this class instead of what the
    // real VFS put there.
    const int rc = disk->real_->xOpen(disk->real_, name, wrapped->real, flags, outFlags);
    // Null methods tell SQLite that there is nothing to close. A failed open that did set them
    // still gets the table below, because SQLite then calls xClose.
    if (wrapped->real->pMethods == nullptr) {
      wrapped->base.pMethods = nullptr;
      return rc;
    }
    // The copy keeps the real iVersion, by which SQLite knows which of the later entries it may
    // call.
    disk->methods_ = *wrapped->real->pMethods;
    disk->methods_.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    disk->methods_.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return Real(f)->pMethods->xRead(Real(f), b, n, o);
    };
    disk->methods_.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      if (Of(f).full) return SQLITE_FULL;
      return Real(f)->pMethods->xWrite(Real(f), b, n, o);
    };
    disk->methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
      return Real(f)->pMethods->xTruncate(Real(f), s);
    };
    disk->methods_.xSync = [](sqlite3_file* f, int how) { return Real(f)->pMethods->xSync(Real(f), how); };
    disk->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
      return Real(f)->pMethods->xFileSize(Real(f), s);
    };
    disk->methods_.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
    disk->methods_.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
    disk->methods_.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
    };
    disk->methods_.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return Real(f)->pMethods->xFileControl(Real(f), op, a);
    };
    disk->methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    disk->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    disk->methods_.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
      return Real(f)->pMethods->xShmMap(Real(f), p, s, e, m);
    };
    disk->methods_.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
      return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
    };
    disk->methods_.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    disk->methods_.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
    disk->methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return Real(f)->pMethods->xFetch(Real(f), o, n, p);
    };
    disk->methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return Real(f)->pMethods->xUnfetch(Real(f), o, p);
    };
    wrapped->base.pMethods = &disk->methods_;
    return rc;
  }

  static inline FailingDisk* self_ = nullptr;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
};

}  // namespace testsupport
