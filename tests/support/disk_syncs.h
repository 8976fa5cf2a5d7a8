#pragma once

// Counts the disk syncs (fsync and fdatasync) the process asks for, from any
// library and any thread: an executable linked with velk_disk_syncs answers
// those calls itself, counts them and hands them on to the C library. What a
// test or benchmark reads is the difference over the work it watches.
namespace velktest {

long long diskSyncs();
// Those asked for on the process's first thread, the UI thread.
long long uiThreadDiskSyncs();

// A slow disk: while one is held, a sync asked for on any thread but the UI
// thread waits until it is released (syncs on the UI thread are counted and
// go on, so a test sees them rather than hangs).
class DiskSyncHold
{
public:
    DiskSyncHold();
    ~DiskSyncHold(); // releases
    DiskSyncHold(const DiskSyncHold &) = delete;
    DiskSyncHold &operator=(const DiskSyncHold &) = delete;

    void release();
    // Syncs waiting for the release now.
    int waiting() const;
};

} // namespace velktest
