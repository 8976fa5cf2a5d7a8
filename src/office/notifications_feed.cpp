/*
 * Loads one feed document in a coroutine and reads it through static helpers that take plain Json.
 * load() goes from the permission test to the request to the result and emits changed() when it
 * starts and when it ends. A failed load sets the error but leaves the feed loaded before in
 * place. The helpers treat absent or wrongly typed members as empty, false or 0, so a partial
 * answer can still be read.
 */
#include "office/notifications_feed.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/service/report_requests.h"
#include "office/office_rules.h"
#include "office/stock_captions.h"
#include "shell/business_day.h"

#include <QDateTime>
#include <QPointer>

namespace velk::office {

namespace {

QList<Json> arrayAt(const Json &feed, const char *key)
{
    QList<Json> out;
    if (!feed.is_object())
        return out;
    const auto it = feed.find(key);
    if (it != feed.end() && it->is_array()) {
        for (const Json &row : *it)
            out.append(row);
    }
    return out;
}

bool isTrue(const Json &object, const char *key)
{
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

double numberAt(const Json &object, const char *key)
{
    if (!object.is_object())
        return 0;
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

} // namespace

NotificationsFeed::NotificationsFeed(ServiceClient api, RosterUser user, Texts texts, QObject *parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_texts(std::move(texts))
{}

QCoro::Task<> NotificationsFeed::load(QString locale)
{
    // Without the permission no request is sent; noRole is also the one error that mayRetry()
    // turns down.
    if (!officeCan(m_user, QString::fromLatin1(kPermission))) {
        m_error = m_texts.noRole;
        emit changed();
        co_return;
    }
    QPointer self(this);
    // Each load takes the next number and compares it after the wait. If load 1 answers after load
    // 2 began, it finds 2 in m_loads and leaves without touching the feed, the error or the
    // loading flag.
    const quint64 number = ++m_loads;
    m_loading = true;
    m_error.reset();
    emit changed();
    std::optional<Json> answer;
    std::optional<QString> failure;
    try {
        answer = co_await core::ReportRequests(m_api).notificationsFeed(locale, m_user.id);
    } catch (const core::ApiRejected &refused) {
        failure = refused.text();
    } catch (const std::exception &) {
        failure = m_texts.noConnection;
    }
    // self is tested first: once the object is gone, m_loads may not be read.
    if (!self || number != m_loads)
        co_return;
    if (answer)
        m_feed = std::move(answer);
    else
        m_error = failure;
    m_loading = false;
    emit changed();
}

QList<Json> NotificationsFeed::events(const Json &feed)
{
    return arrayAt(feed, "events");
}

QList<Json> NotificationsFeed::lowStock(const Json &feed)
{
    return arrayAt(feed, "lowStock");
}

bool NotificationsFeed::multiLocation(const Json &feed)
{
    return isTrue(feed, "multiLocation");
}

NotificationsFeed::Telegram NotificationsFeed::telegram(const Json &feed)
{
    const Json state = feed.is_object() ? feed.value("telegram", Json()) : Json();
    // The connection is tested first, so an enabled flag without a connection still gives
    // NotConnected.
    if (!isTrue(state, "connected"))
        return Telegram::NotConnected;
    return isTrue(state, "enabled") ? Telegram::Delivered : Telegram::SwitchedOff;
}

QString NotificationsFeed::when(const Json &event)
{
    const QString text = memberText(event, "at");
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return {};
    // 20:30 UTC on 31 December reads as "01.01 01:30".
    return toTashkent(at).toString(QStringLiteral("dd.MM HH:mm"));
}

QString NotificationsFeed::actionOf(const Json &event)
{
    const QString label = memberText(event, "actionLabel");
    return label.isEmpty() ? memberText(event, "action") : label;
}

QString NotificationsFeed::amount(const Json &item, const char *key)
{
    // Without a unit the joining space would be left at the end.
    return (formatQty(numberAt(item, key)) + u' ' + memberText(item, "unit")).trimmed();
}

bool NotificationsFeed::runOut(const Json &item)
{
    return numberAt(item, "quantity") <= 0;
}

} // namespace velk::office
