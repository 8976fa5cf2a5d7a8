#pragma once

#include "core/json.h"

#include <QString>

namespace velk::inline sync {

// A copy of a location's outbox queues in a file of its own, beside the
// preference copies: one JSON object per location in "velk_outbox" under the
// application-support folder. Every write goes through a temporary file that
// is flushed to disk and renamed over the journal, so a kill or a power cut
// leaves either the old journal or the new one, never a torn one.
//
// The file is ours alone; a journal that does not read back as we wrote it is
// damaged. It is moved aside (never written over) so that someone can look
// at it, and the store goes on with its preference copies.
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
    // Writes the object in place of the journal. False when it could not be
    // written (one warning in the velk.sync log; the old journal stays).
    static bool write(const QString &locationId, const Json &object);

    // The location id with every character but A-Z, a-z, 0-9, '_' and '-'
    // turned into '_', then ".json".
    static QString fileName(const QString &locationId);
    // The journal's path; empty when the folder cannot be had.
    static QString filePath(const QString &locationId);

    // The folder, made on first use and kept for the run; empty when it
    // cannot be made. setFolder points it elsewhere (tests, a second profile).
    static QString folder();
    static void setFolder(const QString &path);
};

} // namespace velk::inline sync
