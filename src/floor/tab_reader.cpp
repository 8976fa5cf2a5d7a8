#include "floor/tab_reader.h"

#include "core/service/api_rejected.h"
#include "core/service/table_requests.h"
#include "i18n/floor_l.h"
#include "platform/clock.h"
#include "sync/orders_feed.h"
#include "sync/single_flight.h"

#include "platform/signal_awaiter.h"

namespace velk::floor {

struct TabReader::Pending
{
    qint64 startedMs = 0;
    FlightLanded signal;
    std::optional<Json> answer;
    std::exception_ptr error;
    bool done = false;
};

TabReader::TabReader(OrdersFeed &feed, ServiceClient api)
    : m_feed(feed)
    , m_api(std::move(api))
{}

TabReader::~TabReader() = default;

QCoro::Task<> TabReader::fetch(ServiceClient api, QString tableId, std::shared_ptr<Pending> pending)
{
    try {
        pending->answer.emplace(co_await TableRequests(api).tableTab(tableId));
    } catch (...) {
        pending->error = std::current_exception();
    }
    pending->done = true;
    Q_EMIT pending->signal.landed();
}

QCoro::Task<Json> TabReader::land(std::shared_ptr<Pending> pending)
{
    if (!pending->done)
        co_await platform::nextSignal(&pending->signal, &FlightLanded::landed);
    if (pending->error)
        std::rethrow_exception(pending->error);
    co_return *pending->answer;
}

void TabReader::prefetch(const QString &tableId)
{
    auto pending = std::make_shared<Pending>();
    pending->startedMs = Clock::instance().monotonicMs();
    m_prefetched.insert(tableId, pending);
    fetch(m_api, tableId, pending); // runs to its end on its own
}

bool TabReader::prefetchLanded(const QString &tableId) const
{
    const std::shared_ptr<Pending> pending = m_prefetched.value(tableId);
    return pending && pending->done;
}

QCoro::Task<TabReader::Result> TabReader::read(QString tableId, bool allowOffline)
{
    std::shared_ptr<Pending> pending = m_prefetched.take(tableId);
    if (!pending || Clock::instance().monotonicMs() - pending->startedMs >= kFreshMs) {
        pending = std::make_shared<Pending>();
        pending->startedMs = Clock::instance().monotonicMs();
        fetch(m_api, tableId, pending);
    }
    // From here on nothing of this reader is touched: its screen may be gone
    // by the time the answer comes. The feed is the store's, which outlives it.
    OrdersFeed &feed = m_feed;
    try {
        Json answer = co_await land(pending);
        TableTab tab = TableTab::fromJson(answer);
        feed.rememberTab(tableId, std::move(answer));
        co_return Result{.tab = std::move(tab)};
    } catch (const ApiRejected &refusal) {
        co_return Result{.failure = refusal.text()};
    } catch (const std::exception &) {
        // No answer, or one that is no tab: a missing total must never read
        // as nothing to pay.
    }
    if (allowOffline) {
        const std::optional<Json> copy = co_await feed.offlineTabAsync(tableId);
        if (copy) {
            try {
                co_return Result{.tab = TableTab::fromJson(*copy)};
            } catch (const std::exception &) {
            }
        }
    }
    co_return Result{.failure = floorL().noConnection};
}

} // namespace velk::floor
