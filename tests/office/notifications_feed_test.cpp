#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/notifications_feed.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kFeedLocation = u"loc-center"_s;
// Holds the same location as kFeedLocation. The two must change together, or scripts and request
// counts would look at a path the feed does not call.
const QString kFeedPath = u"/api/pos/loc-center/notifications"_s;

// The two texts differ, so a test can tell from error() alone whether a load ended at the role
// check or at the connection.
std::unique_ptr<NotificationsFeed> feedOf(QString role, QStringList permissions)
{
    return std::make_unique<NotificationsFeed>(
        ServiceClient(kFeedLocation),
        RosterUser{.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)},
        NotificationsFeed::Texts{.noRole = u"Вашей роли недоступны оповещения"_s,
                                 .noConnection = u"Нет связи с сервером: оповещения загружаются онлайн"_s});
}

} // namespace

// The alert feed: how its rows are written, and its loads against the
// stand-in, which computes the feed from its alerts, stock and settings.
class NotificationsFeedTest : public QObject
{
    Q_OBJECT

    StandIn m_service;
    InstalledStores m_stores;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Scripts, settings and log entries from one test must not reach the next, so the service
        // is reset before each one. The token is issued for the location that feedOf() asks about.
        m_service.reset();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kFeedLocation));
    }

    // Event times on the business clock (UTC+5) whatever the device's zone
    // (the test runs under several).
    void when_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("shown");
        // 20:30 UTC plus five hours is 01:30 on the following day, so the date moves from 01.03 to
        // 02.03 along with the time.
        QTest::newRow("20:30 UTC is the next morning")
            << QByteArray(R"({"at":"2026-03-01T20:30:00.000Z"})") << u"02.03 01:30"_s;
        // 23:59 at +05:00 is 18:59 UTC, and the business clock brings it back to 23:59 on the same
        // day. Ignoring the offset would add five hours and show 1 January.
        QTest::newRow("with an offset")
            << QByteArray(R"({"at":"2026-12-31T23:59:00+05:00"})") << u"31.12 23:59"_s;
        QTest::newRow("absent") << QByteArray("{}") << QString();
        // A time that cannot be parsed gives empty text, the same as a missing one, rather than
        // the raw string.
        QTest::newRow("unreadable") << QByteArray(R"({"at":"вчера"})") << QString();
    }
    void when()
    {
        QFETCH(QByteArray, event);
        QFETCH(QString, shown);
        QCOMPARE(NotificationsFeed::when(Json::parse(event.toStdString())), shown);
    }

    // The on-hand amount: red at 0 or below (absent counts as 0), the unit
    // after both amounts, trimmed when there is none.
    void amounts_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("onHand");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("runOut");
        QTest::newRow("zero") << QByteArray(R"({"quantity":0,"minQuantity":2,"unit":"kg"})") << u"0 kg"_s
                              << u"2 kg"_s << true;
        QTest::newRow("absent, no unit")
            << QByteArray(R"({"minQuantity":1.5})") << u"0"_s << u"1.5"_s << true;
        // A missing minimum is written as 0 and still gets the unit.
        QTest::newRow("below zero") << QByteArray(R"({"quantity":-1,"unit":"l"})") << u"-1 l"_s << u"0 l"_s
                                    << true;
        // Half a litre is below the minimum of 1 but is not run out: the flag depends on the
        // amount reaching 0, not on the minimum.
        QTest::newRow("half") << QByteArray(R"({"quantity":0.5,"minQuantity":1,"unit":"l"})") << u"0.5 l"_s
                              << u"1 l"_s << false;
    }
    void amounts()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, onHand);
        QFETCH(QString, minimum);
        QFETCH(bool, runOut);
        const Json parsed = Json::parse(item.toStdString());
        QCOMPARE(NotificationsFeed::amount(parsed, "quantity"), onHand);
        QCOMPARE(NotificationsFeed::amount(parsed, "minQuantity"), minimum);
        QCOMPARE(NotificationsFeed::runOut(parsed), runOut);
    }

    void telegram_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<int>("state");
        using T = NotificationsFeed::Telegram;
        QTest::newRow("absent") << QByteArray("{}") << int(T::NotConnected);
        QTest::newRow("connected and on")
            << QByteArray(R"({"telegram":{"connected":true,"enabled":true}})") << int(T::Delivered);
        // A missing "enabled" counts as off, so a connected chat alone does not mean delivery.
        QTest::newRow("connected, off")
            << QByteArray(R"({"telegram":{"connected":true}})") << int(T::SwitchedOff);
        // Only a JSON true counts as connected. The string "yes" does not, and being enabled
        // cannot make up for it.
        QTest::newRow("on, not connected")
            << QByteArray(R"({"telegram":{"connected":"yes","enabled":true}})") << int(T::NotConnected);
    }
    void telegram()
    {
        QFETCH(QByteArray, feed);
        QFETCH(int, state);
        QCOMPARE(int(NotificationsFeed::telegram(Json::parse(feed.toStdString()))), state);
    }

    // The stand-in's feed: the seeded alerts of the last seven days in the
    // asked language, the stock at or below its minimum at every location,
    // the Telegram state from the settings.
    void serviceFeed()
    {
        auto feed = feedOf(u"owner"_s, {});
        velktest::await(feed->load(u"en"_s));
        QVERIFY(feed->feed());
        const QList<Json> events = NotificationsFeed::events(*feed->feed());
        QCOMPARE(events.size(), 4);
        QCOMPARE(NotificationsFeed::actionOf(events[0]), u"Order cancelled after the pre-check"_s);
        // value() returns its fallback when the key is absent, so "none" here means the last event
        // carries no userName.
        QCOMPARE(QString::fromStdString(events[3].value("userName", "none")), u"none"_s);
        QStringList low;
        for (const Json &item : NotificationsFeed::lowStock(*feed->feed()))
            low.append(QString::fromStdString(item["name"].get<std::string>()) + u'@' +
                       QString::fromStdString(item["locationName"].get<std::string>()));
        // Sugar is low at two locations and appears once for each, which is why the rows are
        // compared as name@location. The order of the list is checked too.
        QCOMPARE(low, QStringList({u"Сахар@Велк Центр"_s, u"Масло хлопковое@Велк Центр"_s,
                                   u"Зелень@Велк Центр"_s, u"Сахар@Велк Парк"_s}));
        QVERIFY(NotificationsFeed::multiLocation(*feed->feed()));
        QCOMPARE(NotificationsFeed::telegram(*feed->feed()), NotificationsFeed::Telegram::NotConnected);

        // A chat id with alerts turned off means connected but silent. The same feed object loads
        // again, so the new state must replace the one from the first load.
        m_service.state()["orgSettings"] = {{"telegramChatId", "12345"}, {"alertsEnabled", false}};
        velktest::await(feed->load(u"ru"_s));
        QCOMPARE(NotificationsFeed::telegram(*feed->feed()), NotificationsFeed::Telegram::SwitchedOff);
        QCOMPARE(m_service.logFor("GET", kFeedPath).last().queryValue(u"locale"_s), u"ru"_s);
    }

    // A manager without settings.manage: the role text, no retry, nothing
    // asked; the owner passes without it in the list.
    void permission()
    {
        // The owner's side of this rule is covered by the other loads in this class, which pass an
        // empty permission list and still get an answer.
        auto manager = feedOf(u"manager"_s, {u"reports.view"_s});
        velktest::await(manager->load(u"ru"_s));
        QCOMPARE(manager->error(), std::optional(u"Вашей роли недоступны оповещения"_s));
        QVERIFY(!manager->mayRetry());
        QCOMPARE(m_service.count("GET", kFeedPath), 0);
    }

    // Two refreshes answered in reverse order: the second feed stays.
    void latestWins()
    {
        // The first request takes the held reply and the second gets its own at once, so the older
        // answer arrives last. The two bodies differ in multiLocation, which tells whose answer
        // the feed kept.
        m_service.script("GET", kFeedPath, {.body = R"({"multiLocation":false})", .times = 1, .held = true});
        m_service.script("GET", kFeedPath, {.body = R"({"multiLocation":true})", .times = 1});
        auto feed = feedOf(u"owner"_s, {});
        QCoro::Task<> first = feed->load(u"ru"_s);
        // Waits until the first request has reached the service. Starting the second load earlier
        // could let it take the held reply, and the await on it would then not finish.
        QTRY_COMPARE(m_service.count("GET", kFeedPath), 1);
        velktest::await(feed->load(u"ru"_s));
        QVERIFY(NotificationsFeed::multiLocation(*feed->feed()));
        QCOMPARE(m_service.releaseHeld(), 1);
        // The older load must run to its end before the last checks; otherwise they could pass
        // before its late answer had been handled.
        velktest::await(std::move(first));
        QVERIFY(NotificationsFeed::multiLocation(*feed->feed()));
        // The overtaken load finishes last, and the loading flag must be down even so.
        QVERIFY(!feed->isLoading());
    }

    // A failure: the refusal's text, or the no-connection text; a retry.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 403 << u"Недостаточно прав"_s;
        // Both rows send the same body, so only the status decides: 403 shows the service's own
        // text, while 502 ignores it and shows the no-connection text.
        QTest::newRow("server error") << 502 << u"Нет связи с сервером: оповещения загружаются онлайн"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        m_service.script("GET", kFeedPath, {.status = status, .body = R"({"error":"Недостаточно прав"})"});
        auto feed = feedOf(u"owner"_s, {});
        velktest::await(feed->load(u"ru"_s));
        QCOMPARE(feed->error(), std::optional(error));
        // A retry is offered even after a 403 from the service, unlike the refusal by role, which
        // is decided before anything is sent.
        QVERIFY(feed->mayRetry());
    }
};

VELK_TEST(NotificationsFeedTest)
#include "notifications_feed_test.moc"
