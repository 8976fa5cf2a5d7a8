#pragma once

#include "core/json.h"
#include "sync/outbox_journal.h"
#include "sync/outbox_queues.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace velk::inline platform {
class Prefs;
} // namespace velk::inline platform

namespace velk::inline core {
struct Menu;
} // namespace velk::inline core

namespace velk::inline sync {

// Where the offline store keeps one location's data on the device: every
// value under "velk.offline.<locationId>.<name>" in the preference store, and
// the outbox queues also in the journal file.
//
// Stored forms: the menu as the body text the service sent (a JSON string);
// the shift, orders, tables, messages and lists as JSON values; syncedAt as
// local ISO-8601 text; the outbox as {"generation", "entries"}.
class StoreStorage
{
public:
    StoreStorage(Prefs &prefs, QString locationId);

    static QString keyFor(const QString &locationId, const QString &name);
    QString key(const QString &name) const { return keyFor(m_locationId, name); }
    const QString &locationId() const { return m_locationId; }

    // Lists that start puts into the memory cache, in this order.
    static const QStringList &preloadedLists();

    // Everything start reads back. Missing or unreadable values read as
    // absent or empty; nothing here fails.
    struct ReadBack
    {
        std::shared_ptr<Menu> menu;
        std::optional<QDateTime> syncedAt;
        std::optional<Json> shift;
        OutboxQueues queues;
        QList<Json> messages;
        std::optional<QString> messagesUser;
        QSet<QString> pendingReads;
        QList<Json> orders;
        std::optional<Json> tables;
        QList<std::pair<QString, QList<Json>>> lists;
    };
    ReadBack readBack() const;

    // The journal first, then rejected, delivered and last the outbox, which
    // carries the generation: a preference copy stamped n holds all three
    // lists of write n. True when at least one copy holds this write.
    bool writeQueues(const OutboxQueues &queues) const;

    void writeShift(const std::optional<Json> &shift) const;
    void writeOrders(const QList<Json> &orders) const;
    void writeTables(const Json &tables) const;
    // The messages, and the marks waiting for the service (in a stable order).
    void writeMessages(const QList<Json> &messages, const QStringList &pendingReads) const;
    void writeMessagesUser(const QString &userId) const;

    // The stored list; none when not stored (or not JSON), empty when not a list.
    std::optional<QList<Json>> readList(const QString &name) const;
    void writeList(const QString &name, const QList<Json> &list) const;
    void removeList(const QString &name) const;

    // Removes every value of the location except the three queues (the
    // journal file stays as well).
    void removeAllButQueues() const;

private:
    Prefs &m_prefs;
    QString m_locationId;
};

} // namespace velk::inline sync
