// The till messages of the signed-in user, with read marks made on this till
// that wait for the service when it cannot be reached.

#include "platform/prefs.h"
#include "core/api_rejected.h"
#include "core/table_requests.h"
#include "sync/json_lists.h"
#include "sync/offline_store.h"

#include <algorithm>

namespace {

bool isRead(const Json &message)
{
    const auto it = message.find("read");
    return it != message.end() && it->is_boolean() && it->get<bool>();
}

QString idOf(const Json &message)
{
    const auto it = message.find("id");
    return it == message.end() || it->is_null() ? QString() : json::toText(*it);
}

QStringList sorted(const QSet<QString> &ids)
{
    QStringList list(ids.cbegin(), ids.cend());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

int OfflineStore::unreadMessages() const
{
    return int(
        std::count_if(m_messages.cbegin(), m_messages.cend(), [](const Json &m) { return !isRead(m); }));
}

void OfflineStore::persistMessages()
{
    const auto st = storage();
    if (!st)
        return;
    m_prefs->set(st->key(QStringLiteral("messages")), jsonlist::toArray(m_messages));
    m_prefs->set(st->key(QStringLiteral("pendingReads")), jsonlist::toArray(sorted(m_pendingReads)));
}

void OfflineStore::setMessagesUser(const QString &userId)
{
    if (!m_locationId || m_messagesUser == userId)
        return;
    // Marks still waiting were made by the user who held the messages: they
    // go out in that user's name, never in the new one's.
    std::optional<QString> previous = m_messagesUser;
    QStringList previousReads;
    if (previous) {
        previousReads = sorted(m_pendingReads);
        m_pendingReads.clear();
    }
    m_messagesUser = userId;
    if (const auto st = storage())
        m_prefs->setString(st->key(QStringLiteral("messagesUser")), userId);
    persistMessages();
    syncMessagesAndNotify(std::move(previous), std::move(previousReads)); // the caller does not wait
}

QCoro::Task<> OfflineStore::syncMessagesAndNotify(std::optional<QString> previousUser,
                                                  QStringList previousReads)
{
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    if (previousUser && !previousReads.isEmpty() && m_locationId) {
        // One try; a mark that cannot be sent now is dropped rather than
        // sent later for someone else.
        try {
            ServiceClient api(*m_locationId);
            co_await TableRequests(api).markMessagesRead(previousReads, *previousUser);
        } catch (const std::exception &) {
        }
        if (!self || m_epoch != epoch)
            co_return;
    }
    auto syncing = syncMessages();
    co_await std::move(syncing);
    if (self && m_epoch == epoch)
        Q_EMIT changed();
}

QCoro::Task<> OfflineStore::syncMessages()
{
    if (!m_locationId || !m_prefs)
        co_return;
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const std::optional<QString> user = m_messagesUser;
    auto moved = [&] { return !self || m_epoch != epoch || m_messagesUser != user; };
    try {
        ServiceClient api(*m_locationId);
        // Marks made without the service go first, so the fetch shows them.
        if (user && !m_pendingReads.isEmpty()) {
            const QStringList ids = sorted(m_pendingReads);
            try {
                co_await TableRequests(api).markMessagesRead(ids, *user);
            } catch (const ApiRejected &) {
                // Refused marks would be refused again at every sync and keep
                // the messages from ever being fetched: they are let go.
            }
            if (moved())
                co_return;
            for (const QString &id : ids) // marks made meanwhile still wait
                m_pendingReads.remove(id);
            persistMessages();
        }
        const Json fetched = co_await TableRequests(api).fetchMessages(user);
        if (moved())
            co_return;
        QList<Json> messages = jsonlist::objects(fetched);
        for (Json &message : messages) {
            if (m_pendingReads.contains(idOf(message)))
                message["read"] = true;
        }
        m_messages = std::move(messages);
        persistMessages();
    } catch (const std::exception &) {
        // The held messages and marks stay; the next sync tries again.
    }
}

QCoro::Task<> OfflineStore::markMessagesRead(QStringList ids, ServiceClient api, QString userId)
{
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QStringList marking;
    for (Json &message : m_messages) {
        const QString id = idOf(message);
        if (isRead(message) || !wanted.contains(id) || marking.contains(id))
            continue;
        message["read"] = true;
        marking.append(id);
    }
    if (marking.isEmpty())
        co_return;
    persistMessages();
    QPointer<OfflineStore> self(this);
    const quint64 epoch = m_epoch;
    const std::optional<QString> holder = m_messagesUser;
    Q_EMIT changed();

    bool sent = false;
    try {
        co_await TableRequests(api).markMessagesRead(marking, userId);
        sent = true;
    } catch (const ApiRejected &) {
        sent = true; // refused: sending it again would not help, so it is not kept
    } catch (const std::exception &) {
    }
    if (sent || !self || m_epoch != epoch || m_messagesUser != holder)
        co_return; // (a mark of another user's messages is not kept for the new one)
    for (const QString &id : std::as_const(marking))
        m_pendingReads.insert(id);
    persistMessages();
}
