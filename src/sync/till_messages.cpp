#include "sync/till_messages.h"

#include "core/service/api_rejected.h"
#include "core/service/service_client.h"
#include "core/service/table_requests.h"
#include "sync/json_lists.h"
#include "sync/offline_store.h"
#include "sync/store_storage.h"

#include <QPointer>

#include <algorithm>

namespace velk::sync {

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

TillMessages::TillMessages(OfflineStore &store)
    : m_store(store)
{}

void TillMessages::restore(QList<Json> messages, std::optional<QString> user, QSet<QString> pendingReads)
{
    m_messages = std::move(messages);
    m_user = std::move(user);
    m_pendingReads = std::move(pendingReads);
}

int TillMessages::unreadCount() const
{
    return int(
        std::count_if(m_messages.cbegin(), m_messages.cend(), [](const Json &m) { return !isRead(m); }));
}

void TillMessages::persist()
{
    if (const auto st = m_store.storage())
        st->writeMessages(m_messages, sorted(m_pendingReads));
}

void TillMessages::setUser(const QString &userId)
{
    if (!m_store.locationId() || m_user == userId)
        return;
    // Marks still waiting were made by the user who held the messages: they
    // go out in that user's name, never in the new one's.
    std::optional<QString> previous = m_user;
    QStringList previousReads;
    if (previous) {
        previousReads = sorted(m_pendingReads);
        m_pendingReads.clear();
    }
    m_user = userId;
    // The messages held were the previous user's: the new one sees none of
    // them, even when theirs cannot be fetched now.
    m_messages.clear();
    if (const auto st = m_store.storage())
        st->writeMessagesUser(userId);
    persist();
    syncAndNotify(std::move(previous), std::move(previousReads)); // the caller does not wait
}

QCoro::Task<> TillMessages::syncAndNotify(std::optional<QString> previousUser, QStringList previousReads)
{
    QPointer<TillMessages> self(this);
    const quint64 epoch = m_store.epoch();
    if (previousUser && !previousReads.isEmpty() && m_store.locationId()) {
        // One try; a mark that cannot be sent now is dropped rather than
        // sent later for someone else.
        try {
            co_await TableRequests(*m_store.locationId()).markMessagesRead(previousReads, *previousUser);
        } catch (const std::exception &) {
        }
        if (!self || m_store.epoch() != epoch)
            co_return;
    }
    auto syncing = sync();
    co_await std::move(syncing);
    if (self && m_store.epoch() == epoch)
        Q_EMIT changed();
}

QCoro::Task<bool> TillMessages::sync()
{
    if (!m_store.locationId() || !m_store.storage())
        co_return false;
    QPointer<TillMessages> self(this);
    const quint64 epoch = m_store.epoch();
    const std::optional<QString> user = m_user;
    auto moved = [&] { return !self || m_store.epoch() != epoch || m_user != user; };
    bool changedAny = false;
    try {
        TableRequests api(*m_store.locationId());
        // Marks made without the service go first, so the fetch shows them.
        if (user && !m_pendingReads.isEmpty()) {
            const QStringList ids = sorted(m_pendingReads);
            try {
                co_await api.markMessagesRead(ids, *user);
            } catch (const ApiRejected &) {
                // Refused marks would be refused again at every sync and keep
                // the messages from ever being fetched: they are let go.
            }
            if (moved())
                co_return changedAny;
            for (const QString &id : ids) // marks made meanwhile still wait
                m_pendingReads.remove(id);
            changedAny = true;
            persist();
        }
        const Json fetched = co_await api.fetchMessages(user);
        if (moved())
            co_return changedAny;
        QList<Json> messages = jsonlist::objects(fetched);
        for (Json &message : messages) {
            if (m_pendingReads.contains(idOf(message)))
                message["read"] = true;
        }
        changedAny = changedAny || messages != m_messages;
        m_messages = std::move(messages);
        persist();
    } catch (const std::exception &) {
        // The held messages and marks stay; the next sync tries again.
    }
    co_return changedAny;
}

QCoro::Task<> TillMessages::markRead(QStringList ids, ServiceClient client, QString userId)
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
    persist();
    QPointer<TillMessages> self(this);
    const quint64 epoch = m_store.epoch();
    const std::optional<QString> holder = m_user;
    Q_EMIT changed();

    bool sent = false;
    try {
        co_await TableRequests(client).markMessagesRead(marking, userId);
        sent = true;
    } catch (const ApiRejected &) {
        sent = true; // refused: sending it again would not help, so it is not kept
    } catch (const std::exception &) {
    }
    if (sent || !self || m_store.epoch() != epoch || m_user != holder)
        co_return; // (a mark of another user's messages is not kept for the new one)
    for (const QString &id : std::as_const(marking))
        m_pendingReads.insert(id);
    persist();
}

} // namespace velk::sync
