#include "sync/offline_store.h"

// Stands in for the outbox replay until it joins.
QCoro::Task<> OfflineStore::replayOutbox()
{
    co_return;
}
