#include "await.h"
#include "started_location.h"
#include "test_main.h"

#include "core/menu/menu_source.h"
#include "core/service/shift_requests.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/list_caches.h"
#include "sync/offline_store.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"
#include "till/returns/refund_plan.h"
#include "till/returns/refund_sending.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

const QString kRefundLocation = u"loc-center"_s;
const QString kReceiptOrder = u"ord-past-1"_s; // №41, 56 000,00 paid in cash
const qint64 kReceiptTotal = 5600000;
const QString kPastReceipts = u"receipts.shift-past-1"_s;
const QString kRefundPath = u"/api/orders/ord-past-1/refund"_s;
const QString kRefundUser = u"u-owner"_s;

// What the service does with the till's first refund request.
enum class Answer { Accepted, Refused, ServerError, Down, AppliedLate };

using Told = RefundSending::Told;

QCoro::Task<bool> reloadReceipts()
{
    co_return co_await OfflineStore::instance().lists().refresh(kPastReceipts, [](ServiceClient api) {
        return ShiftRequests(api).shiftOrders(u"shift-past-1"_s, kRefundUser);
    });
}

// The receipts screen's send step for the past shift's receipt №41 shown
// in its list, and, as the screen does after a refund done, the list loaded
// again.
QCoro::Task<RefundSending::Sent> sendRefund(std::shared_ptr<RefundPlan> plan, RefundPlan::Attempt attempt,
                                            bool canQueue)
{
    const RefundSending::Refund refund{
        .attempt = attempt, .number = 41, .userId = kRefundUser, .canQueue = canQueue, .rows = kPastReceipts};
    const ServiceClient api(kRefundLocation);
    const RefundSending::Sent sent =
        co_await RefundSending::send(OfflineStore::instance(), api, plan, refund);
    if (sent.told == Told::Refunded)
        co_await reloadReceipts();
    co_return sent;
}

} // namespace

Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Told)

// A refund of a paid receipt against the stand-in over loopback, for every
// way the service can answer and with the location's offline work on and
// off: what the cashier is told, what waits in the outbox (under the
// request's own clientUuid), the receipt's row, and, once the service is
// back and the outbox has gone out or the cashier has tried again, the
// refunds the service holds: one at most, whatever came back when.
class RefundSendTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<QTemporaryDir> m_journal;
    std::unique_ptr<StartedLocation> m_location;
    TestClock m_clock;

    qint64 cachedTotal()
    {
        const auto rows = OfflineStore::instance().lists().cached(kPastReceipts);
        if (rows) {
            for (const Json &row : *rows)
                if (row.value("id", std::string()) == kReceiptOrder.toStdString())
                    return row.value("total", qint64(-1));
        }
        return -1;
    }

    // The receipt's refunds at the service made under the clientUuid; with
    // none given, all but the other till's.
    qsizetype refundsUnder(const QString &clientUuid)
    {
        qsizetype made = 0;
        for (const auto &order : m_service.state()["orders"]) {
            if (order.value("id", std::string()) != kReceiptOrder.toStdString() || !order.contains("refunds"))
                continue;
            for (const auto &refund : order["refunds"]) {
                const QString under = QString::fromStdString(refund.value("clientUuid", std::string()));
                made += (clientUuid.isEmpty() ? under != u"another-till"_s : under == clientUuid) ? 1 : 0;
            }
        }
        return made;
    }

    // The clientUuid of the refund entry the outbox holds or has delivered.
    std::optional<QString> queuedRefund()
    {
        const Outbox &outbox = OfflineStore::instance().outbox();
        for (const Json &entry : outbox.entries())
            if (entry.value("_kind", std::string()) == "refund")
                return QString::fromStdString(entry.value("clientUuid", std::string()));
        if (!outbox.delivered().isEmpty())
            return outbox.delivered().last();
        return std::nullopt;
    }

    QSet<QString> sentClientUuids()
    {
        QSet<QString> sent;
        for (const auto &request : m_service.logFor("POST", kRefundPath))
            sent.insert(QString::fromStdString(request.json().value("clientUuid", std::string())));
        sent.remove(u"another-till"_s);
        return sent;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_service.addPastShift();
        // Each case's outbox of its own: nothing queued in one reaches the next.
        m_journal = std::make_unique<QTemporaryDir>();
        OutboxJournal::setFolder(m_journal->path());
        m_location = std::make_unique<StartedLocation>(m_service, kRefundLocation);
    }

    void cleanup()
    {
        Clock::setInstance(nullptr);
        m_service.clearScripts();
        m_location.reset();
        m_journal.reset();
    }

    void refund_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("offlineOps");
        QTest::addColumn<Told>("told");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("queued");         // an outbox entry under the request's clientUuid
        QTest::addColumn<qint64>("rowTotal");     // the cached row once the cashier was told
        QTest::addColumn<qsizetype>("madeFirst"); // the service's refunds under it by then
        QTest::addColumn<qint64>("rowAfter");     // the row reloaded once all went out
        QTest::addColumn<qsizetype>("madeAfter");

        const qint64 whole = kReceiptTotal;
        const qint64 less = kReceiptTotal - 1000000;
        // Another till refunded 50 000 of it meanwhile: 6 000 are left.
        const qint64 rest = kReceiptTotal - 5000000;
        const QString over = u"Сумма возврата больше остатка по чеку"_s;
        for (const bool on : {true, false}) {
            const char *mode = on ? "offline work" : "online only";
            QTest::addRow("accepted, %s", mode) << Answer::Accepted << on << Told::Refunded << QString()
                                                << false << less << qsizetype(1) << less << qsizetype(1);
            QTest::addRow("above what is left, %s", mode)
                << Answer::Refused << on << Told::Refused << over << false << whole << qsizetype(0) << rest
                << qsizetype(0);
            // A status of 500 or more is no answer to the request: the
            // service did not refund.
            QTest::addRow("server error, %s", mode)
                << Answer::ServerError << on << (on ? Told::Queued : Told::NeedsConnection) << QString() << on
                << (on ? less : whole) << qsizetype(0) << less << qsizetype(1);
            QTest::addRow("no answer, %s", mode)
                << Answer::Down << on << (on ? Told::Queued : Told::NeedsConnection) << QString() << on
                << (on ? less : whole) << qsizetype(0) << less << qsizetype(1);
            QTest::addRow("applied, answered after the time-out, %s", mode)
                << Answer::AppliedLate << on << (on ? Told::Queued : Told::NeedsConnection) << QString() << on
                << (on ? less : whole) << qsizetype(1) << less << qsizetype(1);
        }
    }

    void refund()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, offlineOps);
        QFETCH(Told, told);
        QFETCH(QString, refusal);
        QFETCH(bool, queued);
        QFETCH(qint64, rowTotal);
        QFETCH(qsizetype, madeFirst);
        QFETCH(qint64, rowAfter);
        QFETCH(qsizetype, madeAfter);

        OfflineStore &store = OfflineStore::instance();
        m_service.state()["locations"][0]["capabilities"]["offlineOps"] = offlineOps;
        velktest::await(store.syncNow());
        QCOMPARE(MenuSource::capabilities().offlineOps, offlineOps);
        QVERIFY(velktest::await(reloadReceipts()));
        QCOMPARE(cachedTotal(), kReceiptTotal);

        switch (answer) {
        case Answer::Accepted:
            break;
        case Answer::Refused:
            velktest::await(
                ShiftRequests(ServiceClient(kRefundLocation))
                    .refund(kReceiptOrder, 5000000, u"another-till"_s, u"cash"_s, QString(), kRefundUser));
            break;
        case Answer::ServerError:
            m_service.script("POST", kRefundPath, {.status = 500, .times = 1});
            break;
        case Answer::Down:
            m_service.setDown(true);
            break;
        case Answer::AppliedLate:
            Clock::setInstance(&m_clock);
            m_service.script("POST", kRefundPath, {.hang = true, .times = 1, .applyFirst = true});
            break;
        }

        const auto plan = std::make_shared<RefundPlan>();
        const RefundPlan::Attempt attempt{kReceiptOrder, 1000000, u"cash"_s, u"Брак"_s};
        auto sending = sendRefund(plan, attempt, offlineOps);
        if (answer == Answer::AppliedLate) {
            QTRY_COMPARE(m_service.count("POST", kRefundPath), 1);
            m_clock.advance(6000);
        }
        const RefundSending::Sent sent = velktest::await(std::move(sending));
        QCOMPARE(sent.told, told);
        QCOMPARE(sent.refusal, refusal);
        // The refund's clientUuid: the one it was sent under, else (no
        // request got through) the outbox entry's or the one kept for a retry.
        const QSet<QString> first = sentClientUuids();
        QCOMPARE(first.size(), answer == Answer::Down ? 0 : 1);
        const std::optional<QString> entry = queuedRefund();
        QCOMPARE(entry.has_value(), queued);
        const QString clientUuid = !first.isEmpty() ? *first.begin()
                                   : entry          ? *entry
                                                    : plan->clientUuidFor(attempt);
        if (entry) {
            QCOMPARE(*entry, clientUuid);
            QVERIFY(plan->clientUuidFor(attempt) != clientUuid); // queued: a next one is a new refund
        }
        QCOMPARE(cachedTotal(), rowTotal);
        QCOMPARE(refundsUnder(clientUuid), madeFirst);

        // The service back: the outbox goes out, and a cashier told to try
        // again tries the same refund again.
        m_service.setDown(false);
        m_service.clearScripts();
        Clock::setInstance(nullptr);
        velktest::await(store.outbox().replay());
        QCOMPARE(store.outbox().entries().size(), 0);
        QVERIFY(store.outbox().rejected().isEmpty());
        if (told == Told::NeedsConnection) {
            const RefundSending::Sent again = velktest::await(sendRefund(plan, attempt, offlineOps));
            QCOMPARE(again.told, Told::Refunded);
        }
        QVERIFY(velktest::await(reloadReceipts()));
        QCOMPARE(cachedTotal(), rowAfter);
        QCOMPARE(refundsUnder(clientUuid), madeAfter);
        // Never two: the other till's aside, the service holds this refund
        // once at most, and every request of it, direct, queued or repeated,
        // carried the one clientUuid.
        QCOMPARE(refundsUnder({}), madeAfter);
        QCOMPARE(sentClientUuids(), QSet<QString>{clientUuid});
    }
};

VELK_TEST(RefundSendTest)

#include "refund_send_test.moc"
