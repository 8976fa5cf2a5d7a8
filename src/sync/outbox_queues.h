#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QStringList>

namespace velk::sync {

// The outbox's three lists. The earlier form of the store kept them twice on
// the device, in the journal file and in the preference store, each write
// stamped with a rising generation; the readers below take those copies for
// the move into the outbox store (OutboxDb), the journal winning a tie.
struct OutboxQueues
{
    QList<Json> outbox;    // waiting for the service, oldest first
    QList<Json> rejected;  // refused by the service, with their error text
    QStringList delivered; // clientUuids of the last delivered entries, oldest first
    qint64 generation = 0; // of an earlier form's copy; 0 for copies from before generations

    // A generation counts writes from 0 and stays far below 2^53, the largest
    // whole number every JSON reader keeps exactly. Anything else (negative,
    // a fraction, the largest 64-bit value of a tampered file) was not
    // written by us, and counting on from it would overflow.
    static bool isGeneration(const Json &value);

    // From a journal {"generation", "outbox", "rejected", "delivered"}.
    // Elements that are not objects are skipped, a missing list is empty, and
    // delivered ids are taken as text whatever their JSON type.
    static OutboxQueues fromJournal(const Json &object);

    // The preference copy of the outbox carries the generation with it:
    // {"generation": n, "entries": [...]}. A bare array reads as generation 0,
    // one whose generation is out of range as -1: behind any readable journal.
    static void readOutboxPreference(const Json &value, QList<Json> &entries, qint64 &generation);
};

} // namespace velk::sync
