#pragma once

// Counts the disk syncs (fsync and fdatasync) the process asks for, from any
// library and any thread: an executable linked with velk_disk_syncs answers
// those calls itself, counts them and hands them on to the C library. What a
// test or benchmark reads is the difference over the work it watches.
namespace velktest {

long long diskSyncs();

} // namespace velktest
