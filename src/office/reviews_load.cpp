/*
 * Loads the reviews report and holds the state its page reads. choose stores the period and runs
 * load, which emits changed once when loading starts and once when its result is stored. Each load
 * takes a number, and only the latest may write its result.
 */
#include "office/reviews_load.h"

#include "core/service/api_rejected.h"
#include "core/service/report_requests.h"
#include "office/office_rules.h"

#include <QPointer>

namespace velk::office {

ReviewsLoad::ReviewsLoad(ServiceClient api, RosterUser user, Texts texts, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_texts(std::move(texts))
{}

QCoro::Task<> ReviewsLoad::choose(QString period, std::optional<Range> range)
{
    m_period = std::move(period);
    // A call without a range keeps the earlier one, so "custom" can be chosen again with the same
    // days.
    if (range)
        m_range = range;
    co_await load();
}

QCoro::Task<> ReviewsLoad::load()
{
    if (!officeCan(m_user, QString::fromLatin1(kPermission))) {
        m_error = m_texts.noAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    const quint64 number = ++m_loads;
    m_loading = true;
    m_error.reset();
    emit changed();

    // The request carries either two dates or a period name, not both.
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QString> period;
    if (m_period == QLatin1String(kCustom) && m_range) {
        // Calendar days as chosen: no zone enters a plain date.
        from = m_range->first;
        to = m_range->second;
    } else {
        period = m_period;
    }
    std::optional<Json> answer;
    std::optional<QString> failure;
    try {
        answer = co_await ReportRequests(m_api).reviewsReport(from, period, to, m_user.id);
    } catch (const ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = m_texts.noConnection;
    }
    // The object may be gone after the await, so self has to be tested before m_loads is read.
    if (!self || number != m_loads)
        co_return;
    if (answer)
        m_report = std::move(answer);
    else
        m_error = failure;
    m_loading = false;
    emit changed();
}

} // namespace velk::office
