#pragma once

#include "core/json.h"

#include <QList>
#include <QStringList>

namespace velk::inline sync {

// The outbox's three lists, kept twice on the device: in the journal file and
// in the preference store. Each write raises the generation and stamps both
// copies with it, so start-up can tell which copy holds the later state when
// a write reached only one of them (the journal first, the preferences on a
// tie).
struct OutboxQueues
{
    QList<Json> outbox;    // waiting for the service, oldest first
    QList<Json> rejected;  // refused by the service, with their error text
    QStringList delivered; // clientUuids of the last delivered entries, oldest first
    qint64 generation = 0; // of the last write; 0 for copies from before generations

    // {"generation", "outbox", "rejected", "delivered"}
    Json toJournal() const;
    // Elements that are not objects are skipped, a missing list is empty, and
    // delivered ids are taken as text whatever their JSON type.
    static OutboxQueues fromJournal(const Json &object);

    // The preference copy of the outbox carries the generation with it:
    // {"generation": n, "entries": [...]}. A bare array reads as generation 0.
    Json outboxPreference() const;
    static void readOutboxPreference(const Json &value, QList<Json> &entries, qint64 &generation);
};

} // namespace velk::inline sync
