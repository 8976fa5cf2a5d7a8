#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/reviews_load.h"
#include "standin.h"

#include <QTest>
#include <QUrlQuery>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kReviewsLocation = u"loc-center"_s;
const QString kReviewsPath = u"/api/pos/loc-center/reviews"_s;
const QString kReviewsNoConnection = u"Нет связи с сервером: отчёт строится онлайн"_s;

// The id is u-owner whatever the role, so the queries carry userId=u-owner in every test. Access
// therefore turns on the role and permissions given here, not on the token.
std::unique_ptr<ReviewsLoad> reviewsOf(QString role, QStringList permissions)
{
    return std::make_unique<ReviewsLoad>(
        ServiceClient(kReviewsLocation),
        RosterUser{.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)},
        ReviewsLoad::Texts{.noAccess = u"У вашей роли нет доступа к отчётам"_s,
                           .noConnection = kReviewsNoConnection});
}

// The query of the latest reviews request, as "key=value" items in order.
QStringList lastQuery(const StandIn &service)
{
    const auto sent = service.logFor("GET", kReviewsPath);
    // last() may not be called on an empty list, so a request that was never sent reads as an
    // empty query and fails the comparison plainly.
    if (sent.isEmpty())
        return {};
    QStringList out;
    for (const auto &[key, value] : sent.last().query.queryItems(QUrl::FullyDecoded))
        out.append(key + u'=' + value);
    return out;
}

// The stand-in rates one visit a business day: a period's length in days.
qsizetype reportDays(const ReviewsLoad &load)
{
    // value_or returns a copy, and binding it to a const reference keeps that copy alive to the
    // end of the function, so the iterator taken from it stays valid.
    const Json &report = load.report().value_or(Json::object());
    const auto reviews = report.find("reviews");
    // No report, or one without a reviews array, gives -1, which can't be mistaken for the 0 of an
    // empty period.
    return reviews != report.end() && reviews->is_array() ? qsizetype(reviews->size()) : -1;
}

} // namespace

// The reviews report's load against the stand-in, which rates one visit a
// business day.
class ReviewsLoadTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_service.listen());
        // The address is read once listening has succeeded, and set on the shared client that the
        // loads send through.
        velkHttp().identity().setBase(m_service.baseUrl());
    }

    void init()
    {
        m_service.reset();
        // Issued after the reset, so the token belongs to the state the coming test runs on.
        velkHttp().identity().setToken(m_service.issueToken(kReviewsLocation));
    }

    void access_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<bool>("loads");
        QTest::newRow("an owner without the permission") << u"owner"_s << QStringList{} << true;
        QTest::newRow("a manager with it") << u"manager"_s << QStringList{u"reports.view"_s} << true;
        // The list is not empty here: it holds another permission, so the row shows that
        // reports.view itself is looked for.
        QTest::newRow("a manager without it") << u"manager"_s << QStringList{u"menu.manage"_s} << false;
    }

    // officeCan: the owner passes; anyone else without the permission gets
    // the no-access text and nothing is sent.
    void access()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, permissions);
        QFETCH(bool, loads);
        const auto load = reviewsOf(role, permissions);
        velktest::await(load->load());
        // A refused user must leave a count of 0, which shows the refusal is made before any
        // request goes out.
        QCOMPARE(m_service.count("GET", kReviewsPath), loads ? 1 : 0);
        QCOMPARE(load->report().has_value(), loads);
        QCOMPARE(load->error().value_or(QString()),
                 loads ? QString() : u"У вашей роли нет доступа к отчётам"_s);
        QVERIFY(!load->isLoading());
    }

    void queries_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QStringList>("query");
        QTest::newRow("the default") << QString() << QStringList{u"userId=u-owner"_s, u"period=month"_s};
        QTest::newRow("a preset") << u"yesterday"_s
                                  << QStringList{u"userId=u-owner"_s, u"period=yesterday"_s};
        // The same two dates are passed with every named period. This row expects them as from and
        // to, while the preset row expects them to be dropped.
        QTest::newRow("custom days") << u"custom"_s
                                     << QStringList{u"userId=u-owner"_s, u"from=2026-03-05"_s,
                                                    u"to=2026-03-12"_s};
    }

    // A custom range goes as its calendar days and no period; a preset as the
    // period alone.
    void queries()
    {
        QFETCH(QString, period);
        QFETCH(QStringList, query);
        const auto load = reviewsOf(u"owner"_s, {});
        // An empty period stands for calling load() with nothing chosen, which must ask for the
        // month.
        if (period.isEmpty())
            velktest::await(load->load());
        else
            velktest::await(load->choose(period, ReviewsLoad::Range{QDate(2026, 3, 5), QDate(2026, 3, 12)}));
        QCOMPARE(lastQuery(m_service), query);
    }

    void failedReload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // Both rows answer with the same body. The 403 shows the body's own error text, while the
        // 502 shows the no-connection text instead.
        QTest::newRow("refused") << 403 << u"Отчёт закрыт"_s;
        QTest::newRow("failing") << 502 << kReviewsNoConnection;
    }

    // A failed reload keeps the last report and shows its error.
    void failedReload()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        const auto load = reviewsOf(u"owner"_s, {});
        velktest::await(load->load());
        // The default month is 30 days, so 30 reviews. A week would give 7, which is how the later
        // check tells the kept report from a new one.
        QCOMPARE(reportDays(*load), 30);
        // Scripted after the first load, so that one succeeds and there is a report to keep.
        m_service.script("GET", kReviewsPath, {.status = status, .body = R"({"error":"Отчёт закрыт"})"});
        velktest::await(load->choose(u"week"_s));
        QCOMPARE(load->error().value_or(QString()), shown);
        QCOMPARE(reportDays(*load), 30);
        QVERIFY(!load->isLoading());
    }

    void latestPeriodWins_data()
    {
        QTest::addColumn<bool>("firstFails");
        QTest::newRow("a late answer") << false;
        QTest::newRow("a late failure") << true;
    }

    // "Сегодня", then "7 дней" while the first still loads: the week stays,
    // whatever the first request ends with.
    void latestPeriodWins()
    {
        QFETCH(bool, firstFails);
        const auto load = reviewsOf(u"owner"_s, {});
        // The script serves one request and holds its answer until releaseHeld(). With times at 1,
        // the week's request that follows is answered in the usual way.
        m_service.script(
            "GET", kReviewsPath,
            {.status = firstFails ? 500 : 200, .times = 1, .applyFirst = !firstFails, .held = true});
        bool firstDone = false;
        // The lambda captures nothing because its closure is gone once this statement ends, while
        // the coroutine runs on. Parameters are kept in the coroutine's own frame, and the flag
        // they refer to outlives it in the test body.
        [](ReviewsLoad *load, bool &done) -> QCoro::Task<> {
            const QString today = u"today"_s;
            co_await load->choose(today);
            done = true;
        }(load.get(), firstDone);
        // The first request must have reached the service before the second is made, or the week
        // could take the held script.
        QTRY_COMPARE(m_service.count("GET", kReviewsPath), 1);
        velktest::await(load->choose(u"week"_s));
        QCOMPARE(reportDays(*load), 7);
        // The first request is still held here, so loading has to follow the latest request and
        // not any that is open.
        QVERIFY(!load->isLoading());
        QCOMPARE(m_service.releaseHeld(), 1);
        // Waits until the first choose() has finished with its late answer. Without it the last
        // checks could pass before that answer had a chance to replace the week.
        QTRY_VERIFY(firstDone);
        QCOMPARE(reportDays(*load), 7);
        QVERIFY(!load->error());
    }
};

VELK_TEST(ReviewsLoadTest)
#include "reviews_load_test.moc"
