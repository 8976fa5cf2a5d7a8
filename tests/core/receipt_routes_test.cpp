#include "await.h"
#include "test_main.h"

#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/uuid.h"
#include "fiscal_queue.h"
#include "request_outcome.h"
#include "standin.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::StandIn;

namespace {

// Gives compact JSON, in which strings keep their quotes: the text 5550001 becomes "5550001" with
// quotes, the number 77 stays bare. A comparison of this text therefore checks the type as well as
// the value.
QString jsonText(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// A missing key or a value that is not a string gives a null QString, so a comparison fails
// instead of throwing. The contains test must come first, since reading a missing key of a const
// object is not allowed.
QString textOf(const Json &object, const char *key)
{
    return object.contains(key) && object[key].is_string()
               ? QString::fromStdString(object[key].get<std::string>())
               : QString();
}

// The keys of an object, in order.
QString keysOf(const Json &object)
{
    // The order is that of the object itself: pastShiftRows expects id before createdAt, which
    // sorted keys would not give.
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys.append(QString::fromStdString(key));
    return keys.join(QLatin1Char(','));
}

// A sale of the demo location, paid when `paid`, in the given shift.
Json sale(const QString &shiftId, bool paid)
{
    // Two at 1200000 make the 2400000 used below as subtotal, total and payment. Change one and
    // the others have to follow.
    Json line = {{"productId", "p-tea"}, {"quantity", 2}, {"unitPrice", 1200000}};
    // A new clientUuid on each call makes repeated sales separate orders. An unpaid sale carries
    // an empty array of payments, written as Json::array() because plain braces would make a null.
    Json order = {
        {"clientUuid", newUuid()},
        {"locationId", "loc-center"},
        {"shiftId", shiftId},
        {"cashierId", "u-owner"},
        {"lines", Json::array({line})},
        {"subtotal", 2400000},
        {"discount", 0},
        {"total", 2400000},
        {"createdAt", "2026-03-04T07:15:00.000Z"},
        {"payments", paid ? Json::array({{{"method", "cash"}, {"amount", 2400000}}}) : Json::array()}};
    return velktest::await(OrderRequests().postOrder(order));
}

} // namespace

// What the service answers the receipts screen over loopback: a shift's
// paid receipts with what is left to refund, the shifts to choose from, one
// receipt's data for its copy, and refunds capped at the rest and made once
// per clientUuid.
class ReceiptRoutesTest : public QObject
{
    Q_OBJECT

    StandIn m_service;
    // Built before the service listens, so it is given the location only; the address and token
    // reach the requests through the shared identity that init() sets.
    ServiceClient m_api{u"loc-center"_s};

    // Only the id is kept, as that is what sales, row lists and the refund check need.
    QString openShift()
    {
        return textOf(velktest::await(ShiftRequests(m_api).openShift(100000, u"u-owner"_s)), "id");
    }

    // Asks the service anew on each call, so the row shows the state after a refund. An unknown
    // order gives a null Json, and reading its total as a number then throws, which fails the
    // test.
    Json pastRow(const QString &orderId)
    {
        for (const Json &row :
             velktest::await(ShiftRequests(m_api).shiftOrders(u"shift-past-1"_s, u"u-owner"_s)))
            if (textOf(row, "id") == orderId)
                return row;
        return Json();
    }

    // Looks at the stored orders, not at an answer. An order without refunds gives 0 and an
    // unknown one gives -1, so a wrong id cannot pass for an order that was not refunded.
    qsizetype refundsOf(const QString &orderId)
    {
        for (const auto &order : m_service.state()["orders"])
            if (textOf(order, "id") == orderId)
                return order.contains("refunds") ? qsizetype(order["refunds"].size()) : 0;
        return -1;
    }

private slots:
    // The service starts once for the whole class. If this fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(m_service.listen()); }

    // Qt Test calls this before each data row too, so refunds made by one row are gone for the
    // next and ord-past-1 has its full 5600000 again. The past shift is added after the reset,
    // which would otherwise wipe it.
    void init()
    {
        m_service.reset();
        m_service.addPastShift();
        velkHttp().identity().setBase(m_service.baseUrl());
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
    }

    // Runs after a failed test as well, so the loc-park token that history() sets does not stay in
    // the shared identity.
    void cleanup() { velkHttp().identity().setToken(std::nullopt); }

    // Yesterday's shift: its receipts in the order taken, each with the
    // rest to refund and its fiscal state (the four kinds, and none).
    void pastShiftRows()
    {
        const Json rows =
            velktest::await(ShiftRequests(m_api).shiftOrders(u"shift-past-1"_s, u"u-cashier"_s));
        // Number, total and fiscal state of a row become one text, such as "41 5600000 sent", with
        // a dash where the state is absent. One comparison then covers the values, the order and
        // the count of rows.
        QStringList shown;
        for (const Json &row : rows)
            shown.append(jsonText(row["number"]) + QLatin1Char(' ') + jsonText(row["total"]) +
                         QLatin1Char(' ') +
                         (row.contains("fiscalStatus") ? textOf(row, "fiscalStatus") : u"-"_s));
        QCOMPARE(shown, (QStringList{u"41 5600000 sent"_s, u"42 5800000 pending"_s, u"43 5400000 failed"_s,
                                     u"44 8500000 manual"_s, u"45 2800000 sent"_s, u"46 2700000 -"_s}));
        QCOMPARE(keysOf(rows[0]), u"id,number,createdAt,total,fiscalStatus"_s);
        // Taken once before the loop, so the rows are measured against the same moment.
        const QDateTime today = QDateTime::currentDateTimeUtc();
        QDateTime previous;
        for (const Json &row : rows) {
            const QDateTime at = QDateTime::fromString(textOf(row, "createdAt"), Qt::ISODateWithMs);
            QVERIFY2(at.isValid() && at < today && at > today.addDays(-3),
                     qPrintable(textOf(row, "createdAt")));
            // The first row has no predecessor, so previous is still invalid and passes. After
            // that the times must strictly rise; two equal times fail.
            QVERIFY(!previous.isValid() || previous < at);
            previous = at;
        }
    }

    // An open shift lists its paid orders only; a sale's fiscal state
    // follows its fiscal job until the job is done.
    void openShiftRowsFollowTheFiscalJob()
    {
        const QString shiftId = openShift();
        // The unpaid order is made first, so if it were listed it would be found at index 0, where
        // the paid one is expected.
        sale(shiftId, false);
        const Json paid = sale(shiftId, true);
        Json rows = velktest::await(ShiftRequests(m_api).shiftOrders(shiftId, u"u-owner"_s));
        QCOMPARE(rows.size(), size_t(1));
        QVERIFY(rows[0]["id"] == paid["id"]);
        QCOMPARE(textOf(rows[0], "fiscalStatus"), u"pending"_s);
        QCOMPARE(rows[0]["total"].get<qint64>(), qint64(2400000));

        // Works on the same service and plays the fiscal device: it fetches the waiting jobs and
        // reports how they went. One job is listed, because the unpaid sale made none.
        standin::FiscalQueue queue(m_service);
        const standin::Json listed = queue.listFor(u"loc-center"_s, u"dev-1"_s);
        QCOMPARE(listed.size(), size_t(1));
        const QString jobId = QString::fromStdString(listed[0]["id"].get<std::string>());
        QCOMPARE(
            queue
                .report(
                    u"loc-center"_s, jobId, u"dev-1"_s,
                    {{"ok", true}, {"receiptId", 77}, {"fiscalSign", "5550001"}, {"qrUrl", "https://q/77"}})
                .status,
            200);
        rows = velktest::await(ShiftRequests(m_api).shiftOrders(shiftId, u"u-owner"_s));
        QCOMPARE(textOf(rows[0], "fiscalStatus"), u"sent"_s);
        // The reported values come back under the receipt's own names: receiptId 77 as
        // fiscalReceiptNo and qrUrl as fiscalQrUrl. The terminal was not part of the report, so
        // the service adds it.
        const Json data = velktest::await(ShiftRequests(m_api).receiptData(textOf(paid, "id"), u"u-owner"_s));
        QCOMPARE(jsonText(data["fiscalSign"]), u"\"5550001\""_s);
        QCOMPARE(jsonText(data["fiscalQrUrl"]), u"\"https://q/77\""_s);
        QCOMPARE(jsonText(data["fiscalReceiptNo"]), u"77"_s);
        QCOMPARE(jsonText(data["fiscalTerminal"]), u"\"FM-DEMO-01\""_s);

        // A failed job shows as failed.
        const Json other = sale(shiftId, true);
        // Again a single job, although this is the second paid sale: the finished job has left the
        // queue.
        const standin::Json next = queue.listFor(u"loc-center"_s, u"dev-1"_s);
        QCOMPARE(next.size(), size_t(1));
        // The report says the job may not be retried, so one failure is enough to turn the state
        // to failed.
        queue.report(u"loc-center"_s, QString::fromStdString(next[0]["id"].get<std::string>()), u"dev-1"_s,
                     {{"ok", false}, {"retryable", false}});
        rows = velktest::await(ShiftRequests(m_api).shiftOrders(shiftId, u"u-owner"_s));
        QCOMPARE(rows.size(), size_t(2));
        QVERIFY(rows[1]["id"] == other["id"]);
        QCOMPARE(textOf(rows[1], "fiscalStatus"), u"failed"_s);
    }

    // The chooser's list: the open shift first, without `closedAt`, then
    // the closed ones, each with its count of paid receipts.
    void history()
    {
        // Two paid sales and one unpaid give an orderCount of 2 below. The open shift and two past
        // ones make the three entries.
        const QString shiftId = openShift();
        sale(shiftId, true);
        sale(shiftId, true);
        sale(shiftId, false);
        const Json shifts = velktest::await(ShiftRequests(m_api).shiftHistory(u"u-cashier"_s));
        QCOMPARE(shifts.size(), size_t(3));
        QCOMPARE(textOf(shifts[0], "id"), shiftId);
        QVERIFY(!shifts[0].contains("closedAt"));
        QCOMPARE(shifts[0]["orderCount"].get<qint64>(), qint64(2));
        QCOMPARE(textOf(shifts[1], "id"), u"shift-past-1"_s);
        // The times are parsed before they are compared, so an unreadable closedAt becomes an
        // invalid date-time and does not count as later.
        QVERIFY(QDateTime::fromString(textOf(shifts[1], "closedAt"), Qt::ISODateWithMs) >
                QDateTime::fromString(textOf(shifts[1], "openedAt"), Qt::ISODateWithMs));
        QCOMPARE(shifts[1]["orderCount"].get<qint64>(), qint64(6));
        // The evening shift three days back, the oldest.
        QCOMPARE(textOf(shifts[2], "id"), u"shift-past-0"_s);

        // Another location's device sees its own shifts only, and not for
        // someone who does not work there.
        velkHttp().identity().setToken(m_service.issueToken(u"loc-park"_s));
        const ServiceClient park(u"loc-park"_s);
        // The owner may ask at this location and gets an empty list, so having no shifts is a
        // success, unlike the 403 for the cashier below.
        QCOMPARE(velktest::await(ShiftRequests(park).shiftHistory(u"u-owner"_s)).size(), size_t(0));
        const RequestOutcome stranger = outcomeOf([&] {
            return QByteArray::fromStdString(
                velktest::await(ShiftRequests(park).shiftHistory(u"u-cashier"_s)).dump());
        });
        QCOMPARE(stranger.status, 403);
        // Nor the rows of a shift of another location.
        const RequestOutcome rows = outcomeOf([&] {
            return QByteArray::fromStdString(
                velktest::await(ShiftRequests(park).shiftOrders(u"shift-past-1"_s, u"u-owner"_s)).dump());
        });
        QCOMPARE(rows.status, 403);
    }

    // The receipt data of each kind of receipt, in the keys the copy reads.
    void receiptData_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON; empty: the key is absent

        // The key is a JSON pointer, such as /items/0/variantName, and the value is JSON text, so
        // an expected string needs its own quotes. The value is read as UTF-8 because it may hold
        // Cyrillic, which Latin-1 cannot.
        auto row = [](const char *name, const char *order, const char *key, const char *value) {
            QTest::newRow(name) << QString::fromLatin1(order) << QString::fromLatin1(key)
                                << QString::fromUtf8(value);
        };
        row("fiscal: sign", "ord-past-1", "/fiscalSign", R"("847219345561")");
        row("fiscal: QR", "ord-past-1", "/fiscalQrUrl",
            "\"https://ofd.example/check?t=FM-DEMO-01&r=1041&s=847219345561\"");
        row("fiscal: number", "ord-past-1", "/fiscalReceiptNo", "1041");
        row("fiscal: terminal", "ord-past-1", "/fiscalTerminal", R"("FM-DEMO-01")");
        row("header", "ord-past-1", "/orderNumber", "41");
        row("venue", "ord-past-1", "/locationName", R"("Велк Центр")");
        row("cashier", "ord-past-1", "/cashierName", R"("Тимур Юсупов")");
        row("layout of the location", "ord-past-1", "/settings",
            R"({"legalName":"ООО Велк Общепит","inn":"301234567","headerText":"ул. Навои, 12",)"
            R"("footerText":"Спасибо за визит!","showLogo":false,"showOrderNumber":true,"vatPercent":12})");
        row("item named in Russian", "ord-past-1", "/items/0",
            R"({"name":"Латте","quantity":2,"unitPrice":2800000})");
        row("not signed: no fiscal block", "ord-past-2", "/fiscalSign", "");
        row("not signed: no QR", "ord-past-2", "/fiscalQrUrl", "");
        row("variant", "ord-past-2", "/items/0/variantName", R"("Половина")");
        row("modifiers", "ord-past-2", "/items/1/modifiers", R"([{"name":"Острый"},{"name":"Яйцо"}])");
        row("weighed", "ord-past-3", "/items/0",
            R"({"name":"Сыр гауда","quantity":0.35,"unitPrice":12000000,"weightUnit":"kg"})");
        row("counted: no unit", "ord-past-3", "/items/1/weightUnit", "");
        row("subtotal", "ord-past-4", "/subtotal", "9500000");
        // 9500000 less 1000000 gives the total of 8500000. The rounding of 50000 in the next row
        // is already inside the discount, so taking it off again would be wrong.
        row("discount holds the rounding", "ord-past-4", "/discount", "1000000");
        row("rounding", "ord-past-4", "/rounding", "50000");
        row("total", "ord-past-4", "/total", "8500000");
        // The two payments, 5000000 and 3500000, add up to the total of 8500000. Only the card
        // payment has a label; the cash one has no such key at all.
        row("payments, one labelled", "ord-past-4", "/payments",
            R"([{"method":"cash","amount":5000000},{"method":"card_terminal","amount":3500000,"label":"Humo"}])");
        row("service charge apart", "ord-past-5", "/serviceCharge", "460000");
        row("total: the rest after a refund", "ord-past-5", "/total", "2800000");
        // Without a service charge the key is still there and holds 0, unlike the fiscal keys,
        // which are left out when there is nothing to show.
        row("no service charge", "ord-past-6", "/serviceCharge", "0");
    }

    void receiptData()
    {
        QFETCH(QString, orderId);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const Json data = velktest::await(ShiftRequests(m_api).receiptData(orderId, u"u-cashier"_s));
        const Json::json_pointer pointer(key.toStdString());
        if (value.isEmpty()) {
            QVERIFY2(!data.contains(pointer), qPrintable(jsonText(data)));
            return;
        }
        // Checked before the value is read, because a const Json throws on a pointer that leads
        // nowhere; this way the failure prints the whole answer.
        QVERIFY2(data.contains(pointer), qPrintable(jsonText(data)));
        // The expected text is parsed and written again, so its spacing does not matter. The order
        // of keys within an object still does.
        QCOMPARE(jsonText(data[pointer]), jsonText(Json::parse(value.toStdString())));
    }

    // No receipt of an unpaid order, none for someone of another location,
    // none of an order that does not exist.
    void receiptDataRefused()
    {
        const Json unpaid = sale(openShift(), false);
        auto status = [&](const QString &orderId, const QString &userId) {
            return outcomeOf([&] {
                       return QByteArray::fromStdString(
                           velktest::await(ShiftRequests(m_api).receiptData(orderId, userId)).dump());
                   })
                .status;
        };
        QCOMPARE(status(textOf(unpaid, "id"), u"u-owner"_s), 409);
        QCOMPARE(status(u"ord-nothing"_s, u"u-owner"_s), 404);
        // Moves the cashier to the other location in the service's own state. This has to come
        // after the other checks that rely on the staff list as it was, and the reset in init()
        // undoes it.
        m_service.state()["staff"][1]["locationIds"] = standin::Json::array({"loc-park"});
        QCOMPARE(status(u"ord-past-1"_s, u"u-cashier"_s), 403);
    }

    // Refunds of yesterday's receipts: the right, the cap at the rest, and a
    // repeat of the same clientUuid answered as the first without a second
    // refund.
    void refund_data()
    {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<qint64>("before"); // a refund made first; 0: none
        QTest::addColumn<bool>("sameUuid"); // the second one repeats the first's clientUuid
        QTest::addColumn<QString>("userId");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qsizetype>("refunds"); // the order's refunds in the end
        QTest::addColumn<qint64>("left");       // the row's total in the end

        QTest::newRow("a part") << u"ord-past-1"_s << qint64(0) << false << u"u-owner"_s << qint64(1000000)
                                << 200 << QString() << qsizetype(1) << qint64(4600000);
        QTest::newRow("all of it") << u"ord-past-1"_s << qint64(0) << false << u"u-owner"_s << qint64(5600000)
                                   << 200 << QString() << qsizetype(1) << qint64(0);
        // One unit above the 5600000 that is left. The refusal stores nothing, so the count stays
        // 0 and the rest is unchanged.
        QTest::newRow("above the total")
            << u"ord-past-1"_s << qint64(0) << false << u"u-owner"_s << qint64(5600001) << 409
            << u"refund_exceeds"_s << qsizetype(0) << qint64(5600000);
        // This order comes with one refund already made, so the cap is the 2800000 that is left
        // and the count is 1 even when the new refund is refused.
        QTest::newRow("above the rest of one refunded in part")
            << u"ord-past-5"_s << qint64(0) << false << u"u-owner"_s << qint64(2800001) << 409
            << u"refund_exceeds"_s << qsizetype(1) << qint64(2800000);
        QTest::newRow("the rest of one refunded in part")
            << u"ord-past-5"_s << qint64(0) << false << u"u-owner"_s << qint64(2800000) << 200 << QString()
            << qsizetype(2) << qint64(0);
        // The cashier can read this receipt, as receiptData does, but may not refund it.
        QTest::newRow("without the right")
            << u"ord-past-1"_s << qint64(0) << false << u"u-cashier"_s << qint64(1000000) << 403 << QString()
            << qsizetype(0) << qint64(5600000);
        // An amount of zero is refused as a bad request and not taken as a refund of nothing.
        QTest::newRow("nothing") << u"ord-past-1"_s << qint64(0) << false << u"u-owner"_s << qint64(0) << 400
                                 << QString() << qsizetype(0) << qint64(5600000);
        QTest::newRow("a repeat is the same refund")
            << u"ord-past-1"_s << qint64(1000000) << true << u"u-owner"_s << qint64(1000000) << 200
            << QString() << qsizetype(1) << qint64(4600000);
        // The rest is 0 by now, so the cap alone would refuse another 5600000. The answer is still
        // 200, which means a known clientUuid is recognised before the cap is applied.
        QTest::newRow("a repeat after the rest is gone")
            << u"ord-past-1"_s << qint64(5600000) << true << u"u-owner"_s << qint64(5600000) << 200
            << QString() << qsizetype(1) << qint64(0);
        QTest::newRow("a new refund after the rest is gone")
            << u"ord-past-1"_s << qint64(5600000) << false << u"u-owner"_s << qint64(100) << 409
            << u"refund_exceeds"_s << qsizetype(1) << qint64(0);
        // 1000000 and 4600000 together are exactly the 5600000 of the receipt, so the cap counts
        // earlier refunds and lets the last unit go.
        QTest::newRow("a second refund within the rest")
            << u"ord-past-1"_s << qint64(1000000) << false << u"u-owner"_s << qint64(4600000) << 200
            << QString() << qsizetype(2) << qint64(0);
    }

    void refund()
    {
        QFETCH(QString, orderId);
        QFETCH(qint64, before);
        QFETCH(bool, sameUuid);
        QFETCH(QString, userId);
        QFETCH(qint64, amount);
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(qsizetype, refunds);
        QFETCH(qint64, left);

        // Opened before any refund, as refunds are booked on the open shift and not on the past
        // shift of the order.
        const QString shiftId = openShift();
        const QString first = newUuid();
        Json firstAnswer;
        // The first refund is made by the owner and without a reason, whatever the row says, so a
        // row's user and status concern the second one only.
        if (before > 0)
            firstAnswer = velktest::await(
                ShiftRequests(m_api).refund(orderId, before, first, u"cash"_s, QString(), u"u-owner"_s));
        Json answer;
        // The answer leaves the lambda through the captured variable, which stays null if the
        // request fails. The empty bytes returned are not looked at.
        const RequestOutcome outcome = outcomeOf([&] {
            answer = velktest::await(ShiftRequests(m_api).refund(
                orderId, amount, sameUuid ? first : newUuid(), u"cash"_s, u"Брак"_s, userId));
            return QByteArray();
        });
        // A success is known by its kind, so it is turned into 200 to fit the status column.
        QCOMPARE(outcome.kind == u"ok"_s ? 200 : outcome.status, status);
        QCOMPARE(outcome.kind == u"ok"_s       ? QString()
                 : outcome.code == u"<none>"_s ? QString()
                                               : outcome.code,
                 code);
        // The repeat sends a reason while the first did not, and still has to get the very same
        // answer.
        if (sameUuid)
            QCOMPARE(jsonText(answer), jsonText(firstAnswer));
        // What is left is checked in three places that must agree: the stored refunds, the row in
        // the shift's list and the total of the receipt data.
        QCOMPARE(refundsOf(orderId), refunds);
        QCOMPARE(pastRow(orderId)["total"].get<qint64>(), left);
        QCOMPARE(
            velktest::await(ShiftRequests(m_api).receiptData(orderId, u"u-owner"_s))["total"].get<qint64>(),
            left);
        // A repeat is left out because it stores nothing: the last refund would be the first one,
        // which has no reason.
        if (status == 200 && !sameUuid) {
            QCOMPARE(answer["total"].get<qint64>(), left);
            const standin::Json stored = m_service.state()["orders"];
            for (const auto &order : stored) {
                if (textOf(order, "id") != orderId)
                    continue;
                // New refunds go to the end of the list, so the last is the one just made, also
                // for ord-past-5, which had one before.
                const standin::Json &made = order["refunds"].back();
                QCOMPARE(textOf(made, "shiftId"), shiftId); // today's drawer pays it back
                QCOMPARE(textOf(made, "reason"), u"Брак"_s);
            }
        }
        // Rows with a first refund use ord-past-1, which starts without any, so index 0 is the
        // refund made at the top of this test.
        if (before > 0) {
            // The first one sent no reason: the service keeps none.
            for (const auto &order : m_service.state()["orders"])
                if (textOf(order, "id") == orderId)
                    QVERIFY(order["refunds"][0]["reason"].is_null());
        }
    }
};

VELK_TEST(ReceiptRoutesTest)

#include "receipt_routes_test.moc"
