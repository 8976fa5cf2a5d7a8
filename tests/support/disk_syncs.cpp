/*
 * Defines fsync and fdatasync for the whole process: each call passes through counted(), which
 * adds to the totals and may block the caller, and then goes on to the C library's function of the
 * same name. DiskSyncHold flips the flag that counted() waits on, under one shared mutex.
 */
#include "disk_syncs.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<long long> g_syncs{0};
std::atomic<long long> g_uiSyncs{0};

struct Held
{
    std::mutex mutex;
    std::condition_variable released;
    bool on = false;
    int waiting = 0;
};

Held &held()
{
    static Held h;
    return h;
}

using SyncCall = int (*)(int);

// The C library's own, found past this executable on first use.
SyncCall next(const char *name)
{
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

void counted()
{
    ++g_syncs;
    // On Linux the first thread's id equals the process id. Returning before the lock keeps that
    // thread from waiting for a release it may have to make itself.
    if (::gettid() == ::getpid()) {
        ++g_uiSyncs;
        return;
    }
    Held &h = held();
    std::unique_lock lock(h.mutex);
    if (!h.on)
        return;
    ++h.waiting;
    h.released.wait(lock, [&h] { return !h.on; });
    --h.waiting;
}

} // namespace

long long velktest::diskSyncs()
{
    return g_syncs.load();
}

long long velktest::uiThreadDiskSyncs()
{
    return g_uiSyncs.load();
}

velktest::DiskSyncHold::DiskSyncHold()
{
    const std::lock_guard lock(held().mutex);
    held().on = true;
}

velktest::DiskSyncHold::~DiskSyncHold()
{
    release();
}

void velktest::DiskSyncHold::release()
{
    Held &h = held();
    {
        const std::lock_guard lock(h.mutex);
        h.on = false;
    }
    // Notified after the mutex is dropped, so a woken thread can take it at once.
    h.released.notify_all();
}

int velktest::DiskSyncHold::waiting() const
{
    const std::lock_guard lock(held().mutex);
    return held().waiting;
}

// Exported from the executable (see tests/CMakeLists.txt), so SQLite, Qt and
// our own code reach these before the C library's.
extern "C" int fsync(int fd)
{
    static const SyncCall real = next("fsync");
    counted();
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall real = next("fdatasync");
    counted();
    return real(fd);
}
