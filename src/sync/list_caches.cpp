#include "sync/list_caches.h"

#include "core/service/service_client.h"
#include "sync/offline_store.h"
#include "sync/store_storage.h"

#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace velk::sync {

namespace {

// Freeing a list of tens of thousands of rows holds the thread for tens of
// milliseconds: an answer that changed nothing is freed on a worker, so the
// window keeps drawing. Small ones go at once.
void freeAside(Json list)
{
    if (list.size() < 1000)
        return;
    // Nothing waits for it: the future is dropped on purpose.
    (void)QtConcurrent::run([doomed = std::move(list)]() mutable { doomed = Json(); });
}

// From this many rows an answer is compared with the list held on a worker.
constexpr qsizetype kCompareAsideRows = 1000;

struct Compared
{
    bool same = false;
    Json answer;
};

// The answer travels to the worker and back, so no copy of it is made.
QCoro::Task<Compared> compareAside(QList<Json> held, Json answer)
{
    QFuture<std::shared_ptr<Compared>> comparing =
        QtConcurrent::run([held = std::move(held), answer = std::move(answer)]() mutable {
            auto compared = std::make_shared<Compared>();
            compared->same = std::equal(held.cbegin(), held.cend(), answer.cbegin());
            compared->answer = std::move(answer);
            return compared;
        });
    const std::shared_ptr<Compared> compared = co_await comparing;
    co_return std::move(*compared);
}

} // namespace

ListCaches::ListCaches(OfflineStore &store)
    : m_store(store)
{}

void ListCaches::restore(QList<std::pair<QString, QList<Json>>> lists)
{
    m_lists.clear();
    for (auto &[name, list] : lists)
        m_lists.insert(name, std::move(list));
    // Fetches under way belong to the state just left; nobody waits for
    // them in place of their own.
    m_flights.clear();
}

std::optional<QList<Json>> ListCaches::cached(const QString &name)
{
    if (const auto it = m_lists.constFind(name); it != m_lists.cend())
        return *it;
    const auto st = m_store.storage();
    if (!st)
        return std::nullopt;
    auto stored = st->readList(name);
    if (stored)
        m_lists.insert(name, *stored);
    return stored;
}

std::optional<QList<Json>> ListCaches::held(const QString &name) const
{
    if (const auto it = m_lists.constFind(name); it != m_lists.cend())
        return *it;
    return std::nullopt;
}

void ListCaches::forget(const QString &name)
{
    const bool held = m_lists.remove(name) > 0;
    if (const auto st = m_store.storage())
        st->removeList(name);
    if (held)
        Q_EMIT changed();
}

bool ListCaches::isRefreshing(const QString &name) const
{
    const auto flight = m_flights.value(name);
    return flight && flight->isRunning();
}

QCoro::Task<bool> ListCaches::refresh(QString name, Fetch fetch)
{
    auto &flight = m_flights[name];
    if (!flight)
        flight = std::make_shared<SingleFlight<bool>>();
    const auto keep = flight; // the hash may change while we wait
    auto landed = keep->run([this, name, fetch = std::move(fetch)] { return runFetch(name, fetch); });
    co_return co_await std::move(landed);
}

QCoro::Task<bool> ListCaches::refreshAfterChange(QString name, Fetch fetch)
{
    if (const auto flight = m_flights.value(name); flight && flight->isRunning()) {
        QPointer<ListCaches> self(this);
        auto earlier = refresh(name, fetch);
        co_await std::move(earlier);
        if (!self)
            co_return false;
    }
    auto fresh = refresh(name, std::move(fetch));
    co_return co_await std::move(fresh);
}

void ListCaches::refreshTogether(QList<std::pair<QString, Fetch>> fetches)
{
    auto burst = std::make_shared<Burst>();
    burst->epoch = m_store.epoch();
    for (auto &[name, fetch] : fetches) {
        if (isRefreshing(name))
            continue;
        auto &flight = m_flights[name];
        if (!flight)
            flight = std::make_shared<SingleFlight<bool>>();
        ++burst->running;
        fetchInBurst(flight, name, std::move(fetch), burst); // in the background; nobody waits
    }
    leaveBurst(*burst);
}

QCoro::Task<> ListCaches::fetchInBurst(std::shared_ptr<SingleFlight<bool>> flight, QString name, Fetch fetch,
                                       std::shared_ptr<Burst> burst)
{
    QPointer<ListCaches> self(this);
    auto landed =
        flight->run([this, name, fetch = std::move(fetch), burst] { return runFetch(name, fetch, burst); });
    co_await std::move(landed);
    if (self)
        leaveBurst(*burst);
}

void ListCaches::leaveBurst(Burst &burst)
{
    // A burst of a state left behind tells nothing: start and clear told already.
    if (--burst.running == 0 && burst.changed && burst.epoch == m_store.epoch())
        Q_EMIT changed();
}

QCoro::Task<bool> ListCaches::runFetch(QString name, Fetch fetch, std::shared_ptr<Burst> burst)
{
    QPointer<ListCaches> self(this);
    const quint64 epoch = m_store.epoch();
    try {
        const ServiceClient client(m_store.locationId().value_or(QString()));
        auto fetching = fetch(client);
        Json answer = co_await std::move(fetching);
        if (!self || m_store.epoch() != epoch)
            co_return false;
        // Compared value by value, not as text. A long list is compared on a
        // worker: walking tens of thousands of rows held the window for
        // longer than a frame. The list compared is a shared copy of the one
        // held, so a patch meanwhile leaves it as it was compared.
        if (const auto held = m_lists.constFind(name);
            held != m_lists.cend() && answer.is_array() && qsizetype(answer.size()) == held->size()) {
            const QList<Json> before = *held;
            bool same = false;
            if (before.size() < kCompareAsideRows) {
                same = std::equal(before.cbegin(), before.cend(), answer.cbegin());
            } else {
                auto comparing = compareAside(before, std::move(answer));
                Compared compared = co_await std::move(comparing);
                if (!self || m_store.epoch() != epoch)
                    co_return false;
                answer = std::move(compared.answer);
                // Compared against a list since replaced: the answer is the newer.
                same = compared.same && m_lists.value(name).constData() == before.constData();
            }
            if (same) {
                freeAside(std::move(answer));
                co_return true;
            }
        }
        if (!answer.is_array())
            co_return false;
        QList<Json> list;
        list.reserve(qsizetype(answer.size()));
        for (Json &item : answer) {
            if (!item.is_object())
                co_return false;
            list.append(std::move(item));
        }
        m_lists.insert(name, list);
        if (const auto st = m_store.storage())
            st->writeList(name, list);
        if (burst)
            burst->changed = true;
        else
            Q_EMIT changed();
        co_return true;
    } catch (const std::exception &) {
        co_return false;
    }
}

void ListCaches::patch(const QString &name, const Edit &edit)
{
    QList<Json> list = edit(cached(name).value_or(QList<Json>()));
    if (const auto st = m_store.storage())
        st->writeList(name, list);
    m_lists.insert(name, std::move(list));
    Q_EMIT changed();
}

} // namespace velk::sync
