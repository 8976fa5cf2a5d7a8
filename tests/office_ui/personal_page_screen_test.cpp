/*
 * Shows the personal page in a real window and checks what it displays when the service answers,
 * refuses, is down or answers late. A test scripts the summary answer first and only then builds a
 * ShownPersonalPage, because the page asks for today's figures without being told to. Answers
 * arrive through the event loop, so results are awaited with the QTRY macros. What the page asked
 * for is read back from the service's request log, and what it kept from the offline store shared
 * by the whole process.
 */
#include "await.h"
#include "started_location.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_load_error.h"
#include "kit/toast_host.h"
#include "office/ui/personal_card.h"
#include "office/ui/personal_page_screen.h"
#include "standin.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kLocation = u"loc-center"_s;
const QString kSummaryPath = u"/api/staff/summary"_s;

// Cached figures are kept per user id, so the id is the one thing that sets two test users apart.
RosterUser member(const QString &id)
{
    return {.id = id, .name = u"Тимур"_s, .role = u"cashier"_s};
}

struct ShownPersonalPage
{
    // The window is the navigator's Qt parent and deletes it, so the raw pointer below is good for
    // as long as this struct lives.
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<PersonalPageScreen> screen;

    explicit ShownPersonalPage(const QString &userId = u"u-cashier"_s)
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A plain page goes in first, so the tested screen is never the bottom of the stack.
        navigator->push(new QWidget);
        screen = new PersonalPageScreen(ServiceClient(kLocation), member(userId));
        navigator->push(screen);
        window.show();
        // This stays the last statement: a failing QVERIFY returns from the constructor and would
        // skip whatever followed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // The four figures' values, then the earnings.
    QStringList values() const
    {
        // The order is time, checks, revenue, tips, earnings, and the "values" column of
        // figures_data follows it.
        QStringList texts;
        for (const PersonalCard *card : screen->figures())
            texts.append(card->value());
        texts.append(screen->payoutCard()->value());
        return texts;
    }
};

} // namespace

// The personal page against the stand-in over loopback, with the list cache
// of the run's offline store.
class PersonalPageScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Periods come in the order of the requests, repeats included, so comparing the whole list
    // also shows that nothing extra was asked.
    QStringList periodsAsked() const
    {
        QStringList periods;
        for (const standin::Request &request : m_service.logFor("GET", kSummaryPath))
            periods.append(request.queryValue(u"period"_s));
        return periods;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kLocation);
        // This has to finish before a test builds its page: the expected amounts end in UZS, which
        // the summary itself does not carry.
        velktest::await(sync::OfflineStore::instance().syncNow()); // the menu's currency
    }
    void cleanup() { m_location.reset(); }

    void figures_data()
    {
        QTest::addColumn<QByteArray>("summary");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("shiftCard");
        // Amounts arrive in hundredths: 12345650 is 123456.50 and shows as 123 457. A missing
        // payout gives a text about the rate, not a zero.
        QTest::newRow("no payout: no rate")
            << QByteArray(R"({"minutes":125,"checks":3,"revenue":12345650,"tips":0})")
            << QStringList{u"2 ч 5 мин"_s, u"3"_s, u"123 457 UZS"_s, u"0 UZS"_s, u"Ставка не указана"_s}
            << false;
        // A payout of 0 is a real amount, unlike a missing one. Absent minutes, checks, revenue
        // and tips show as zeros, and a null openSince hides the shift card.
        QTest::newRow("payout 0, nothing else")
            << QByteArray(R"({"payout":0,"openSince":null})")
            << QStringList{u"0 ч 0 мин"_s, u"0"_s, u"0 UZS"_s, u"0 UZS"_s, u"0 UZS"_s} << false;
        // Minutes lose their fraction: 60.7 gives 1 h 0 min, where rounding would give 1 h 1 min.
        // Tips of 249.5 become 250 first and then 2.50, shown as 3; dividing first would give
        // 2.495 and show 2.
        QTest::newRow("open shift, amounts rounded")
            << QByteArray(R"({"openSince":"2026-03-05T09:07:00.000Z","minutes":60.7,"checks":12,)"
                          R"("revenue":250,"tips":249.5,"payout":1500000})")
            << QStringList{u"1 ч 0 мин"_s, u"12"_s, u"3 UZS"_s, u"3 UZS"_s, u"15 000 UZS"_s} << true;
    }
    void figures()
    {
        QFETCH(QByteArray, summary);
        QFETCH(QStringList, values);
        QFETCH(bool, shiftCard);
        m_service.script("GET", kSummaryPath, {.body = summary});
        ShownPersonalPage page;
        QTRY_COMPARE(page.screen->showing(), u"summary"_s);
        QCOMPARE(page.values(), values);
        QCOMPARE(page.screen->shiftCard()->isVisibleTo(page.screen), shiftCard);
        if (shiftCard) {
            // The expected time is converted to local time here too, so the test does not depend
            // on the machine's time zone.
            const QString opened = QDateTime::fromString(u"2026-03-05T09:07:00.000Z"_s, Qt::ISODateWithMs)
                                       .toLocalTime()
                                       .toString(u"dd.MM.yyyy HH:mm"_s);
            QCOMPARE(page.screen->shiftCard()->value(), u"Смена открыта\n"_s + opened);
        }
        QCOMPARE(periodsAsked(), QStringList{u"today"_s});
    }

    // Offline, a period seen before shows silently from the device; one
    // never seen says there is no connection and offers a retry.
    void offlineFromTheCache()
    {
        m_service.script("GET", kSummaryPath,
                         {.body = R"({"minutes":95,"checks":4,"revenue":5000000,"payout":0})"});
        QStringList week;
        {
            // The online page is destroyed at the end of this block, so the later page can get its
            // figures only from the store.
            ShownPersonalPage online;
            QTRY_COMPARE(online.screen->showing(), u"summary"_s);
            online.screen->choosePeriod(u"week"_s);
            // The request is awaited before the state, because "summary" may still refer to
            // today's figures.
            QTRY_COMPARE(periodsAsked(), (QStringList{u"today"_s, u"week"_s}));
            QTRY_COMPARE(online.screen->showing(), u"summary"_s);
            week = online.values();
        }
        // 95 minutes is 1 h 35 min. This proves that real figures were recorded before they serve
        // as the expected value below.
        QCOMPARE(week.first(), u"1 ч 35 мин"_s);
        m_service.setDown(true);
        ShownPersonalPage offline;
        offline.screen->choosePeriod(u"week"_s);
        QTRY_COMPARE(offline.screen->showing(), u"summary"_s);
        QCOMPARE(offline.values(), week);
        // The refresh has to end first, otherwise the next check could run before the failure has
        // reached the page.
        QTRY_VERIFY(!offline.screen->isRefreshing());
        QCOMPARE(offline.screen->showing(), u"summary"_s); // the failure says nothing
        // Yesterday was not asked for while the service was up, so the store has nothing for it.
        offline.screen->choosePeriod(u"yesterday"_s);
        QTRY_COMPARE(offline.screen->showing(), u"error"_s);
        QCOMPARE(offline.screen->loadError()->message(),
                 u"Нет связи с сервером, личная смена работает только онлайн"_s);
        QVERIFY(offline.screen->loadError()->retryButton());

        // Another user on this device has none of the first one's figures.
        ShownPersonalPage other(u"u-waiter"_s);
        QTRY_COMPARE(other.screen->showing(), u"error"_s);
    }

    void refusalWithNothingCached()
    {
        // The message in the refusal's body is shown word for word, unlike the offline case, where
        // the text is the page's own.
        m_service.script("GET", kSummaryPath,
                         {.status = 403, .body = R"({"message":"Сотрудник не найден"})"});
        ShownPersonalPage page;
        QTRY_COMPARE(page.screen->showing(), u"error"_s);
        QCOMPARE(page.screen->loadError()->message(), u"Сотрудник не найден"_s);
    }

    // A today answer that comes after "7 дней" was chosen is dropped.
    void lateAnswerOfAnEarlierPeriod()
    {
        m_service.script("GET", kSummaryPath, {.body = R"({"checks":111})", .times = 1, .held = true});
        ShownPersonalPage page;
        // Today's request must have taken the held answer before the next script is set, or it
        // could be given the answer meant for the week.
        QTRY_COMPARE(periodsAsked(), QStringList{u"today"_s});
        m_service.script("GET", kSummaryPath, {.body = R"({"checks":7})"});
        page.screen->choosePeriod(u"week"_s);
        QTRY_COMPARE(page.screen->showing(), u"summary"_s);
        QCOMPARE(page.screen->figures().at(1)->value(), u"7"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        // The cache entry is the sign that the late answer has been handled; without this wait the
        // checks below could pass too early. It also shows that the answer is stored for its own
        // period though it is not displayed.
        QTRY_VERIFY(sync::OfflineStore::instance().lists().cached(u"personal.u-cashier.today"_s).has_value());
        QCOMPARE(page.screen->period(), u"week"_s);
        QCOMPARE(page.screen->figures().at(1)->value(), u"7"_s);
    }
};

VELK_TEST(PersonalPageScreenTest)
#include "personal_page_screen_test.moc"
