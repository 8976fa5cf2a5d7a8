/*
 * Checks the arithmetic and failure rules of RefundPlan and what it keeps between calls, the
 * clientUuid of an unanswered attempt. Totals are in hundredths, while the cashier is offered and
 * types whole units. For the uuid the order of calls matters: clientUuidFor gives one,
 * keepForRetry ties it to the attempt, and settle forgets it.
 */
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/api_rejected.h"
#include "till/returns/refund_plan.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

// Lets QtTest hold the enum in a data column. The macro belongs at global scope, hence the full
// name.
Q_DECLARE_METATYPE(velk::till::RefundPlan::After)

// The refund's decisions without its dialogs: the amount offered and taken,
// where a failure leads, and the clientUuid a retry reuses.
class RefundPlanTest : public QObject
{
    Q_OBJECT
private slots:
    void amounts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("maxUnits");
        QTest::addColumn<qint64>("typed");
        QTest::addColumn<qint64>("amount");
        // 12345 / 100 is rounded up to 124, so that the odd 45 can be refunded too; 124 x 100 =
        // 12400 is then cut to the 12345 there are.
        QTest::newRow("12 345: offers 124, refunds all")
            << qint64(12345) << qint64(124) << qint64(124) << qint64(12345);
        QTest::newRow("12 345: 50 of it") << qint64(12345) << qint64(124) << qint64(50) << qint64(5000);
        QTest::newRow("7 345 left: offers 74") << qint64(7345) << qint64(74) << qint64(74) << qint64(7345);
        QTest::newRow("whole units") << qint64(20000) << qint64(200) << qint64(200) << qint64(20000);
        QTest::newRow("one cent") << qint64(1) << qint64(1) << qint64(1) << qint64(1);
        QTest::newRow("nothing left") << qint64(0) << qint64(0) << qint64(1) << qint64(0);
        // The largest qint64 times 100 would overflow, yet the result has to be the cap, 500.
        QTest::newRow("more typed than fits")
            << qint64(500) << qint64(5) << std::numeric_limits<qint64>::max() << qint64(500);
    }
    void amounts()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, maxUnits);
        QFETCH(qint64, typed);
        QFETCH(qint64, amount);
        QCOMPARE(RefundPlan::maxUnits(total), maxUnits);
        QCOMPARE(RefundPlan::amountFor(typed, total), amount);
    }

    void afterFailure_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("canQueue");
        QTest::addColumn<RefundPlan::After>("after");
        QTest::newRow("refused, offline work") << u"409"_s << true << RefundPlan::After::Refused;
        // ApiRejected means that the service answered, so even a 500 is not queued, although
        // queueing is allowed here.
        QTest::newRow("server error as an answer") << u"500"_s << true << RefundPlan::After::Refused;
        QTest::newRow("no connection, offline work") << u"none"_s << true << RefundPlan::After::Queue;
        QTest::newRow("time-out, offline work") << u"timeout"_s << true << RefundPlan::After::Queue;
        QTest::newRow("no connection, online only")
            << u"none"_s << false << RefundPlan::After::NeedsConnection;
    }
    void afterFailure()
    {
        QFETCH(QString, failure);
        QFETCH(bool, canQueue);
        QFETCH(RefundPlan::After, after);
        // afterFailure takes the error as an exception_ptr, so the test can hand it each exception
        // type without throwing.
        std::exception_ptr error;
        if (failure == u"none")
            error = std::make_exception_ptr(ConnectionFailure(u"no connection"_s));
        else if (failure == u"timeout")
            error = std::make_exception_ptr(RequestTimeout(u"time-out"_s));
        else
            error = std::make_exception_ptr(ApiRejected(failure.toInt()));
        QCOMPARE(RefundPlan::afterFailure(error, canQueue), after);
    }

    // An unanswered attempt's clientUuid serves only the same attempt, and
    // only until something settles it.
    void clientUuidOfARetry()
    {
        RefundPlan plan;
        const RefundPlan::Attempt attempt{u"o-1"_s, 5000, u"cash"_s, u"Брак"_s};
        const QString first = plan.clientUuidFor(attempt);
        // A UUID as text without braces: 32 hex digits and 4 hyphens.
        QCOMPARE(first.size(), 36);
        QVERIFY(plan.clientUuidFor(attempt) != first); // nothing kept yet
        plan.keepForRetry(attempt, first);
        QCOMPARE(plan.clientUuidFor(attempt), first);
        // Each of these differs from the kept attempt in one field: order, amount, method or
        // reason.
        for (const RefundPlan::Attempt &other :
             {RefundPlan::Attempt{u"o-2"_s, 5000, u"cash"_s, u"Брак"_s},
              RefundPlan::Attempt{u"o-1"_s, 4000, u"cash"_s, u"Брак"_s},
              RefundPlan::Attempt{u"o-1"_s, 5000, u"card_terminal"_s, u"Брак"_s},
              RefundPlan::Attempt{u"o-1"_s, 5000, u"cash"_s, QString()}})
            QVERIFY(plan.clientUuidFor(other) != first);
        // Asking for other attempts must not displace the one kept.
        QCOMPARE(plan.clientUuidFor(attempt), first);
        plan.settle();
        QVERIFY(plan.clientUuidFor(attempt) != first);
    }
};

VELK_TEST(RefundPlanTest)
#include "refund_plan_test.moc"
