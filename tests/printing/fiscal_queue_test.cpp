#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/fiscal_job_requests.h"
#include "fiscal_queue.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::FiscalQueue;
using standin::StandIn;

namespace {

// Sales at this location queue no jobs, as paidOrdersQueueJobs() shows at its end, so its queue
// holds just what a test puts there.
const QString kQueueLocation = QStringLiteral("loc-park");

// Keeps the order of the list, so comparing ids also checks that jobs are handed out in the order
// they were queued.
QStringList idsOf(const Json &jobs)
{
    QStringList ids;
    for (const auto &job : jobs)
        ids.append(QString::fromStdString(job["id"].get<std::string>()));
    return ids;
}

} // namespace

// The service side of the fiscal relay: every device of a location polls the
// same queue, and each job must reach exactly one of them at a time.
class FiscalQueueTest : public QObject
{
    Q_OBJECT

private:
    // One service listens for the whole class; init() resets its state between tests instead of
    // starting it again.
    StandIn m_service;
    qint64 m_now = 0;
    QHash<QString, QString> m_tokens; // device -> token

    // The job list as the device sees it, over HTTP with its own token.
    QStringList listAs(const QString &device)
    {
        velkHttp().identity().setToken(m_tokens.value(device));
        return idsOf(velktest::await(FiscalJobRequests(kQueueLocation).fiscalJobs()));
    }

    // The token is set anew because the previous call may have left another device's token in the
    // shared identity. The location stays kQueueLocation whichever job is named, which
    // reportOfAnotherLocationsJob() makes use of.
    void reportAs(const QString &device, const QString &jobId, Json result)
    {
        velkHttp().identity().setToken(m_tokens.value(device));
        velktest::await(FiscalJobRequests(kQueueLocation).reportFiscalJob(jobId, std::move(result)));
    }

    // Goes round HTTP, so no device token is needed and no lease is taken: the jobs are free until
    // the first listAs().
    QStringList queue(int count)
    {
        QStringList ids;
        for (int i = 0; i < count; ++i)
            ids.append(FiscalQueue(m_service).enqueue(kQueueLocation, Json{{"fiscalModuleId", "FM-02"}}));
        return ids;
    }

private Q_SLOTS:
    // If listening fails here, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_now = 0;
        // The lambda reads the field at each call, so changing m_now in a test takes effect at the
        // service's next look at the time.
        m_service.setClock([this] { return m_now; });
        velkHttp().identity().setBase(m_service.baseUrl());
        m_tokens.clear();
        for (const QString &device : {u"A"_qs, u"B"_qs, u"C"_qs})
            m_tokens.insert(device, m_service.issueToken(kQueueLocation, device));
    }

    // The identity is shared by the process, so a token left in it would go out with requests made
    // after this test.
    void cleanup() { velkHttp().identity().setToken(std::nullopt); }

    void leasedToOneDevice()
    {
        const QStringList ids = queue(7);

        // The limit is 5: of seven jobs A gets the first five, B the remaining two, and C finds
        // nothing free.
        QCOMPARE(listAs(u"A"_qs), ids.mid(0, FiscalQueue::kListLimit));
        QCOMPARE(listAs(u"B"_qs), ids.mid(5));
        QCOMPARE(listAs(u"C"_qs), QStringList());
        // A device asking again is handed what it holds.
        QCOMPARE(listAs(u"A"_qs), ids.mid(0, 5));
    }

    void reportEndsTheLease()
    {
        const QStringList ids = queue(3);
        QCOMPARE(listAs(u"A"_qs), ids);

        // The three outcomes of a report: a success finishes the job, a retryable failure puts it
        // back in the queue, and a final failure ends it for good.
        reportAs(u"A"_qs, ids[0],
                 Json{{"ok", true}, {"receiptId", "R1"}, {"fiscalSign", "S1"}, {"qrUrl", "U1"}});
        reportAs(u"A"_qs, ids[1], Json{{"ok", false}, {"retryable", true}, {"error", "EP-4005: x"}});
        reportAs(u"A"_qs, ids[2], Json{{"ok", false}, {"retryable", false}, {"error", "EP-4012: x"}});

        // The clock has not moved, so the job is free again because of A's report and not because
        // its lease ran out. B's listing leases it at once, which is why A and C then get nothing.
        QCOMPARE(listAs(u"B"_qs), QStringList{ids[1]});
        QCOMPARE(listAs(u"A"_qs), QStringList());
        QCOMPARE(listAs(u"C"_qs), QStringList());
    }

    // A device that stops answering loses its jobs once the lease runs out;
    // the next device gets them under the same ids, so the same txids.
    void expiredLeaseIsListedAgain()
    {
        const QStringList ids = queue(2);
        QCOMPARE(listAs(u"A"_qs), ids);

        // One millisecond before the end the lease still holds; at exactly kLeaseMs it is over.
        m_now += FiscalQueue::kLeaseMs - 1;
        QCOMPARE(listAs(u"B"_qs), QStringList());
        m_now += 1;
        QCOMPARE(listAs(u"B"_qs), ids);
        QCOMPARE(listAs(u"A"_qs), QStringList());

        // A's late failure leaves B's lease alone; its late success stands.
        reportAs(u"A"_qs, ids[0],
                 Json{{"ok", false}, {"retryable", true}, {"error", "Bridge недоступен: x"}});
        // Had A's failure put the job back in the queue, C would be handed it here.
        QCOMPARE(listAs(u"C"_qs), QStringList());
        reportAs(u"A"_qs, ids[1],
                 Json{{"ok", true}, {"receiptId", "R2"}, {"fiscalSign", "S2"}, {"qrUrl", "U2"}});
        // The job A completed late is gone from B's list although B held its lease, so a receipt
        // already made is not made a second time.
        QCOMPARE(listAs(u"B"_qs), QStringList{ids[0]});
    }

    // A paid order and its refund queue jobs at a location with a fiscal
    // module; the report's sign lands on the order, and the refund names the
    // sale's receipt.
    void paidOrdersQueueJobs()
    {
        // Replaces the token from init(), which belongs to kQueueLocation, with one for the
        // location under test.
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_qs, u"A"_qs));
        const ServiceClient center(u"loc-center"_qs);
        const Json order = velktest::await(center.send(
            u"POST"_qs, u"/api/orders"_qs,
            Json{
                {"clientUuid", "c-1"},
                {"locationId", "loc-center"},
                {"cashierId", "u-owner"},
                {"lines", Json::array({{{"productId", "p-latte"}, {"quantity", 2}, {"unitPrice", 2800000}}})},
                {"payments", Json::array({{{"method", "cash"}, {"amount", 5000000}},
                                          {{"method", "payme"}, {"amount", 600000}}})}}));
        const Json jobs = velktest::await(FiscalJobRequests(u"loc-center"_qs).fiscalJobs());
        QCOMPARE(jobs.size(), size_t(1));
        // The order sent neither the name, the tax code, the VAT rate nor the module; the service
        // adds them. The total is 2 x 2800000 = 5600000, and the two payments add up to the same.
        const Json expected{{"fiscalModuleId", "FM-DEMO-01"},
                            {"lines", Json::array({{{"name", "Латте"},
                                                    {"ikpuCode", "00000000000000000"},
                                                    {"quantity", 2},
                                                    {"total", 5600000},
                                                    {"vatPercent", 12}}})},
                            {"payments", Json::array({{{"method", "cash"}, {"amount", 5000000}},
                                                      {{"method", "payme"}, {"amount", 600000}}})}};
        QCOMPARE(QString::fromStdString(jobs[0]["input"].dump()), QString::fromStdString(expected.dump()));

        const QString jobId = QString::fromStdString(jobs[0]["id"].get<std::string>());
        velktest::await(FiscalJobRequests(u"loc-center"_qs)
                            .reportFiscalJob(jobId, Json{{"ok", true},
                                                         {"receiptId", "FM-DEMO-01-000001"},
                                                         {"fiscalSign", "123456789012"},
                                                         {"qrUrl", "http://127.0.0.1/r/1"}}));
        const QString orderId = QString::fromStdString(order["id"].get<std::string>());
        Json *stored = nullptr;
        // Taken by reference, so the pointer leads to the stored order and not to a copy that ends
        // with the loop. It holds as long as the array is not changed, so it is read before the
        // refund is posted.
        for (auto &candidate : m_service.state()["orders"]) {
            if (candidate["id"] == order["id"])
                stored = &candidate;
        }
        QVERIFY(stored);
        QCOMPARE(QString::fromStdString((*stored)["fiscalSign"].get<std::string>()), u"123456789012"_qs);

        velktest::await(center.send(u"POST"_qs, u"/api/orders/"_qs + orderId + u"/refund"_qs,
                                    Json{{"userId", "u-owner"}, {"amount", 600000}, {"method", "cash"}}));
        const Json refunds = velktest::await(FiscalJobRequests(u"loc-center"_qs).fiscalJobs());
        // The sale's job was reported as done, so the refund's is the only one left to hand out.
        QCOMPARE(refunds.size(), size_t(1));
        QCOMPARE(QString::fromStdString(refunds[0]["input"]["refundOf"].get<std::string>()),
                 u"FM-DEMO-01-000001"_qs);

        // The other location has no module: its sales queue nothing.
        velkHttp().identity().setToken(m_tokens.value(u"A"_qs));
        velktest::await(
            ServiceClient(kQueueLocation)
                .send(u"POST"_qs, u"/api/orders"_qs,
                      Json{{"clientUuid", "c-2"},
                           {"locationId", "loc-park"},
                           {"cashierId", "u-owner"},
                           {"lines", Json::array({{{"productId", "p-latte"}, {"unitPrice", 100}}})},
                           {"payments", Json::array({{{"method", "cash"}, {"amount", 100}}})}}));
        // Asks the queue itself: a listing would also be empty if a job existed but was leased.
        QCOMPARE(FiscalQueue(m_service).jobs(kQueueLocation).size(), size_t(0));
    }

    void reportOfAnotherLocationsJob()
    {
        const QString other = FiscalQueue(m_service).enqueue(u"loc-center"_qs, Json::object());
        reportAs(u"A"_qs, other, Json{{"ok", true}});
        // Shows that the report did reach the service under the wrong location, so the unchanged
        // status below is the service's decision and not a request that was never sent.
        QCOMPARE(m_service.logFor("POST", QStringLiteral("/api/pos/loc-park/fiscal-jobs/") + other).size(),
                 1);
        QCOMPARE(QString::fromStdString(
                     FiscalQueue(m_service).jobs(u"loc-center"_qs)[0]["status"].get<std::string>()),
                 u"queued"_qs);
    }
};

VELK_TEST(FiscalQueueTest)

#include "fiscal_queue_test.moc"
