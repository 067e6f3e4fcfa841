// StoreFaultVfs.h -- a test-only SQLite file layer that makes the preference store's disk faults
// (a full disk, a read-only file, an I/O error, a store another process holds locked) on demand,
// without root, special mounts or file flags.
//
// While a StoreFaultVfs lives it is SQLite's default file layer, so every store the code under
// test opens goes through it; each call is handed on to the layer it replaced unless the fault
// set at that moment says otherwise. The write faults act on every file SQLite opens (the
// database, its write-ahead log and shared-memory index) of stores opened while it lives, so
// make it before the store opens. One at a time per process.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace test {

class StoreFaultVfs {
public:
    enum class Fault {
        None,
        Full,      // every write and growth fails: SQLITE_FULL ("database or disk is full")
        ReadOnly,  // database files opened from now on open read-only, as a write-protected
                   // file in a writable folder does
        IoError,   // every write and sync fails: SQLITE_IOERR
        Busy,      // another connection holds the write lock: SQLITE_BUSY once the wait is over
    };

    StoreFaultVfs() {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "store-faults";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &Open;
        s_fault = Fault::None;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~StoreFaultVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        s_fault = Fault::None;
    }
    StoreFaultVfs(const StoreFaultVfs&) = delete;
    StoreFaultVfs& operator=(const StoreFaultVfs&) = delete;

    static void Set(Fault fault) { s_fault = fault; }

private:
    // The real layer's file lies right after this header in the block SQLite allocates.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static bool Is(Fault fault) { return s_fault.load() == fault; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        if (Is(Fault::ReadOnly) && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READWRITE)) {
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        int rc = s_real->xOpen(s_real, name, f->real, flags, outFlags);
        if (f->real->pMethods) {
            s_methods = *f->real->pMethods;
            s_methods.xClose = &Close;
            s_methods.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 o) {
                return Real(p)->pMethods->xRead(Real(p), b, n, o);
            };
            s_methods.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 o) {
                if (Is(Fault::Full)) return SQLITE_FULL;
                if (Is(Fault::IoError)) return SQLITE_IOERR_WRITE;
                return Real(p)->pMethods->xWrite(Real(p), b, n, o);
            };
            s_methods.xTruncate = [](sqlite3_file* p, sqlite3_int64 size) {
                if (Is(Fault::IoError)) return SQLITE_IOERR_TRUNCATE;
                return Real(p)->pMethods->xTruncate(Real(p), size);
            };
            s_methods.xSync = [](sqlite3_file* p, int flags) {
                if (Is(Fault::IoError)) return SQLITE_IOERR_FSYNC;
                return Real(p)->pMethods->xSync(Real(p), flags);
            };
            s_methods.xFileSize = [](sqlite3_file* p, sqlite3_int64* size) {
                return Real(p)->pMethods->xFileSize(Real(p), size);
            };
            s_methods.xLock = [](sqlite3_file* p, int level) {
                if (Is(Fault::Busy) && level > SQLITE_LOCK_SHARED) return SQLITE_BUSY;
                return Real(p)->pMethods->xLock(Real(p), level);
            };
            s_methods.xUnlock = [](sqlite3_file* p, int level) {
                return Real(p)->pMethods->xUnlock(Real(p), level);
            };
            s_methods.xCheckReservedLock = [](sqlite3_file* p, int* out) {
                return Real(p)->pMethods->xCheckReservedLock(Real(p), out);
            };
            s_methods.xFileControl = [](sqlite3_file* p, int op, void* arg) {
                return Real(p)->pMethods->xFileControl(Real(p), op, arg);
            };
            s_methods.xSectorSize = [](sqlite3_file* p) {
                return Real(p)->pMethods->xSectorSize(Real(p));
            };
            s_methods.xDeviceCharacteristics = [](sqlite3_file* p) {
                return Real(p)->pMethods->xDeviceCharacteristics(Real(p));
            };
            if (s_methods.iVersion >= 2) {
                s_methods.xShmMap = [](sqlite3_file* p, int page, int size, int extend,
                                       void volatile** out) {
                    return Real(p)->pMethods->xShmMap(Real(p), page, size, extend, out);
                };
                // The write-ahead log's writer lock is slot 0 of the shared-memory locks.
                s_methods.xShmLock = [](sqlite3_file* p, int offset, int n, int flags) {
                    if (Is(Fault::Busy) && offset == 0 && (flags & SQLITE_SHM_LOCK) &&
                        (flags & SQLITE_SHM_EXCLUSIVE))
                        return SQLITE_BUSY;
                    return Real(p)->pMethods->xShmLock(Real(p), offset, n, flags);
                };
                s_methods.xShmBarrier = [](sqlite3_file* p) {
                    Real(p)->pMethods->xShmBarrier(Real(p));
                };
                s_methods.xShmUnmap = [](sqlite3_file* p, int deleteFlag) {
                    return Real(p)->pMethods->xShmUnmap(Real(p), deleteFlag);
                };
            }
            if (s_methods.iVersion >= 3) {
                s_methods.xFetch = [](sqlite3_file* p, sqlite3_int64 o, int n, void** out) {
                    return Real(p)->pMethods->xFetch(Real(p), o, n, out);
                };
                s_methods.xUnfetch = [](sqlite3_file* p, sqlite3_int64 o, void* page) {
                    return Real(p)->pMethods->xUnfetch(Real(p), o, page);
                };
            }
            f->base.pMethods = &s_methods;
        }
        return rc;
    }
    static int Close(sqlite3_file* p) {
        sqlite3_file* real = Real(p);
        int rc = real->pMethods->xClose(real);
        p->pMethods = nullptr;
        return rc;
    }

    sqlite3_vfs m_vfs{};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline std::atomic<Fault> s_fault{Fault::None};
};

}  // namespace test
