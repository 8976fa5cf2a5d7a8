#pragma once

#include "core/json.h"
#include "platform/namespaces.h"
#include "sync/outbox_db.h"
#include "sync/outbox_queues.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace velk::platform {
class Prefs;
} // namespace velk::platform

namespace velk::sync {

// Where the offline store keeps one location's data on the device: every
// value under "velk.offline.<locationId>.<name>" in the preference store, and
// the outbox queues in the location's outbox store (OutboxDb).
//
// The id in a key is percent-encoded with its dots too, so the prefix of one
// location never begins a key of another ("L1." and "L1%2Ex."). Ids of
// letters, digits, '-', '_' and '~' keep today's keys; keys stored the
// earlier way under any other id move once (moveEarlierKeys).
//
// Stored forms: the menu as the body the service sent, in its own file
// (MenuFile), with its ETag here; the shift, orders, tables, messages and lists as JSON values; syncedAt as
// local ISO-8601 text. The orders, the table summary, the lists and syncedAt
// are copies of the service's state, written as cached values (see Prefs):
// a burst of them costs no disk sync, and a crash loses no more than a fetch
// brings back. The outbox is the one thing written as a sale. A device of the earlier form holds the queues
// in the preferences ("outbox" as {"generation", "entries"}, "rejected", "delivered") and in the journal
// file; they move into the outbox store once.
class StoreStorage
{
public:
    StoreStorage(Prefs &prefs, QString locationId);

    static QString keyFor(const QString &locationId, const QString &name);
    QString key(const QString &name) const { return keyFor(m_locationId, name); }
    const QString &locationId() const { return m_locationId; }

    // Moves the location's values stored under its id as it is (the earlier
    // layout) to their keys now; nothing when the two are the same. Only the
    // store's own names are taken: under the earlier layout "L1.list." also
    // began the keys of the lists of "L1".
    void moveEarlierKeys() const;

    // The location's menu file; empty when the preferences live in memory.
    QString menuPath() const;
    // The menu body an earlier device kept in the preferences (a JSON string),
    // as UTF-8; none when there is none. forgetEarlierMenu() drops it once
    // the menu file holds it.
    std::optional<QByteArray> earlierMenu() const;
    void forgetEarlierMenu() const;

    // Lists that start puts into the memory cache, in this order.
    static const QStringList &preloadedLists();

    // Everything start reads back but the menu and the outbox. Missing or unreadable values read as
    // absent or empty; nothing here fails.
    struct ReadBack
    {
        std::optional<QDateTime> syncedAt;
        std::optional<Json> shift;
        QList<Json> messages;
        std::optional<QString> messagesUser;
        QSet<QString> pendingReads;
        QList<Json> orders;
        std::optional<Json> tables;
        QList<std::pair<QString, QList<Json>>> lists;
    };
    ReadBack readBack() const;

    // The location's outbox store, read back. A store that never held the
    // queues takes them from the earlier form's copies (the journal when it
    // is at least as new as the preferences) and, once that is durable, those
    // copies are removed. No store when none could be had (nor the move
    // made): the queues read are then kept in memory only.
    OutboxDb::Opened openOutbox(int deliveredKept) const;

    void writeShift(const std::optional<Json> &shift) const;
    // The last receipt number this device printed in a shift of the
    // location, as {"shiftId", "last"}; none when never stored. Written as
    // a sale is (durably) and kept through clear(): a number printed once
    // must not come again in the same shift, also after a new pairing.
    std::optional<Json> readReceiptCounter() const;
    void writeReceiptCounter(const Json &counter) const;
    void writeSyncedAt(const QDateTime &at) const;
    void writeOrders(const QList<Json> &orders) const;
    void writeTables(const Json &tables) const;
    // The messages, and the marks waiting for the service (in a stable order).
    void writeMessages(const QList<Json> &messages, const QStringList &pendingReads) const;
    void writeMessagesUser(const QString &userId) const;

    // The stored list; none when not stored (or not JSON), empty when not a list.
    std::optional<QList<Json>> readList(const QString &name) const;
    void writeList(const QString &name, const QList<Json> &list) const;
    void removeList(const QString &name) const;

    // Removes every value of the location except the earlier form's three
    // queues, which may not have moved yet (the outbox store stays as well),
    // and the receipt counter.
    void removeAllButQueues() const;

private:
    OutboxQueues earlierQueues() const;

    Prefs &m_prefs;
    QString m_locationId;
};

} // namespace velk::sync
