#pragma once

#include "core/json.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::core {
class ServiceClient;
} // namespace velk::core

namespace velk::sync {

class OfflineStore;

// The till messages of the signed-in user, with read marks made on this till
// that wait for the service when it cannot be reached.
//
// Reached as OfflineStore::messages(). changed() fires when the messages or
// their read marks change; the messages badge and list listen here.
class TillMessages : public QObject
{
    Q_OBJECT
public:
    explicit TillMessages(OfflineStore &store);

    const QList<Json> &items() const { return m_messages; }
    // The user whose messages are held.
    const std::optional<QString> &user() const { return m_user; }
    // Marks made here that the service has not taken yet.
    const QSet<QString> &pendingReads() const { return m_pendingReads; }
    int unreadCount() const;

    // A change fetches the new user's messages in the background and
    // notifies when done.
    void setUser(const QString &userId);
    // Shows the messages read at once and tells the service; marks it could
    // not send wait for the next messages sync.
    QCoro::Task<> markRead(QStringList ids, ServiceClient client, QString userId);

Q_SIGNALS:
    void changed();

private:
    friend class OfflineStore; // start, clear and the sync

    void restore(QList<Json> messages, std::optional<QString> user, QSet<QString> pendingReads);
    // Sends the waiting marks, then fetches the user's messages. True when
    // the messages or the marks changed; the caller notifies.
    QCoro::Task<bool> sync();
    QCoro::Task<> syncAndNotify(std::optional<QString> previousUser, QStringList previousReads);
    void persist();

    OfflineStore &m_store;
    QList<Json> m_messages;
    std::optional<QString> m_user;
    QSet<QString> m_pendingReads;
};

} // namespace velk::sync
