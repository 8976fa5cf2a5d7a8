#include "disk_syncs.h"

#include <atomic>

#include <dlfcn.h>

namespace {

std::atomic<long long> g_syncs{0};

using SyncCall = int (*)(int);

// The C library's own, found past this executable on first use.
SyncCall next(const char *name)
{
    return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name));
}

} // namespace

long long velktest::diskSyncs()
{
    return g_syncs.load();
}

// Exported from the executable (see tests/CMakeLists.txt), so SQLite, Qt and
// our own code reach these before the C library's.
extern "C" int fsync(int fd)
{
    static const SyncCall real = next("fsync");
    ++g_syncs;
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncCall real = next("fdatasync");
    ++g_syncs;
    return real(fd);
}
