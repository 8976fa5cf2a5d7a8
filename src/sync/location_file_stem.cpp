/*
 * Turns a location id into a file name stem: a short plain id stays as it is, any other gets a
 * hash.
 */
#include "sync/location_file_stem.h"

#include "sync/outbox_journal.h"

#include <QCryptographicHash>

namespace velk::sync {

QString locationFileStem(const QString &locationId)
{
    static constexpr qsizetype kReadable = 40;
    const QString safe = OutboxJournal::safeName(locationId);
    if (!locationId.isEmpty() && safe == locationId && locationId.size() <= 2 * kReadable)
        return locationId;
    const QByteArray hash = QCryptographicHash::hash(locationId.toUtf8(), QCryptographicHash::Sha256);
    // At most 40 + 1 + 32 = 73 characters; ids alike in their first 40 still differ by the hash.
    return safe.left(kReadable) + u'~' + QString::fromLatin1(hash.toHex().left(32));
}

} // namespace velk::sync
