#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QString>

namespace velk::sync {

// The journal file of the earlier form of the outbox: a copy of a location's
// queues as one JSON object per location in "velk_outbox" under the
// application-support folder, beside the preference copies. It is only read
// now, to carry a device's queues into the outbox store (OutboxDb), and
// removed once they are there; the folder is the outbox store's.
//
// The file is ours alone; a journal that does not read back as we wrote it is
// damaged. It is moved aside (never written over) so that someone can look
// at it, and the preference copies are taken.
class OutboxJournal
{
public:
    struct ReadResult
    {
        enum Status {
            Missing, // no folder, or no journal for the location
            Damaged, // present but unreadable or not a JSON object; moved aside
            Read,
        };
        Status status = Missing;
        Json object;     // Read: the journal object
        QString movedTo; // Damaged: where the file went (empty when it could not be moved)
    };

    // The journal of the location; a damaged one (not JSON, not an object, a
    // queue that is not an array) is moved aside first.
    static ReadResult read(const QString &locationId);
    // Removes the location's journal, the removal made durable.
    static void remove(const QString &locationId);

    // The location id with every character but A-Z, a-z, 0-9, '_' and '-'
    // turned into '_': the name of the location's files in the folder.
    static QString safeName(const QString &locationId);
    // safeName, then ".json".
    static QString fileName(const QString &locationId);
    // The journal's path; empty when the folder cannot be had.
    static QString filePath(const QString &locationId);

    // The folder, made on first use and kept for the run; empty when it
    // cannot be made. setFolder points it elsewhere (tests, a second profile).
    static QString folder();
    static void setFolder(const QString &path);
};

} // namespace velk::sync
