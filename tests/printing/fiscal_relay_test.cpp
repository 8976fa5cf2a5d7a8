#include "await.h"
#include "test_main.h"

#include "core/http/http.h"
#include "core/service/fiscal_job_requests.h"
#include "fiscal_bridge.h"
#include "fiscal_queue.h"
#include "platform/clock.h"
#include "printing/fiscal_relay_service.h"
#include "standin.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::printing;
using namespace Qt::Literals::StringLiterals;

using standin::FiscalBridge;
using standin::FiscalQueue;
using standin::StandIn;

// Lets an Answer be a column of test data, which QTest stores by its meta type.
Q_DECLARE_METATYPE(standin::FiscalBridge::Answer)

namespace {

// Parsed JSON compared with its key order, shown as text when it differs.
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

const QString kFiscalLocation = QStringLiteral("loc-center");

Json fiscalInput(Json lines, Json payments)
{
    return Json{{"fiscalModuleId", "FM-01"}, {"lines", std::move(lines)}, {"payments", std::move(payments)}};
}

// The total is that of the whole line with VAT inside, not the price of one unit. The numbers are
// Json so that a row can pass whole or fractional values alike.
Json fiscalLine(const char *name, Json quantity, Json total, Json vatPercent)
{
    return Json{{"name", name},
                {"ikpuCode", "10202001001000000"},
                {"quantity", std::move(quantity)},
                {"total", std::move(total)},
                {"vatPercent", std::move(vatPercent)}};
}

Json fiscalPayment(const char *method, Json amount)
{
    return Json{{"method", method}, {"amount", std::move(amount)}};
}

// The plainest valid job, one line paid in full in cash. Tests about something else start from it
// and spoil one field.
Json simpleFiscalInput()
{
    return fiscalInput(Json::array({fiscalLine("Латте", 1, 25000, 12)}),
                       Json::array({fiscalPayment("cash", 25000)}));
}

// One item as the bridge takes it, in the bridge's key order; every line
// here carries the same IKPU code.
Json bridgeItem(const char *name, Json amount, Json price, Json vatPercent, Json vat,
                const char *packageCode = nullptr)
{
    // Keys are added in the order the bridge gets them, because the tests compare dumped text.
    // That is why the optional packageCode goes in here, between mxik and amount, and not at the
    // end.
    Json item{{"name", name}, {"mxik", "10202001001000000"}};
    if (packageCode)
        item["packageCode"] = packageCode;
    item["amount"] = std::move(amount);
    item["price"] = std::move(price);
    item["vatPercent"] = std::move(vatPercent);
    item["vat"] = std::move(vat);
    return item;
}

// The bridge's request for the first job, fj-1: a sale, or with `refundOf`
// the refund of that receipt.
Json bridgeSent(Json cash, Json card, Json items, const char *refundOf = nullptr)
{
    // The fixed txid fits only the first job queued after a reset. With refundOf set,
    // refundReceiptId has to come right after it, again for the order of the text.
    Json request{{"type", refundOf ? "refund" : "sale"}, {"txid", "fj-1"}};
    if (refundOf)
        request["refundReceiptId"] = refundOf;
    request["received"] = Json{{"cash", std::move(cash)}, {"card", std::move(card)}};
    request["items"] = std::move(items);
    return request;
}

} // namespace

// Holds one relay per test, with the clock, service and bridge around it. The HTTP identity and
// the clock instance are global, so init() sets them and cleanup() takes them back.
class FiscalRelayTest : public QObject
{
    Q_OBJECT

private:
    StandIn m_service;
    FiscalBridge m_bridge;
    // Shared by the relay and the service. It is installed as a raw pointer, so it has to outlive
    // the relay and its own time as the global instance.
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<FiscalRelayService> m_relay;

    QString fetchPath() const
    {
        return QStringLiteral("/api/pos/") + kFiscalLocation + QStringLiteral("/fiscal-jobs");
    }
    QString reportPath(const QString &jobId) const { return fetchPath() + u'/' + jobId; }

    // Builds the relay with a 5000 ms polling interval but does not start it. The reference holds
    // until the next call or cleanup(), since m_relay owns the object.
    FiscalRelayService &relayTo(const QString &bridge)
    {
        m_relay = std::make_unique<FiscalRelayService>(kFiscalLocation, 5000, QUrl(bridge));
        return *m_relay;
    }

    // Starts the relay (its first tick runs at once) and waits for that tick.
    void startAndTick(FiscalRelayService &relay)
    {
        // The spy is in place before the start so that the signal of the first tick cannot be
        // missed.
        QSignalSpy finished(&relay, &FiscalRelayService::tickFinished);
        relay.start();
        QTRY_COMPARE(finished.count(), 1);
    }

    void nextTick(FiscalRelayService &relay)
    {
        QSignalSpy finished(&relay, &FiscalRelayService::tickFinished);
        // Exactly one polling interval, so one tick falls due and the wait below expects one
        // signal.
        m_clock->advance(5000);
        QTRY_COMPARE(finished.count(), 1);
    }

    // Bodies of the reports sent to the service, in the order it logged them. The order lets a
    // test match reports to jobs by index.
    QList<Json> reports() const
    {
        QList<Json> out;
        for (const auto &request : m_service.log()) {
            // The trailing slash limits the match to paths that name a job, as the fetch path
            // itself has none.
            if (request.method == "POST" && request.path.startsWith(fetchPath() + u'/'))
                out.append(request.json());
        }
        return out;
    }

    QString statusOf(const QString &jobId)
    {
        for (const auto &job : FiscalQueue(m_service).jobs(kFiscalLocation)) {
            if (job["id"] == jobId.toStdString())
                return QString::fromStdString(job["status"].get<std::string>());
        }
        return QStringLiteral("<none>");
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_clock = std::make_unique<TestClock>();
        // Installed before a test builds its relay, so the relay works on the test's time from the
        // beginning.
        Clock::setInstance(m_clock.get());
        m_service.reset();
        // The service measures by the same clock, so advancing it moves polling, timeouts and the
        // queue's own time together.
        m_service.setClock([clock = m_clock.get()] { return clock->monotonicMs(); });
        m_bridge.reset();
        // The bridge opens its port once and keeps it across the tests; later rounds find a port
        // and skip this.
        if (!m_bridge.port())
            QVERIFY(m_bridge.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(kFiscalLocation, QStringLiteral("dev-a")));
    }

    void cleanup()
    {
        // The order matters: the relay goes while its clock still exists, and the global pointer
        // is cleared before the clock is freed.
        m_relay.reset();
        m_bridge.reset();
        Clock::setInstance(nullptr);
        m_clock.reset();
        velkHttp().identity().setToken(std::nullopt);
    }

    // Each row pairs a queued job with the exact request the bridge should get. Quantity becomes
    // thousandths, so 2 is sent as 2000, and VAT is taken out of the total: 50000 × 12 / 112 =
    // 5357.1, sent as 5357. Sums are rounded one by one: in the last row cash 60.5 and card 40.5
    // become 61 and 41, while the line of 100.5 becomes 101. The rate itself goes out as 12.5,
    // though the VAT is reckoned with 13.
    void bridgeRequest_data()
    {
        QTest::addColumn<Json>("input");
        QTest::addColumn<Json>("expected");

        QTest::newRow("cash and every other method as card")
            << fiscalInput(Json::array({fiscalLine("Плов", 2, 50000, 12)}),
                           Json::array({fiscalPayment("cash", 30000), fiscalPayment("card_terminal", 15000),
                                        fiscalPayment("payme", 5000)}))
            << bridgeSent(30000, 20000, Json::array({bridgeItem("Плов", 2000, 50000, 12, 5357)}));

        // Here 0.35 becomes 350 thousandths and the VAT comes out even, 11200 × 12 / 112 = 1200.
        // The second line has a rate of 0 and so no VAT.
        Json packaged = fiscalLine("Сыр", 0.35, 11200, 12);
        packaged["packageCode"] = "1500123";
        QTest::newRow("thousandths, package code, VAT held in the price")
            << fiscalInput(Json::array({packaged, fiscalLine("Вода", 1, 3000, 0)}),
                           Json::array({fiscalPayment("click", 14200)}))
            << bridgeSent(0, 14200,
                          Json::array({bridgeItem("Сыр", 350, 11200, 12, 1200, "1500123"),
                                       bridgeItem("Вода", 1000, 3000, 0, 0)}));

        // The refund carries the same positive sums as a sale; type and refundReceiptId are what
        // set it apart. Its VAT is 25000 × 12 / 112 = 2678.6, rounded to 2679.
        Json refund = fiscalInput(Json::array({fiscalLine("Латте", 1, 25000, 12)}),
                                  Json::array({fiscalPayment("cash", 25000)}));
        refund["refundOf"] = "FM-01-000007";
        QTest::newRow("refund names the sale's receipt")
            << refund
            << bridgeSent(25000, 0, Json::array({bridgeItem("Латте", 1000, 25000, 12, 2679)}),
                          "FM-01-000007");

        // A key that is present but null must act like a missing one, so no refundReceiptId is
        // expected.
        Json nullRefund = simpleFiscalInput();
        nullRefund["refundOf"] = nullptr;
        QTest::newRow("null refundOf is a sale")
            << nullRefund << bridgeSent(25000, 0, Json::array({bridgeItem("Латте", 1000, 25000, 12, 2679)}));

        // 12.5 % is taken as 13 %: 101 × 13 / 113 = 11.6.
        QTest::newRow("fractions and the rate round half away from zero")
            << fiscalInput(Json::array({fiscalLine("Чай", 1.5, 100.5, 12.5)}),
                           Json::array({fiscalPayment("cash", 60.5), fiscalPayment("uzcard", 40.5)}))
            << bridgeSent(61, 41, Json::array({bridgeItem("Чай", 1500, 101, 12.5, 12)}));
    }

    // What reaches the bridge: the request in the bridge's key order, with no
    // header of the service's (no token, no version).
    void bridgeRequest()
    {
        QFETCH(Json, input);
        QFETCH(Json, expected);
        // With no version set, the check for a missing version header would prove nothing.
        setAppVersion(QStringLiteral("2.4.0+118"));
        FiscalQueue(m_service).enqueue(kFiscalLocation, input);

        startAndTick(relayTo(m_bridge.baseUrl()));
        // Taken back before the first check, because a failing QCOMPARE leaves the function at
        // once and the version would stay for later tests.
        setAppVersion(std::nullopt);

        QCOMPARE(m_bridge.received().size(), 1);
        const FiscalBridge::Received received = m_bridge.received().first();
        // The module is not part of the JSON body compared below, so it is checked on its own.
        QCOMPARE(received.moduleId, QStringLiteral("FM-01"));
        QCOMPARE(dumped(received.json), dumped(expected));
        QStringList headers;
        // Header names are case-insensitive in HTTP, hence the lower case before the search.
        for (const auto &[name, value] : received.headers)
            headers.append(QString::fromLatin1(name.toLower()));
        QVERIFY2(!headers.contains(u"authorization"_s) && !headers.contains(u"x-app-version"_s),
                 qPrintable(headers.join(u',')));
        for (const auto &[name, value] : received.headers) {
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0)
                QCOMPARE(value, QByteArray("application/json"));
        }
        // The service's requests carry the device's token.
        QVERIFY(m_service.logFor("GET", fetchPath()).first().header("Authorization").startsWith("Bearer "));
    }

    // Each row gives the bridge's answer, the report expected from it and the job's status
    // afterwards. A retryable report puts the job back to "queued", any other refusal makes it
    // "failed". A status of 500 and above is retryable whatever the code; below that, EP-4005 is
    // the retryable one among these rows. The error text is the code, a colon and the message.
    void reportedOutcome_data()
    {
        QTest::addColumn<FiscalBridge::Answer>("answer");
        QTest::addColumn<Json>("report");
        QTest::addColumn<QString>("jobStatus");

        QTest::newRow("EP-4005 is retryable")
            << FiscalBridge::Answer::refusal(400, u"EP-4005"_s, u"Смена ФМ не открыта"_s)
            << Json{{"ok", false}, {"retryable", true}, {"error", "EP-4005: Смена ФМ не открыта"}}
            << u"queued"_s;
        QTest::newRow("another refusal is not")
            << FiscalBridge::Answer::refusal(400, u"EP-4012"_s, u"Неверный МХИК"_s)
            << Json{{"ok", false}, {"retryable", false}, {"error", "EP-4012: Неверный МХИК"}} << u"failed"_s;
        QTest::newRow("a refusal under status 200 is not")
            << FiscalBridge::Answer::refusal(200, u"EP-4012"_s, u"Неверный МХИК"_s)
            << Json{{"ok", false}, {"retryable", false}, {"error", "EP-4012: Неверный МХИК"}} << u"failed"_s;
        // With no body there is no code or message to quote, so the report says "null" for the
        // code and names the HTTP status instead.
        QTest::newRow("502 without a body")
            << FiscalBridge::Answer::bare(502)
            << Json{{"ok", false}, {"retryable", true}, {"error", "null: HTTP 502"}} << u"queued"_s;
        QTest::newRow("500 and above with a code")
            << FiscalBridge::Answer::refusal(503, u"EP-5003"_s, u"ФМ занят"_s)
            << Json{{"ok", false}, {"retryable", true}, {"error", "EP-5003: ФМ занят"}} << u"queued"_s;
    }

    void reportedOutcome()
    {
        QFETCH(FiscalBridge::Answer, answer);
        QFETCH(Json, report);
        QFETCH(QString, jobStatus);
        const QString id = FiscalQueue(m_service).enqueue(kFiscalLocation, simpleFiscalInput());
        m_bridge.script(answer);

        startAndTick(relayTo(m_bridge.baseUrl()));

        // One report, even where the job is queued again: the same tick does not take it a second
        // time.
        QCOMPARE(m_service.count("POST", reportPath(id)), 1);
        QCOMPARE(dumped(reports().first()), dumped(report));
        QCOMPARE(statusOf(id), jobStatus);
        QVERIFY(m_bridge.printed().isEmpty());
    }

    // The fiscal sign and link reach the service, and the order of the job.
    void receiptReported()
    {
        const QString id =
            FiscalQueue(m_service).enqueue(kFiscalLocation, simpleFiscalInput(), Json{{"orderId", "ord-77"}});

        startAndTick(relayTo(m_bridge.baseUrl()));

        QCOMPARE(m_bridge.printed(), QStringList{id});
        const Json report = reports().value(0);
        QCOMPARE(dumped(report["ok"]), dumped(Json(true)));
        QCOMPARE(dumped(report["receiptId"]), dumped(Json("FM-01-000001")));
        QVERIFY(report["fiscalSign"].is_string() && !report["fiscalSign"].get<std::string>().empty());
        QCOMPARE(dumped(report["qrUrl"]),
                 dumped(Json(m_bridge.baseUrl().toStdString() + "/receipts/FM-01-000001")));
        // The four are ok, receiptId, fiscalSign and qrUrl, so a success carries no error or
        // retryable key.
        QCOMPARE(report.size(), size_t(4));
        QCOMPARE(statusOf(id), u"done"_s);
    }

    void noFiscalModule()
    {
        // Two ways of having no module, the key left out and the key empty, must give the same
        // report.
        Json input = simpleFiscalInput();
        input.erase("fiscalModuleId");
        const QString missing = FiscalQueue(m_service).enqueue(kFiscalLocation, input);
        input["fiscalModuleId"] = "";
        const QString empty = FiscalQueue(m_service).enqueue(kFiscalLocation, input);

        startAndTick(relayTo(m_bridge.baseUrl()));

        const Json expected{
            {"ok", false}, {"retryable", true}, {"error", "ФМ не настроен (fiscalModuleId пуст)"}};
        // Both reports come from a single tick, so the first job without a module does not hold up
        // the second.
        QCOMPARE(reports().size(), 2);
        QCOMPARE(dumped(reports()[0]), dumped(expected));
        QCOMPARE(dumped(reports()[1]), dumped(expected));
        QCOMPARE(statusOf(missing), u"queued"_s);
        QCOMPARE(statusOf(empty), u"queued"_s);
        // The relay settles this by itself: without a module nothing is sent to the bridge.
        QVERIFY(m_bridge.received().isEmpty());
    }

    // One request in flight: while the bridge hangs, timer ticks do nothing;
    // after 20 s on the clock the job is reported retryable.
    void hangingBridge()
    {
        const QString id = FiscalQueue(m_service).enqueue(kFiscalLocation, simpleFiscalInput());
        m_bridge.script(FiscalBridge::Answer::hang());
        FiscalRelayService &relay = relayTo(m_bridge.baseUrl());
        // Started directly, since startAndTick() would wait for a tick that cannot finish while
        // the bridge hangs.
        relay.start();
        // The clock must not move before the request has reached the bridge, or the timeout would
        // not be measured from zero.
        QTRY_COMPARE(m_bridge.hanging(), 1);

        // Three polling intervals pass, 15000 ms in all. The events are processed so that a second
        // fetch, if one were started, would get its chance to show.
        for (int i = 0; i < 3; ++i) {
            m_clock->advance(5000);
            QCoreApplication::processEvents();
            QVERIFY(relay.isBusy());
        }
        // Brings the time to 19999 ms, one short of the limit: still one fetch, one bridge request
        // and no report.
        m_clock->advance(4999);
        QCoreApplication::processEvents();
        QCOMPARE(m_service.count("GET", fetchPath()), 1);
        QCOMPARE(m_bridge.received().size(), 1);
        QCOMPARE(m_service.count("POST", reportPath(id)), 0);

        // The 20000th millisecond ends the wait for the bridge.
        m_clock->advance(1);
        QTRY_COMPARE(m_service.count("POST", reportPath(id)), 1);
        const Json report = reports().first();
        QCOMPARE(dumped(report["ok"]), dumped(Json(false)));
        QCOMPARE(dumped(report["retryable"]), dumped(Json(true)));
        QVERIFY2(report["error"].get<std::string>().starts_with("Bridge недоступен: "),
                 report.dump().c_str());
        // The relay stays busy for a while after the report is logged, as it has yet to take the
        // service's answer, so this is waited for.
        QTRY_VERIFY(!relay.isBusy());
    }

    void bridgeNotListening()
    {
        // Listening without a port number makes the system choose a free one. Closing the server
        // then leaves an address where a connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("http://127.0.0.1:") + QString::number(closed.serverPort());
        closed.close();
        const QString id = FiscalQueue(m_service).enqueue(kFiscalLocation, simpleFiscalInput());

        startAndTick(relayTo(address));

        const Json report = reports().value(0);
        QCOMPARE(dumped(report["retryable"]), dumped(Json(true)));
        QVERIFY2(report["error"].get<std::string>().starts_with("Bridge недоступен: "),
                 report.dump().c_str());
        // An unreachable bridge counts as a passing trouble, so the job is still there for a later
        // tick.
        QCOMPARE(statusOf(id), u"queued"_s);
    }

    // A success without its receipt is not reported; the job comes back to
    // the same device, and the bridge gets the same txid and prints nothing new.
    void successWithoutData()
    {
        const QString id = FiscalQueue(m_service).enqueue(kFiscalLocation, simpleFiscalInput());
        m_bridge.script(FiscalBridge::Answer::withoutData());
        FiscalRelayService &relay = relayTo(m_bridge.baseUrl());

        startAndTick(relay);
        QCOMPARE(reports().size(), 0);
        // The job was never reported, so the service still has it open and hands it out again on
        // this fetch.
        nextTick(relay);

        QCOMPARE(m_bridge.received().size(), 2);
        QCOMPARE(dumped(m_bridge.received()[1].json["txid"]), dumped(Json(id.toStdString())));
        // Two requests but one receipt: the repeated txid is what keeps the bridge from printing
        // again.
        QCOMPARE(m_bridge.printed(), QStringList{id});
        QCOMPARE(reports().size(), 0);
    }

    // A job that cannot be read fails for good with what was wrong, and the
    // jobs behind it are still printed in the same tick; one without a text
    // id is passed over.
    void unreadableJobs()
    {
        FiscalQueue queue(m_service);
        // The bad jobs stand between two good ones, so the test shows both that printing goes on
        // after them and that the order is kept.
        const QString first = queue.enqueue(kFiscalLocation, simpleFiscalInput());
        Json badLines = simpleFiscalInput();
        badLines["lines"] = "Латте";
        const QString linesNotList = queue.enqueue(kFiscalLocation, badLines);
        Json badQuantity = simpleFiscalInput();
        badQuantity["lines"][0]["quantity"] = "два";
        const QString quantityText = queue.enqueue(kFiscalLocation, badQuantity);
        Json badPayment = simpleFiscalInput();
        badPayment["payments"] = Json::array({42});
        const QString paymentNumber = queue.enqueue(kFiscalLocation, badPayment);
        const QString last = queue.enqueue(kFiscalLocation, simpleFiscalInput());
        // Written straight into the service's state, because enqueue() gives its jobs text ids and
        // this one needs a number.
        m_service.state()["fiscalJobs"].push_back({{"id", 9},
                                                   {"locationId", kFiscalLocation.toStdString()},
                                                   {"input", simpleFiscalInput()},
                                                   {"status", "queued"},
                                                   {"link", Json::object()}});
        // One warning is expected for each of the three bad jobs with a text id. QTest fails the
        // test if an announced message does not come.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^Fiscal relay: job fj-\\d+ cannot be read: "_s));

        startAndTick(relayTo(m_bridge.baseUrl()));

        QCOMPARE(m_bridge.printed(), (QStringList{first, last}));
        for (const QString &id : {linesNotList, quantityText, paymentNumber}) {
            QCOMPARE(m_service.count("POST", reportPath(id)), 1);
            QCOMPARE(statusOf(id), u"failed"_s);
        }
        const QList<Json> sent = reports();
        // Two receipts and three failures; the job with the numeric id gets no report. Reports
        // follow the queue, so indexes 1 to 3 are the bad jobs.
        QCOMPARE(sent.size(), 5);
        QCOMPARE(dumped(sent[1]["retryable"]), dumped(Json(false)));
        QVERIFY2(sent[1]["error"].get<std::string>().find("lines") != std::string::npos,
                 sent[1].dump().c_str());
        // The error names the place with an index from zero, here the first line, whose quantity
        // is a word.
        QVERIFY2(sent[2]["error"].get<std::string>().starts_with("lines[0]: "), sent[2].dump().c_str());
        QVERIFY2(sent[3]["error"].get<std::string>().starts_with("payments[0]: "), sent[3].dump().c_str());
        QCOMPARE(statusOf(first), u"done"_s);
        QCOMPARE(statusOf(last), u"done"_s);
    }

    // Stopped, the relay fetches nothing more.
    void stopEndsPolling()
    {
        FiscalRelayService &relay = relayTo(m_bridge.baseUrl());
        startAndTick(relay);
        nextTick(relay);
        QCOMPARE(m_service.count("GET", fetchPath()), 2);

        relay.stop();
        // Long enough for twelve polling intervals, so a timer left running would show up as
        // further fetches.
        m_clock->advance(60'000);
        QCoreApplication::processEvents();
        QCOMPARE(m_service.count("GET", fetchPath()), 2);
        QVERIFY(!relay.isRunning());
    }
};

VELK_TEST(FiscalRelayTest)

#include "fiscal_relay_test.moc"
