#include "await.h"
#include "test_main.h"

#include "core/order_model.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"
#include "core/service/shift_requests.h"
#include "core/service/table_requests.h"
#include "core/uuid.h"
#include "pos_state.h"
#include "request_outcome.h"
#include "standin.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::core;

using standin::StandIn;

namespace {

// Gives JSON results one byte form, so that answers of different kinds fit the same `value`
// column. Keys keep the order in which they were put in, so expected text in answers_data() has to
// list them in that order too.
QByteArray dump(const Json &value)
{
    return json::dump(value);
}

// Brings a LoyaltyCustomer into the same byte form as the JSON answers. The name is not carried
// over, so a test that cares about it has to read the struct itself, as bookingsAndCustomers()
// does.
QByteArray customerJson(const LoyaltyCustomer &c)
{
    return dump(Json{{"id", c.id}, {"phone", c.phone}, {"bonusBalance", c.bonusBalance}});
}

// The outer braces are the argument list, the next pair is one object and the inner ones are its
// key and value pairs, so this is a list with a single payment. `pay` in wire_data() is the same
// list as text; change both together.
const Json kPayments = Json::array({{{"method", "cash"}, {"amount", 500}}});

// Ids that must be encoded: a space, a slash, a plus sign, an ampersand; a
// client reference keeps its colon.
const QString kUser = u"u+1"_s;

// Every request method by name, called on a location whose id needs encoding.
QByteArray invoke(const QString &name)
{
    // The space makes the location visible in both forms: "loc%201" in a target, "loc 1" in a
    // body. postOrder, postCashOp and helpContent below are called without this client; the first
    // carries its location in the body it is given, and the other two expect no location on the
    // wire.
    ServiceClient api(u"loc 1"_s);
    using velktest::await;
    // orders
    if (name == u"postOrder")
        return dump(await(
            OrderRequests().postOrder(Json{{"clientUuid", "c-1"}, {"locationId", "loc 1"}, {"total", 100}})));
    // The full and bare calls form a pair: the wire rows expect userId, cancelReason and
    // clientUuid when they are passed, and no such keys at all, not nulls, when they are left out.
    // The "client:5f0c" reference also shows that the colon goes into the path unencoded.
    if (name == u"setOrderStatus full")
        return dump(await(OrderRequests(api).setOrderStatus(u"client:5f0c"_s, u"cancelled"_s, kUser,
                                                            u"Гость ушёл"_s, u"op-1"_s)));
    if (name == u"setOrderStatus bare")
        return dump(await(OrderRequests(api).setOrderStatus(u"o-1"_s, u"ready"_s)));
    if (name == u"closeTab bare")
        return dump(await(OrderRequests(api).closeTab(u"t 1"_s, kPayments, kUser)));
    // expectClientUuids is set to an empty list on purpose. The wire row wants it sent as [],
    // which is a different statement from the bare call, where neither expect key appears in the
    // body.
    if (name == u"closeTab full")
        return dump(await(OrderRequests(api).closeTab(u"t 1"_s, kPayments, kUser,
                                                      {.clientUuid = u"op-2"_s,
                                                       .tip = 100,
                                                       .serviceCharge = 50,
                                                       .expectOrderIds = QStringList{u"o-1"_s},
                                                       .expectClientUuids = QStringList{}})));
    if (name == u"setItemsStatus")
        return dump(
            await(OrderRequests(api).setItemsStatus(u"o-1"_s, {u"i-1"_s, u"i-2"_s}, u"ready"_s, u"op-3"_s)));
    if (name == u"setItemsStatus bare")
        return dump(await(OrderRequests(api).setItemsStatus(u"o-1"_s, {u"i-1"_s}, u"in_progress"_s)));
    // The request gives no value back, so "done" stands for having returned without an exception.
    // The 0 passed before the 200 leaves no key behind: the wire row expects userId, payments and
    // "tip":200 only.
    if (name == u"payOrder") {
        await(OrderRequests(api).payOrder(u"o-1"_s, kPayments, 0, 200, kUser));
        return "done";
    }
    if (name == u"prepayOrder")
        return dump(await(OrderRequests(api).prepayOrder(u"o-1"_s, kPayments, kUser)));
    // Without a course the body still carries "course":null, while a missing clientUuid is left
    // out altogether. The three fireCourse variants pin down that difference between a null and an
    // absent key.
    if (name == u"fireCourse") {
        await(OrderRequests(api).fireCourse(u"o-1"_s, kUser));
        return "done";
    }
    if (name == u"fireCourse 2") {
        await(OrderRequests(api).fireCourse(u"o-1"_s, kUser, 2));
        return "done";
    }
    if (name == u"fireCourse 2 with client id") {
        await(OrderRequests(api).fireCourse(u"o-1"_s, kUser, 2, u"c-7"_s));
        return "done";
    }
    // The slash belongs to the item id. It has to go out as i%2F1, or the service would see one
    // more path segment and a different route.
    if (name == u"removeOrderItem") {
        await(OrderRequests(api).removeOrderItem(u"o-1"_s, u"i/1"_s, u"Ошибка"_s));
        return "done";
    }
    if (name == u"moveOrderItem")
        return dump(await(OrderRequests(api).moveOrderItem(u"o-1"_s, u"i-1"_s, u"t 2"_s, kUser)));
    if (name == u"moveOrderItem keyed")
        return dump(await(OrderRequests(api).moveOrderItem(u"o-1"_s, u"i/1"_s, u"t 2"_s, kUser, u"op-8"_s)));
    if (name == u"mergeOrder")
        return dump(await(OrderRequests(api).mergeOrder(u"client:5f0c"_s, u"o 2"_s, kUser, u"op-9"_s)));
    if (name == u"mergeOrder bare")
        return dump(await(OrderRequests(api).mergeOrder(u"o-1"_s, u"client:7a1b"_s, kUser)));
    // Goes to the same close-tab address as closeTab; the "guest":2 key in the body is what turns
    // it into the payment of one guest.
    if (name == u"payTableGuest")
        return dump(await(OrderRequests(api).payTableGuest(u"t 1"_s, 2, u"op-5"_s, kPayments, kUser)));
    if (name == u"fetchActiveOrders")
        return dump(await(OrderRequests(api).fetchActiveOrders()));
    if (name == u"fetchUnpaidChecks")
        return dump(await(OrderRequests(api).fetchUnpaidChecks()));
    if (name == u"fetchBanquets")
        return dump(await(OrderRequests(api).fetchBanquets()));
    if (name == u"fetchDeliveries")
        return dump(await(OrderRequests(api).fetchDeliveries()));
    if (name == u"setDeliveryStatus")
        return dump(await(OrderRequests(api).setDeliveryStatus(u"o-1"_s, u"on_the_way"_s, kUser, u"c-9"_s)));
    if (name == u"createHold")
        return await(OrderRequests(api).createHold(Json{{"kind", "table"}, {"name", "У окна"}})).toUtf8();
    if (name == u"fetchHolds")
        return dump(await(OrderRequests(api).fetchHolds()));
    // The body deliberately names the location "other". The wire row expects the client's own "loc
    // 1" in that key's place, and "kind":"banquet" added at the end.
    if (name == u"createBanquet")
        return await(OrderRequests(api).createBanquet(Json{{"guestName", "Алиевы"}, {"locationId", "other"}}))
            .toUtf8();
    // cash and shifts
    if (name == u"postCashOp") {
        await(ShiftRequests().postCashOp(u"s/1"_s,
                                         Json{{"clientUuid", "op-4"}, {"type", "in"}, {"amount", 1000}}));
        return "done";
    }
    if (name == u"openShift")
        return dump(await(ShiftRequests(api).openShift(50000, kUser)));
    if (name == u"closeShift")
        return dump(await(ShiftRequests(api).closeShift(u"s/1"_s, 70000, kUser, u"op-7"_s)));
    if (name == u"xReport")
        return dump(await(ShiftRequests(api).xReport(u"s/1"_s, kUser)));
    if (name == u"closeDay")
        return dump(await(ShiftRequests(api).closeDay(u"2026-03-04"_s, kUser)));
    if (name == u"acceptShift")
        return dump(await(ShiftRequests(api).acceptShift(u"s/1"_s, 69000, kUser)));
    // The answer is optional: no open shift is a normal result and not an error, and it is spelled
    // "none" here so that rows can expect it.
    if (name == u"fetchOpenShift") {
        const auto shift = await(ShiftRequests(api).fetchOpenShift());
        return shift ? dump(*shift) : "none";
    }
    if (name == u"shiftOrders")
        return dump(await(ShiftRequests(api).shiftOrders(u"s/1"_s, kUser)));
    if (name == u"shiftHistory")
        return dump(await(ShiftRequests(api).shiftHistory(kUser)));
    if (name == u"receiptData")
        return dump(await(ShiftRequests(api).receiptData(u"o-1"_s, kUser)));
    if (name == u"refund")
        return dump(await(ShiftRequests(api).refund(u"o-1"_s, 500, u"op-6"_s, u"cash"_s, u"Брак"_s, kUser)));
    // A null QString for the reason is sent as "reason":null. The key stays in the body, unlike
    // the name in "createCustomer unnamed", which disappears.
    if (name == u"refund without a reason")
        return dump(await(ShiftRequests(api).refund(u"o-1"_s, 500, u"op-6"_s, u"cash"_s, QString(), kUser)));
    if (name == u"createReturn")
        return dump(
            await(ShiftRequests(api).createReturn(Json{{"userId", "u+1"}, {"lines", Json::array()}})));
    if (name == u"setReceiptCashier user")
        return dump(await(ShiftRequests(api).setReceiptCashier(u"s/1"_s, u"u-2"_s, u"user"_s, kUser)));
    // With no cashier given the body still has "cashierId":null beside the mode, so the key is
    // present in both setReceiptCashier variants.
    if (name == u"setReceiptCashier current")
        return dump(await(ShiftRequests(api).setReceiptCashier(u"s/1"_s, std::nullopt, u"current"_s, kUser)));
    if (name == u"receiptCashierCandidates")
        return dump(await(ShiftRequests(api).receiptCashierCandidates(u"s/1"_s, kUser)));
    // staff time
    if (name == u"clockIn")
        return dump(await(ShiftRequests(api).clockIn(kUser)));
    if (name == u"clockOut")
        return dump(await(ShiftRequests(api).clockOut(kUser)));
    if (name == u"fetchAttendance")
        return dump(await(ShiftRequests(api).fetchAttendance(kUser, u"2026-03-04"_s)));
    if (name == u"personalSummary")
        return dump(await(ShiftRequests(api).personalSummary(kUser)));
    // tables and floor
    if (name == u"tableTab")
        return dump(await(TableRequests(api).tableTab(u"t 1"_s)));
    if (name == u"tablesSummaryRaw")
        return dump(await(TableRequests(api).tablesSummaryRaw()));
    if (name == u"saveFloor")
        return dump(await(
            TableRequests(api).saveFloor({u"t-9"_s}, Json::array(), Json::array({{{"id", "t 1"}}}), kUser)));
    // customers and bookings
    if (name == u"findCustomer") {
        // The number holds a plus sign and spaces, the characters on which form encoding and plain
        // percent encoding differ. The target has to carry %2B998+90+123.
        const auto customer = await(TableRequests(api).findCustomer(u"org 1"_s, u"+998 90 123"_s));
        return customer ? customerJson(*customer) : "none";
    }
    if (name == u"createCustomer")
        return customerJson(
            await(TableRequests(api).createCustomer(u"Мадина"_s, u"org 1"_s, u"+998901234567"_s)));
    if (name == u"createCustomer unnamed")
        return customerJson(
            await(TableRequests(api).createCustomer(QString(), u"org 1"_s, u"+998901234567"_s)));
    if (name == u"fetchCustomers")
        return dump(await(TableRequests(api).fetchCustomers(kUser)));
    if (name == u"fetchReservations")
        return dump(await(TableRequests(api).fetchReservations()));
    // The body asks for a banquet, but this request books a table: the wire row expects
    // "kind":"table" in the same position, with the location added last.
    if (name == u"createReservation")
        return dump(await(TableRequests(api).createReservation(
            Json{{"tableId", "t-1"}, {"kind", "banquet"}, {"guests", 4}})));
    if (name == u"setReservationStatus")
        return dump(await(TableRequests(api).setReservationStatus(u"r 1"_s, u"seated"_s)));
    if (name == u"fetchWaitlist")
        return dump(await(TableRequests(api).fetchWaitlist()));
    if (name == u"addToWaitlist")
        return dump(await(TableRequests(api).addToWaitlist(u"Азиз"_s, u"+998 90"_s, 3, std::nullopt)));
    if (name == u"setWaitlistStatus")
        return dump(await(TableRequests(api).setWaitlistStatus(u"w-1"_s, u"seated"_s)));
    if (name == u"fetchWaiterDebts")
        return dump(await(TableRequests(api).fetchWaiterDebts(kUser)));
    if (name == u"settleWaiterDebt")
        return dump(await(TableRequests(api).settleWaiterDebt(u"d-1"_s, kUser)));
    // stop list
    if (name == u"addToStopList")
        return dump(await(TableRequests(api).addToStopList(u"p&1"_s, kUser)));
    if (name == u"removeFromStopList") {
        await(TableRequests(api).removeFromStopList(u"p&1"_s, kUser));
        return "done";
    }
    // messages
    if (name == u"fetchMessages")
        return dump(await(TableRequests(api).fetchMessages()));
    if (name == u"fetchMessages for a user")
        return dump(await(TableRequests(api).fetchMessages(kUser)));
    if (name == u"markMessagesRead")
        return dump(await(TableRequests(api).markMessagesRead({u"m-1"_s}, kUser)));
    // pickup board
    if (name == u"boardSettings")
        return dump(await(TableRequests(api).boardSettings(std::nullopt, kUser)));
    if (name == u"boardSettings by id")
        return dump(await(TableRequests(api).boardSettings(u"b 1"_s, kUser)));
    if (name == u"saveBoardSettings bare")
        return dump(await(TableRequests(api).saveBoardSettings(std::nullopt, kUser)));
    // The flag is passed before the settings, yet the wire row has "settings" before "rotate".
    // Since wire() compares the order of keys too, swapping them in the request would fail the
    // row.
    if (name == u"saveBoardSettings full")
        return dump(
            await(TableRequests(api).saveBoardSettings(u"b-1"_s, kUser, true, Json{{"theme", "light"}})));
    // kitchen stations
    if (name == u"saveKitchenStation new")
        return dump(await(TableRequests(api).saveKitchenStation(std::nullopt, u"Бар"_s, u"10.0.0.5"_s, 9100,
                                                                std::nullopt, std::nullopt, std::nullopt,
                                                                std::nullopt, std::nullopt, false, kUser)));
    // Together with the new station above this shows how each absent value is sent. A missing id
    // drops its key, a missing Windows printer name becomes an empty text, and missing duplicate
    // or backup printers become nulls.
    if (name == u"saveKitchenStation existing")
        return dump(await(TableRequests(api).saveKitchenStation(u"ks-1"_s, u"Кухня"_s, u"10.0.0.6"_s, 9101,
                                                                u"EPSON"_s, u"10.0.0.7"_s, 9102,
                                                                u"10.0.0.8"_s, 9103, true, kUser)));
    if (name == u"deleteKitchenStation") {
        await(TableRequests(api).deleteKitchenStation(u"ks 1"_s, kUser));
        return "done";
    }
    if (name == u"reorderKitchenStations")
        return dump(await(TableRequests(api).reorderKitchenStations({u"ks-2"_s, u"ks-1"_s}, kUser)));
    // receipt settings
    if (name == u"receiptSettings")
        return dump(await(TableRequests(api).receiptSettings(kUser)));
    if (name == u"saveReceiptSettings")
        return dump(await(TableRequests(api).saveReceiptSettings(
            Json{{"footer", "Спасибо"}, {"userId", "other"}, {"header", "Велк"}}, kUser)));
    // help and assistant
    if (name == u"helpContent")
        return dump(await(TableRequests().helpContent(u"uz"_s)));
    if (name == u"aiAsk")
        return await(TableRequests(api).aiAsk(Json::array({{{"role", "user"}, {"content", "Привет"}}}),
                                              u"ru"_s, 7, std::nullopt, kUser))
            .toUtf8();
    // The history is passed in both aiAsk variants but sent only in this one. Without a question
    // the wire row expects just userId, periodDays and locale, so the history goes along only with
    // a question.
    if (name == u"aiAsk question")
        return await(TableRequests(api).aiAsk(Json::array({{{"role", "user"}, {"content", "Привет"}}}),
                                              u"en"_s, 30, u"Что продаётся лучше?"_s, kUser))
            .toUtf8();
    // uploads
    if (name == u"uploadFloorImage") {
        // The content is not an image, which does not matter for scripted replies: width and
        // height are whatever the reply says. uploadForm() sends a PNG header instead.
        const FloorImage image = await(TableRequests(api).uploadFloorImage("bytes", u"plan.png"_s, kUser));
        return dump(Json{{"image", image.image}, {"width", image.width}, {"height", image.height}});
    }
    if (name == u"uploadBoardSound")
        return await(TableRequests(api).uploadBoardSound("bytes", u"ding.wav"_s, kUser)).toUtf8();
    if (name == u"uploadReceiptLogo")
        return await(TableRequests(api).uploadReceiptLogo("bytes", u"logo.png"_s, kUser)).toUtf8();
    // Reached when a row uses a name that has no branch above. qFatal ends the whole test program
    // instead of failing one row, and because it does not return, the function needs no value
    // here.
    qFatal("unknown request %s", qPrintable(name));
}

QString decodedPath(const QByteArray &target)
{
    return QUrl::fromEncoded("http://h" + target).path(QUrl::FullyDecoded);
}

// A minimal PNG: signature and IHDR with the given size.
QByteArray pngHeader(quint32 width, quint32 height)
{
    // The literal contains zero bytes, so its length is given outright; a constructor that looks
    // for the terminator would stop at the first zero. The count is 8 bytes of signature, 4 of
    // chunk length and 4 of chunk type, 16 in all.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first, whatever the machine's own order. A width of
    // 640 is 0x280 and goes in as 00 00 02 80; a height of 480 is 0x1E0 and goes in as 00 00 01
    // E0.
    for (quint32 v : {width, height}) {
        png.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    }
    // Five more bytes complete the 13 that the chunk length announces: 4 for the width, 4 for the
    // height and these 5. No checksum and no pixel data follow, so this serves a reader of the
    // dimensions but not an image decoder.
    return png + QByteArray("\x08\x06\0\0\0", 5);
}

} // namespace

class TillRequestsTest : public QObject
{
    Q_OBJECT

private:
    // Listens from initTestCase() on and is kept for the whole class. init() resets it instead of
    // opening a new one, which is why a test must not count on anything an earlier one stored.
    StandIn m_service;

    void script(const QByteArray &method, const QByteArray &target, int status, const QByteArray &body)
    {
        m_service.script(method, decodedPath(target), {.status = status, .body = body});
    }

private slots:
    // If the service cannot listen, this check fails, and Qt Test then runs none of the test
    // functions instead of letting each one fail on its own.
    void initTestCase() { QVERIFY(m_service.listen()); }

    // Qt Test calls this before each test function and also before each data row. That is what
    // lets wire() and answers() demand exactly one request in the log. The token is issued after
    // the reset and is bound to loc-center, the location the scenario tests work on; the rows for
    // "loc 1" get scripted replies.
    void init()
    {
        m_service.reset();
        velkHttp().identity().setBase(m_service.baseUrl());
        setAppVersion(u"2.4.0+118"_s);
        velkHttp().identity().setToken(m_service.issueToken(u"loc-center"_s));
    }

    // The identity belongs to the shared HTTP client and outlives the test, so the token is taken
    // out again and the next user of the client does not send it.
    void cleanup() { velkHttp().identity().setToken(std::nullopt); }

    // What each method puts on the wire: method, raw target (every id
    // encoded), and the body with its keys in order.
    void wire_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body"); // empty: no body at all
        QTest::addColumn<QByteArray>("reply");

        // One reply that satisfies the different readers: id for createHold and createBanquet,
        // phone and bonusBalance for the customer requests, text for aiAsk. A new request whose
        // reader needs another field has to have it added here or bring its own reply.
        const QByteArray object = R"({"id":"x-1","phone":"+1","bonusBalance":0,"text":"ok"})";
        const QByteArray array = "[]";
        const QByteArray none;
        // The text form of kPayments, spliced into the expected bodies. The pieces around it open
        // and close the object, so a body such as the one for prepayOrder is only valid JSON once
        // all three parts are joined.
        const QByteArray pay = R"([{"method":"cash","amount":500}])";
        // The name is used twice, as the row's label and as the call that invoke() looks up. It
        // has to match a branch there letter for letter, or the run ends in qFatal.
        auto row = [](const char *name, const char *method, const char *target, const QByteArray &body,
                      const QByteArray &reply) {
            QTest::newRow(name) << QString::fromUtf8(name) << QByteArray(method) << QByteArray(target) << body
                                << reply;
        };
        // orders
        row("postOrder", "POST", "/api/orders", R"({"clientUuid":"c-1","locationId":"loc 1","total":100})",
            object);
        row("setOrderStatus full", "POST", "/api/orders/client:5f0c/status",
            R"({"status":"cancelled","userId":"u+1","cancelReason":"Гость ушёл","clientUuid":"op-1"})",
            object);
        row("setOrderStatus bare", "POST", "/api/orders/o-1/status", R"({"status":"ready"})", object);
        row("closeTab bare", "POST", "/api/tables/t%201/close-tab",
            R"({"userId":"u+1","payments":)" + pay + "}", object);
        // clientUuid comes first here, but last in bodies such as the ones for setItemsStatus and
        // mergeOrder. The position is part of the check, so a row has to follow the order its own
        // request builds.
        row("closeTab full", "POST", "/api/tables/t%201/close-tab",
            R"({"clientUuid":"op-2","userId":"u+1","payments":)" + pay +
                R"(,"tip":100,"serviceCharge":50,"expectOrderIds":["o-1"],"expectClientUuids":[]})",
            object);
        row("setItemsStatus", "POST", "/api/orders/o-1/items/status",
            R"({"itemIds":["i-1","i-2"],"status":"ready","clientUuid":"op-3"})", object);
        row("setItemsStatus bare", "POST", "/api/orders/o-1/items/status",
            R"({"itemIds":["i-1"],"status":"in_progress"})", object);
        // The empty reply is deliberate: this request succeeds on the status alone, so a body is
        // not needed for the outcome to be "ok".
        row("payOrder", "POST", "/api/orders/o-1/pay",
            R"({"userId":"u+1","payments":)" + pay + R"(,"tip":200})", none);
        row("prepayOrder", "POST", "/api/orders/o-1/prepay", R"({"userId":"u+1","payments":)" + pay + "}",
            object);
        row("fireCourse", "POST", "/api/orders/o-1/fire-course", R"({"userId":"u+1","course":null})", none);
        row("fireCourse 2", "POST", "/api/orders/o-1/fire-course", R"({"userId":"u+1","course":2})", none);
        row("fireCourse 2 with client id", "POST", "/api/orders/o-1/fire-course",
            R"({"userId":"u+1","course":2,"clientUuid":"c-7"})", none);
        row("removeOrderItem", "DELETE", "/api/orders/o-1/items/i%2F1", R"({"reason":"Ошибка"})", none);
        row("moveOrderItem", "POST", "/api/orders/o-1/items/i-1/move",
            R"({"userId":"u+1","targetTableId":"t 2"})", object);
        row("moveOrderItem keyed", "POST", "/api/orders/o-1/items/i%2F1/move",
            R"({"userId":"u+1","targetTableId":"t 2","clientUuid":"op-8"})", object);
        row("mergeOrder", "POST", "/api/orders/client:5f0c/merge",
            R"({"userId":"u+1","sourceOrderId":"o 2","clientUuid":"op-9"})", object);
        row("mergeOrder bare", "POST", "/api/orders/o-1/merge",
            R"({"userId":"u+1","sourceOrderId":"client:7a1b"})", object);
        row("payTableGuest", "POST", "/api/tables/t%201/close-tab",
            R"({"clientUuid":"op-5","userId":"u+1","guest":2,"payments":)" + pay + "}", object);
        row("fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", none, array);
        row("fetchUnpaidChecks", "GET", "/api/orders/unpaid?locationId=loc%201", none, array);
        // Targets are compared as raw bytes, so the order of the query parameters counts too.
        // Sending kind before locationId would mean the same to a service but would fail this row.
        row("fetchBanquets", "GET", "/api/reservations?locationId=loc%201&kind=banquet", none, array);
        row("fetchDeliveries", "GET", "/api/orders/deliveries?locationId=loc%201", none, array);
        row("setDeliveryStatus", "PATCH", "/api/orders/o-1/delivery",
            R"({"userId":"u+1","status":"on_the_way","courierId":"c-9"})", object);
        // the caller's kind is replaced in its place, the location added last
        row("createHold", "POST", "/api/reservations",
            R"({"kind":"hold","name":"У окна","locationId":"loc 1"})", object);
        row("fetchHolds", "GET", "/api/reservations?locationId=loc%201&kind=hold", none, array);
        row("createBanquet", "POST", "/api/reservations",
            R"({"guestName":"Алиевы","locationId":"loc 1","kind":"banquet"})", object);
        // cash and shifts
        row("postCashOp", "POST", "/api/shifts/s%2F1/cash",
            R"({"clientUuid":"op-4","type":"in","amount":1000})", none);
        row("openShift", "POST", "/api/shifts",
            R"({"locationId":"loc 1","openedById":"u+1","openingCash":50000})", object);
        row("closeShift", "PATCH", "/api/shifts",
            R"({"clientUuid":"op-7","shiftId":"s/1","closedById":"u+1","countedCash":70000})", object);
        row("xReport", "GET", "/api/shifts/s%2F1/xreport?userId=u%2B1", none, object);
        // closeDay and acceptShift share one address and are told apart by "action". The location
        // is a path segment here, loc%201, whereas openShift and clockIn put it in the body as
        // plain text.
        row("closeDay", "POST", "/api/pos/loc%201/shift-acceptance",
            R"({"userId":"u+1","action":"close_day","businessDate":"2026-03-04"})", object);
        row("acceptShift", "POST", "/api/pos/loc%201/shift-acceptance",
            R"({"userId":"u+1","action":"accept","shiftId":"s/1","recountedCash":69000})", object);
        row("fetchOpenShift", "GET", "/api/shifts?locationId=loc%201", none, object);
        row("shiftOrders", "GET", "/api/shifts/s%2F1/orders?userId=u%2B1", none, array);
        row("shiftHistory", "GET", "/api/shifts/history?locationId=loc%201&userId=u%2B1", none, array);
        row("receiptData", "GET", "/api/orders/o-1/receipt-data?userId=u%2B1", none, object);
        row("refund", "POST", "/api/orders/o-1/refund",
            R"({"clientUuid":"op-6","userId":"u+1","amount":500,"method":"cash","reason":"Брак"})", object);
        row("refund without a reason", "POST", "/api/orders/o-1/refund",
            R"({"clientUuid":"op-6","userId":"u+1","amount":500,"method":"cash","reason":null})", object);
        row("createReturn", "POST", "/api/pos/loc%201/returns", R"({"userId":"u+1","lines":[]})", object);
        row("setReceiptCashier user", "PATCH", "/api/shifts/s%2F1/receipt-cashier",
            R"({"userId":"u+1","mode":"user","cashierId":"u-2"})", object);
        row("setReceiptCashier current", "PATCH", "/api/shifts/s%2F1/receipt-cashier",
            R"({"userId":"u+1","mode":"current","cashierId":null})", object);
        row("receiptCashierCandidates", "GET", "/api/shifts/s%2F1/receipt-cashier?userId=u%2B1", none,
            object);
        // staff time
        row("clockIn", "POST", "/api/staff/clock-in", R"({"userId":"u+1","locationId":"loc 1"})", object);
        row("clockOut", "POST", "/api/staff/clock-out", R"({"userId":"u+1"})", object);
        // The person who asks comes last and under the name actorUserId, where the other reads by
        // a user call the parameter userId.
        row("fetchAttendance", "GET",
            "/api/staff/attendance?locationId=loc%201&day=2026-03-04&actorUserId=u%2B1", none, array);
        row("personalSummary", "GET", "/api/staff/summary?userId=u%2B1&locationId=loc%201&period=today", none,
            object);
        // tables and floor
        row("tableTab", "GET", "/api/tables/t%201/tab", none, object);
        row("tablesSummaryRaw", "GET", "/api/tables/summary?locationId=loc%201", none, object);
        row("saveFloor", "PUT", "/api/pos/loc%201/floor",
            R"({"userId":"u+1","tables":[{"id":"t 1"}],"deletedTableIds":["t-9"],"objects":[]})", object);
        // customers and bookings: the phone as a form value, "+" as %2B and a space as "+"
        row("findCustomer", "GET", "/api/customers?phone=%2B998+90+123&organizationId=org%201", none, object);
        row("createCustomer", "POST", "/api/customers",
            R"({"organizationId":"org 1","phone":"+998901234567","name":"Мадина"})", object);
        row("createCustomer unnamed", "POST", "/api/customers",
            R"({"organizationId":"org 1","phone":"+998901234567"})", object);
        // The empty search still appears as "query=". Dropping an empty parameter would change the
        // target and fail the row.
        row("fetchCustomers", "GET", "/api/pos/loc%201/customers?userId=u%2B1&query=", none, object);
        row("fetchReservations", "GET", "/api/reservations?locationId=loc%201", none, array);
        row("createReservation", "POST", "/api/reservations",
            R"({"tableId":"t-1","kind":"table","guests":4,"locationId":"loc 1"})", object);
        row("setReservationStatus", "PATCH", "/api/reservations/r%201", R"({"status":"seated"})", object);
        row("fetchWaitlist", "GET", "/api/pos/loc%201/waitlist", none, array);
        row("addToWaitlist", "POST", "/api/pos/loc%201/waitlist",
            R"({"guestName":"Азиз","guestPhone":"+998 90","guests":3,"note":null})", object);
        row("setWaitlistStatus", "PATCH", "/api/pos/loc%201/waitlist/w-1", R"({"status":"seated"})", object);
        row("fetchWaiterDebts", "GET", "/api/pos/loc%201/waiter-debts?userId=u%2B1", none, array);
        row("settleWaiterDebt", "POST", "/api/pos/loc%201/waiter-debts/d-1/settle", R"({"userId":"u+1"})",
            object);
        // stop list
        row("addToStopList", "POST", "/api/stop-list",
            R"({"locationId":"loc 1","productId":"p&1","userId":"u+1","reason":null})", object);
        // The ampersand in the product id has to become %26. Left as it is, it would end the
        // productId value after "p" and start another parameter.
        row("removeFromStopList", "DELETE", "/api/stop-list?locationId=loc%201&productId=p%261&userId=u%2B1",
            none, none);
        // messages
        row("fetchMessages", "GET", "/api/pos/loc%201/messages", none, array);
        row("fetchMessages for a user", "GET", "/api/pos/loc%201/messages?userId=u%2B1", none, array);
        row("markMessagesRead", "POST", "/api/pos/loc%201/messages/read", R"({"userId":"u+1","ids":["m-1"]})",
            object);
        // pickup board
        row("boardSettings", "GET", "/api/pos/loc%201/board?userId=u%2B1", none, object);
        row("boardSettings by id", "GET", "/api/pos/loc%201/board?userId=u%2B1&id=b%201", none, object);
        row("saveBoardSettings bare", "POST", "/api/pos/loc%201/board", R"({"userId":"u+1"})", object);
        row("saveBoardSettings full", "POST", "/api/pos/loc%201/board",
            R"({"userId":"u+1","id":"b-1","settings":{"theme":"light"},"rotate":true})", object);
        // kitchen stations
        row("saveKitchenStation new", "POST", "/api/pos/loc%201/kitchen-stations",
            R"({"userId":"u+1","name":"Бар","printerIp":"10.0.0.5","printerPort":9100,"windowsPrinter":"",
                "duplicatePrinterIp":null,"duplicatePrinterPort":null,"backupPrinterIp":null,
                "backupPrinterPort":null,"combinedTicket":false})",
            object);
        // The line breaks and indentation inside these raw strings do no harm: wire() parses the
        // expected body before comparing, so only keys, values and their order count.
        row("saveKitchenStation existing", "POST", "/api/pos/loc%201/kitchen-stations",
            R"({"userId":"u+1","id":"ks-1","name":"Кухня","printerIp":"10.0.0.6","printerPort":9101,
                "windowsPrinter":"EPSON","duplicatePrinterIp":"10.0.0.7","duplicatePrinterPort":9102,
                "backupPrinterIp":"10.0.0.8","backupPrinterPort":9103,"combinedTicket":true})",
            object);
        row("deleteKitchenStation", "DELETE", "/api/pos/loc%201/kitchen-stations?id=ks%201&userId=u%2B1",
            none, object);
        row("reorderKitchenStations", "POST", "/api/pos/loc%201/kitchen-stations",
            R"({"userId":"u+1","order":["ks-2","ks-1"]})", object);
        // receipt settings: the caller's userId takes the first place's value
        row("receiptSettings", "GET", "/api/pos/loc%201/receipt?userId=u%2B1", none, object);
        row("saveReceiptSettings", "POST", "/api/pos/loc%201/receipt",
            R"({"userId":"other","footer":"Спасибо","header":"Велк"})", object);
        // help and assistant
        row("helpContent", "GET", "/api/help?locale=uz", none, object);
        row("aiAsk", "POST", "/api/pos/loc%201/ai", R"({"userId":"u+1","periodDays":7,"locale":"ru"})",
            object);
        row("aiAsk question", "POST", "/api/pos/loc%201/ai",
            R"({"userId":"u+1","periodDays":30,"locale":"en","question":"Что продаётся лучше?",
                "history":[{"role":"user","content":"Привет"}]})",
            object);
    }

    void wire()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, reply);
        script(method, target, 200, reply);

        const RequestOutcome got = outcomeOf([&] { return invoke(call); });
        QVERIFY2(got.kind == u"ok", qPrintable(got.kind + u' ' + QString::fromUtf8(got.value)));
        // Held in a local copy because the checks below refer to it repeatedly, down to the
        // pointer into the body that QVERIFY2 prints. A size of 1 also rules out retries and extra
        // requests.
        const auto log = m_service.log();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].method, method);
        // This comparison is the one that proves the encoding. The script was found by decoded
        // path, so a wrongly encoded id or query would have been answered all the same.
        QCOMPARE(log[0].target, target);
        QCOMPARE(log[0].header("X-App-Version"), QByteArray("2.4.0+118"));
        // Rows without a body demand that nothing was sent, not even an empty object. For the
        // others the content type is checked before the body is parsed.
        if (body.isEmpty()) {
            QCOMPARE(log[0].body, QByteArray());
        } else {
            QCOMPARE(log[0].header("Content-Type"), QByteArray("application/json"));
            // Parsed, in order: ordered_json compares keys in sequence.
            const Json sent = log[0].json();
            const Json want = json::parse(body);
            QVERIFY2(sent == want, log[0].body.constData());
        }
    }

    // Each answer rule the requests differ in.
    void answers_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        // Says how the call ended. "ok" is a returned value and "rejected" a refusal by the
        // service; "status" is an HTTP failure described by a label and the code. With "format"
        // the reply could not be read as JSON, for instance because it was empty, and with "shape"
        // it was JSON of the wrong form.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("value"); // ok: the result; status: the message
        // The HTTP status that came with a refusal. It can be a success code: postOrder answered
        // 201 with a list counts as rejected with 201. Rows of other kinds put 0 here, and it is
        // not compared for them.
        QTest::addColumn<int>("rejected");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("code");

        // Marks a refusal that had no text or no code. A visible word keeps "nothing was given"
        // apart from an empty text in the comparison.
        const QString no = u"<none>"_s;
        const QByteArray none;
        // Carries a different value under each key, so the outcome reveals which one was read.
        // "Нельзя" means message won, "forbidden" means error won, and "c-1" or its absence shows
        // whether the request passes the code on.
        const QByteArray all = R"({"message":"Нельзя","error":"forbidden","code":"c-1"})";
        // Here the row's label and the call are separate arguments, unlike in wire_data(), because
        // one call appears in several rows with different answers.
        auto ok = [](const char *name, const char *call, const char *method, const char *target, int status,
                     const QByteArray &reply, const QByteArray &value) {
            QTest::newRow(name) << QString::fromUtf8(call) << QByteArray(method) << QByteArray(target)
                                << status << reply << u"ok"_s << value << 0 << QString() << QString();
        };
        // Leaves the value column empty because a refusal returns nothing; answers() compares the
        // status, error and code instead.
        auto refused = [](const char *name, const char *call, const char *method, const char *target,
                          int status, const QByteArray &reply, int rejected, const QString &error,
                          const QString &code) {
            QTest::newRow(name) << QString::fromUtf8(call) << QByteArray(method) << QByteArray(target)
                                << status << reply << u"rejected"_s << QByteArray() << rejected << error
                                << code;
        };
        // The message is compared only for the kind "status". The rows of kind "format" and
        // "shape" pass an empty one, which answers() ignores.
        auto failed = [](const char *name, const char *call, const char *method, const char *target,
                         int status, const QByteArray &reply, const char *kind, const QByteArray &message) {
            QTest::newRow(name) << QString::fromUtf8(call) << QByteArray(method) << QByteArray(target)
                                << status << reply << QString::fromLatin1(kind) << message << 0 << QString()
                                << QString();
        };

        // postOrder: an object with 2xx; anything else below 500 is a refusal
        ok("postOrder 201 object", "postOrder", "POST", "/api/orders", 201, R"({"id":"o-9"})",
           R"({"id":"o-9"})");
        // Empty and wrong differ: an empty 201 cannot be read and ends as "format", while the 201
        // with a list in the next row was readable but is no order, and so ends as a refusal.
        failed("postOrder 201 empty is unreadable", "postOrder", "POST", "/api/orders", 201, none, "format",
               none);
        refused("postOrder 201 list", "postOrder", "POST", "/api/orders", 201, "[]", 201, no, no);
        refused("postOrder reads message before error", "postOrder", "POST", "/api/orders", 422, all, 422,
                u"Нельзя"_s, u"c-1"_s);
        // From 500 on, postOrder reports a failed status and not a refusal, although the body here
        // is a valid JSON object. The text is a short label and the code, "orders 503".
        failed("postOrder 503", "postOrder", "POST", "/api/orders", 503, "{}", "status", "orders 503");
        // An empty refusal is the service's no without a text, never no answer.
        refused("postOrder 409 empty", "postOrder", "POST", "/api/orders", 409, none, 409, no, no);
        // setOrderStatus: the shared write
        ok("setOrderStatus 204", "setOrderStatus bare", "POST", "/api/orders/o-1/status", 204, none, "{}");
        // The shared write differs from postOrder in two ways. The 204 above, with nothing in it,
        // gives an empty object rather than a "format" failure, and the server error below is
        // labelled with the request's path instead of a short name.
        refused("setOrderStatus 409", "setOrderStatus bare", "POST", "/api/orders/o-1/status", 409, all, 409,
                u"Нельзя"_s, u"c-1"_s);
        failed("setOrderStatus 500", "setOrderStatus bare", "POST", "/api/orders/o-1/status", 500, none,
               "status", "/api/orders/o-1/status 500");
        // openShift: error before message, no code, every status from 300 refused
        refused("openShift reads error before message", "openShift", "POST", "/api/shifts", 409, all, 409,
                u"forbidden"_s, no);
        // A server error with a readable text is a refusal for openShift, where postOrder would
        // report a failed status. The reply has no "error" key, so the text comes from "message"
        // as the second choice.
        refused("openShift 503 with a text", "openShift", "POST", "/api/shifts", 503, R"({"message":"Сбой"})",
                503, u"Сбой"_s, no);
        refused("openShift 200 list", "openShift", "POST", "/api/shifts", 200, "[]", 200, no, no);
        // An empty reply is judged by its status. At 502 it is unreadable, while the 409 two rows
        // down is still a plain refusal with neither text nor code.
        failed("openShift 502 empty is unreadable", "openShift", "POST", "/api/shifts", 502, none, "format",
               none);
        refused("openShift 409 empty", "openShift", "POST", "/api/shifts", 409, none, 409, no, no);
        // payOrder and fireCourse: any status below 300 is done; the rest refused without a code
        ok("payOrder 200 empty", "payOrder", "POST", "/api/orders/o-1/pay", 200, none, "done");
        ok("payOrder 204", "payOrder", "POST", "/api/orders/o-1/pay", 204, none, "done");
        // The reply offers the code "c-1", but the expected code is absent: payOrder hands on the
        // text of a refusal and drops its code.
        refused("payOrder 503 json", "payOrder", "POST", "/api/orders/o-1/pay", 503, all, 503, u"Нельзя"_s,
                no);
        failed("payOrder 503 empty", "payOrder", "POST", "/api/orders/o-1/pay", 503, none, "format", none);
        refused("payOrder 409 empty", "payOrder", "POST", "/api/orders/o-1/pay", 409, none, 409, no, no);
        // A redirect is not followed. The 302 comes back as a refusal with the text from its own
        // body, and answers() checks that only one request was made.
        refused("payOrder 302", "payOrder", "POST", "/api/orders/o-1/pay", 302, R"({"error":"moved"})", 302,
                u"moved"_s, no);
        ok("fireCourse 200", "fireCourse", "POST", "/api/orders/o-1/fire-course", 200, "[1]", "done");
        // The reply has a code "k" that must not show up in the outcome, the same rule as for
        // payOrder even with a server error.
        refused("fireCourse 500 json", "fireCourse", "POST", "/api/orders/o-1/fire-course", 500,
                R"({"error":"Кухня недоступна","code":"k"})", 500, u"Кухня недоступна"_s, no);
        // removeOrderItem: `error` alone
        ok("removeOrderItem 204", "removeOrderItem", "DELETE", "/api/orders/o-1/items/i%2F1", 204, none,
           "done");
        // The service did send a text, but under "message", which this request does not read, so
        // the refusal arrives without one. The next row has both keys and yields "forbidden", the
        // value of "error".
        refused("removeOrderItem message only", "removeOrderItem", "DELETE", "/api/orders/o-1/items/i%2F1",
                400, R"({"message":"Нельзя"})", 400, no, no);
        refused("removeOrderItem error", "removeOrderItem", "DELETE", "/api/orders/o-1/items/i%2F1", 403, all,
                403, u"forbidden"_s, no);
        failed("removeOrderItem 500", "removeOrderItem", "DELETE", "/api/orders/o-1/items/i%2F1", 500,
               "<html>", "status", "removeOrderItem 500");
        // postCashOp: 2xx not read; refusal with its code
        ok("postCashOp 200 text", "postCashOp", "POST", "/api/shifts/s%2F1/cash", 200, "ok", "done");
        // The code matters as much as the text here; shiftOpenAndClose() relies on the same
        // "shift_closed" to recognise an operation that came too late.
        refused("postCashOp 409", "postCashOp", "POST", "/api/shifts/s%2F1/cash", 409,
                R"({"message":"Смена закрыта","code":"shift_closed"})", 409, u"Смена закрыта"_s,
                u"shift_closed"_s);
        // An HTML page from a gateway is not JSON, yet the outcome is "status" and not "format":
        // at 502 the status decides before the body could matter.
        failed("postCashOp 502 html", "postCashOp", "POST", "/api/shifts/s%2F1/cash", 502, "<html>", "status",
               "cash 502");
        // fetchActiveOrders: a list, or an object's `orders`
        ok("active orders list", "fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", 200,
           R"([{"id":"o-1"}])", R"([{"id":"o-1"}])");
        ok("active orders under orders", "fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", 200,
           R"({"orders":[{"id":"o-2"}]})", R"([{"id":"o-2"}])");
        // A null under "orders" and a reply that is just a text both read as no orders. Only a
        // reply that cannot be parsed, like the empty one further down, or a failing status raises
        // an error.
        ok("active orders null", "fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", 200,
           R"({"orders":null})", "[]");
        ok("active orders other reply", "fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", 200,
           R"("busy")", "[]");
        // This read does not turn a 404 into a refusal. The service's message is dropped and the
        // label with the code is reported instead.
        failed("active orders 404", "fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", 404,
               R"({"message":"Нет"})", "status", "orders 404");
        failed("active orders empty", "fetchActiveOrders", "GET", "/api/orders?locationId=loc%201", 200, none,
               "format", none);
        // The same wrapper that fetchActiveOrders unpacks gives an empty list here, since unpaid
        // checks are accepted as a bare list only.
        ok("unpaid object", "fetchUnpaidChecks", "GET", "/api/orders/unpaid?locationId=loc%201", 200,
           R"({"orders":[{"id":"o-1"}]})", "[]");
        // One entry that is not an object empties the whole list. The valid check "c-1" is dropped
        // along with the 7, so a caller gets either all the checks or none.
        ok("unpaid list of other values", "fetchUnpaidChecks", "GET", "/api/orders/unpaid?locationId=loc%201",
           200, R"([{"id":"c-1"},7])", "[]");
        failed("unpaid 500", "fetchUnpaidChecks", "GET", "/api/orders/unpaid?locationId=loc%201", 500, none,
               "status", "unpaid 500");
        ok("banquets null list", "fetchBanquets", "GET", "/api/reservations?locationId=loc%201&kind=banquet",
           200, R"({"reservations":null})", "[]");
        // The label is the whole target with its query, still encoded, followed by the code. A
        // change to the address of this request therefore changes this expected text as well.
        failed("banquets 403", "fetchBanquets", "GET", "/api/reservations?locationId=loc%201&kind=banquet",
               403, all, "status", "/api/reservations?locationId=loc%201&kind=banquet 403");
        // fetchOpenShift: an object with an id, else none
        ok("open shift", "fetchOpenShift", "GET", "/api/shifts?locationId=loc%201", 200, R"({"id":"s-1"})",
           R"({"id":"s-1"})");
        // A shift counts as open only if its id is there. A missing id, a null id and a bare null
        // reply all end as "none", while the 404 below is an error and must not be mistaken for a
        // closed till.
        ok("open shift without id", "fetchOpenShift", "GET", "/api/shifts?locationId=loc%201", 200,
           R"({"status":"closed"})", "none");
        ok("open shift id null", "fetchOpenShift", "GET", "/api/shifts?locationId=loc%201", 200,
           R"({"id":null})", "none");
        ok("open shift null", "fetchOpenShift", "GET", "/api/shifts?locationId=loc%201", 200, "null", "none");
        failed("open shift 404", "fetchOpenShift", "GET", "/api/shifts?locationId=loc%201", 404, "{}",
               "status", "shift 404");
        // fetchAttendance: a list; otherwise refused without a code
        refused("attendance object", "fetchAttendance", "GET",
                "/api/staff/attendance?locationId=loc%201&day=2026-03-04&actorUserId=u%2B1", 200, "{}", 200,
                no, no);
        // The object in the row above is refused with status 200 because it is no list; here the
        // 403 is refused with its message, and the code "c-1" is dropped.
        refused("attendance 403", "fetchAttendance", "GET",
                "/api/staff/attendance?locationId=loc%201&day=2026-03-04&actorUserId=u%2B1", 403, all, 403,
                u"Нельзя"_s, no);
        failed("attendance 500", "fetchAttendance", "GET",
               "/api/staff/attendance?locationId=loc%201&day=2026-03-04&actorUserId=u%2B1", 500, none,
               "status", "attendance 500");
        // object reads
        refused("xReport list", "xReport", "GET", "/api/shifts/s%2F1/xreport?userId=u%2B1", 200, "[]", 200,
                no, no);
        // holds give the reply's id
        ok("createHold id", "createHold", "POST", "/api/reservations", 201, R"({"id":"h-1"})", "h-1");
        // The number 5 is not converted to a text. A hold without a usable id is reported as a
        // wrong shape instead of being returned under a made-up id.
        failed("createHold id not a text", "createHold", "POST", "/api/reservations", 200, R"({"id":5})",
               "shape", none);
        // customers never raise ApiRejected
        ok("findCustomer nobody", "findCustomer", "GET",
           "/api/customers?phone=%2B998+90+123&organizationId=org%201", 200, none, "none");
        // The absence of a customer is expressed by the empty 200 in the row above, which gives
        // "none". A 404 is a failure, so the caller can tell an unknown number from an address
        // that did not answer as it should.
        failed("findCustomer 404", "findCustomer", "GET",
               "/api/customers?phone=%2B998+90+123&organizationId=org%201", 404, all, "status",
               "customers 404");
        failed("findCustomer list", "findCustomer", "GET",
               "/api/customers?phone=%2B998+90+123&organizationId=org%201", 200, "[]", "shape", none);
        // The reply is a complete customer, but with 201 it still counts as a failure; the 200 in
        // wire_data() is the status that passes. A service that switched to 201 for new customers
        // would break this request.
        failed("createCustomer 201", "createCustomer", "POST", "/api/customers", 201,
               R"({"id":"c","phone":"+1","bonusBalance":0})", "status", "customers 201");
        failed("createCustomer 400", "createCustomer", "POST", "/api/customers", 400, all, "status",
               "customers 400");
        // stop list removal: below 300 is done
        ok("removeFromStopList 204", "removeFromStopList", "DELETE",
           "/api/stop-list?locationId=loc%201&productId=p%261&userId=u%2B1", 204, none, "done");
        refused("removeFromStopList 409", "removeFromStopList", "DELETE",
                "/api/stop-list?locationId=loc%201&productId=p%261&userId=u%2B1", 409, all, 409, u"Нельзя"_s,
                no);
        failed("removeFromStopList 500", "removeFromStopList", "DELETE",
               "/api/stop-list?locationId=loc%201&productId=p%261&userId=u%2B1", 500, none, "status",
               "stop-list 500");
        // kitchen station deletion: exactly 200; `error` alone
        refused("deleteKitchenStation 204", "deleteKitchenStation", "DELETE",
                "/api/pos/loc%201/kitchen-stations?id=ks%201&userId=u%2B1", 204, none, 204, no, no);
        // The 404 has a text only under "message", so the refusal carries none. The 204 in the row
        // above shows the stricter rule of this request: a success code other than 200 is refused
        // too.
        refused("deleteKitchenStation message only", "deleteKitchenStation", "DELETE",
                "/api/pos/loc%201/kitchen-stations?id=ks%201&userId=u%2B1", 404, R"({"message":"Нет"})", 404,
                no, no);
        failed("deleteKitchenStation 500", "deleteKitchenStation", "DELETE",
               "/api/pos/loc%201/kitchen-stations?id=ks%201&userId=u%2B1", 500, none, "status",
               "/api/pos/loc%201/kitchen-stations?id=ks%201&userId=u%2B1 500");
        // help
        failed("help list", "helpContent", "GET", "/api/help?locale=uz", 200, "[]", "shape", none);
        // A request for help has no refusals: the 403 with all three keys ends as a failed status,
        // and neither its text nor its code is passed on.
        failed("help 403", "helpContent", "GET", "/api/help?locale=uz", 403, all, "status", "help 403");
        // assistant: `text`, refusals with `error` and the code
        ok("aiAsk text", "aiAsk", "POST", "/api/pos/loc%201/ai", 200, R"({"text":"Всё хорошо"})",
           "Всё хорошо");
        // Compare createHold: there a value of the wrong type ends as "shape", while here the
        // number under "text" is a refusal with status 200.
        refused("aiAsk text not a text", "aiAsk", "POST", "/api/pos/loc%201/ai", 200, R"({"text":5})", 200,
                no, no);
        refused("aiAsk 429", "aiAsk", "POST", "/api/pos/loc%201/ai", 429, all, 429, u"forbidden"_s, u"c-1"_s);
        failed("aiAsk 500", "aiAsk", "POST", "/api/pos/loc%201/ai", 500, none, "status", "ai 500");
        // uploads: `error` alone, no code; named server errors
        ok("floor image without sizes", "uploadFloorImage", "POST", "/api/pos/loc%201/floor-image", 200,
           R"({"image":"/f.png"})", R"({"image":"/f.png","width":0,"height":0})");
        // Sizes are cut and not rounded: 640.9 becomes 640, where rounding would give 641. The row
        // above shows that sizes the reply leaves out become 0.
        ok("floor image sizes truncated", "uploadFloorImage", "POST", "/api/pos/loc%201/floor-image", 200,
           R"({"image":"/f.png","width":640.9,"height":480})",
           R"({"image":"/f.png","width":640,"height":480})");
        failed("floor image not a text", "uploadFloorImage", "POST", "/api/pos/loc%201/floor-image", 200,
               R"({"image":7})", "shape", none);
        refused("upload 413 without error", "uploadFloorImage", "POST", "/api/pos/loc%201/floor-image", 413,
                R"({"message":"Слишком большой"})", 413, no, no);
        // Uploads separate two faults. A reply that is no object is a refusal with its status, 200
        // here, while an object whose url or image has the wrong type ends as "shape".
        refused("upload 200 list", "uploadBoardSound", "POST", "/api/pos/loc%201/board/sound", 200, "[]", 200,
                no, no);
        refused("upload refusal", "uploadReceiptLogo", "POST", "/api/pos/loc%201/receipt/logo", 400, all, 400,
                u"forbidden"_s, no);
        // Each of the three uploads has its own label for server errors, taken from the end of its
        // address: floor-image, board/sound and receipt/logo.
        failed("floor image 500", "uploadFloorImage", "POST", "/api/pos/loc%201/floor-image", 500, none,
               "status", "floor-image 500");
        failed("board sound 502", "uploadBoardSound", "POST", "/api/pos/loc%201/board/sound", 502, none,
               "status", "board/sound 502");
        failed("receipt logo 503", "uploadReceiptLogo", "POST", "/api/pos/loc%201/receipt/logo", 503, none,
               "status", "receipt/logo 503");
        ok("receipt logo url", "uploadReceiptLogo", "POST", "/api/pos/loc%201/receipt/logo", 200,
           R"({"url":"/uploads/logo.png"})", "/uploads/logo.png");
        failed("board sound url not a text", "uploadBoardSound", "POST", "/api/pos/loc%201/board/sound", 200,
               R"({"url":null})", "shape", none);
    }

    // Scripts the row's reply, makes the call and compares only the columns that mean something
    // for the kind of outcome. The raw target is checked again, since the script would match with
    // a different encoding or query too.
    void answers()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, kind);
        QFETCH(QByteArray, value);
        script(method, target, status, reply);

        const RequestOutcome got = outcomeOf([&] { return invoke(call); });
        QCOMPARE(got.kind, kind);
        QCOMPARE(m_service.log().size(), 1);
        QCOMPARE(m_service.log()[0].target, target);
        // For "format" and "shape" the kind alone is compared, so the wording of those errors can
        // change without touching the rows.
        if (kind == u"ok" || kind == u"status")
            QCOMPARE(got.value, value);
        if (kind == u"rejected") {
            // QTEST compares with the column of the given name in the current row, which is why
            // these three are not fetched at the top.
            QTEST(got.status, "rejected");
            QTEST(got.error, "error");
            QTEST(got.code, "code");
        }
    }

    // The upload form: a file name that cannot break out of its header, the
    // bearer token to the service's own host, no version header.
    void uploadForm()
    {
        ServiceClient api(u"loc-center"_s);
        // Contains a quote, a backslash and a line break. Inside the quoted filename the quote
        // would end the value early, and the line break would end the header line, so "X-Injected:
        // 1.png" would become a header of its own. All four characters have to be dropped, which
        // leaves "evilplX-Injected: 1.png".
        const QString hostile = u"ev\"il\\pl\r\nX-Injected: 1.png"_s;
        const FloorImage image =
            velktest::await(TableRequests(api).uploadFloorImage(pngHeader(640, 480), hostile, u"u-owner"_s));
        // The sizes appear nowhere in the call except inside the PNG header, so getting 640 and
        // 480 back shows that the content arrived readable.
        QCOMPARE(image.width, 640);
        QCOMPARE(image.height, 480);
        QVERIFY(image.image.startsWith(u"/uploads/floor/"_s));

        const auto log = m_service.log();
        QCOMPARE(log.size(), 1);
        const standin::Request &sent = log[0];
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/api/pos/loc-center/floor-image"));
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(sent.header("X-App-Version"), QByteArray());
        QCOMPARE(sent.header("Authorization"), "Bearer " + velkHttp().identity().token()->toUtf8());
        // In a multipart form a blank line separates a part's headers from its value, and a line
        // break ends the value. The expected bytes include both, so a missing separator would not
        // pass.
        QVERIFY(sent.body.contains("Content-Disposition: form-data; name=\"userId\"\r\n\r\nu-owner\r\n"));
        QVERIFY(sent.body.contains(
            "Content-Disposition: form-data; name=\"file\"; filename=\"evilplX-Injected: 1.png\"\r\n"
            "Content-Type: application/octet-stream\r\n\r\n"));
        const standin::pos::Upload parsed = standin::pos::parseUpload(sent);
        QVERIFY(parsed.ok);
        QCOMPARE(parsed.userId, u"u-owner"_s);
        QCOMPARE(parsed.bytes, pngHeader(640, 480));

        // The service checks who uploads: a cook may not.
        const RequestOutcome cook = outcomeOf([&] {
            return velktest::await(TableRequests(api).uploadReceiptLogo("x", u"logo.png"_s, u"u-cook"_s))
                .toUtf8();
        });
        QCOMPARE(cook.kind, u"rejected"_s);
        QCOMPARE(cook.status, 403);

        // Without the device's token the service refuses the upload.
        velkHttp().identity().setToken(std::nullopt);
        // The user is the owner, who could upload above, so the 401 can only come from the missing
        // token. The token is not restored afterwards; the scripted 426 below is answered without
        // it.
        const RequestOutcome anonymous = outcomeOf([&] {
            return velktest::await(TableRequests(api).uploadBoardSound("x", u"ding.wav"_s, u"u-owner"_s))
                .toUtf8();
        });
        QCOMPARE(anonymous.kind, u"rejected"_s);
        QCOMPARE(anonymous.status, 401);

        // The upload's own client does not watch for an update demand.
        const bool before = updateRequired().value();
        // The flag is compared with its value from before the upload and not with false, as it is
        // shared state that may already have been set earlier in the run.
        m_service.script("POST", u"/api/pos/loc-center/board/sound"_s, {.status = 426, .body = "{}"});
        const RequestOutcome upgrade = outcomeOf([&] {
            return velktest::await(TableRequests(api).uploadBoardSound("x", u"ding.wav"_s, u"u-owner"_s))
                .toUtf8();
        });
        QCOMPARE(upgrade.status, 426);
        QCOMPARE(updateRequired().value(), before);
    }

    // A repeated order (a replay from the outbox) is stored once.
    void ordersIdempotentByClientUuid()
    {
        ServiceClient api(u"loc-center"_s);
        const Json shift = velktest::await(ShiftRequests(api).openShift(100000, u"u-cashier"_s));
        const PricingContext pricing = PricingContext::current();
        TillOrder order(1, pricing.at);
        MenuProduct latte;
        latte.id = u"p-latte"_s;
        // Two lattes at 2800000 come to 5600000, the amount of the cash payment below. Changing
        // the price or the quantity means changing the payment too.
        latte.basePrice = 2800000;
        order.lines = {OrderLine(latte, pricing, {.qty = 2})};
        OrderApiArgs args;
        args.createdAt = pricing.at;
        args.cashierId = u"u-cashier"_s;
        args.locationId = api.locationId;
        args.shiftId = QString::fromStdString(shift["id"].get<std::string>());
        args.payments =
            settlementPayments(0, u"cash"_s, Json::array({{{"method", "cash"}, {"amount", 5600000}}}));
        // The body is built once and posted twice, so both requests carry the same clientUuid.
        // Building it from a second TillOrder would not test a replay.
        const Json body = order.toApi(args);

        const Json first = velktest::await(OrderRequests().postOrder(body));
        const Json again = velktest::await(OrderRequests().postOrder(body));
        QVERIFY(first["id"] == again["id"]);
        // Both requests really reached the service, so the single stored order found below is due
        // to the service and not to a client that skipped the second send.
        QCOMPARE(m_service.count("POST", u"/api/orders"_s), 2);
        int stored = 0;
        for (const auto &o : m_service.state()["orders"])
            stored += o["clientUuid"] == body["clientUuid"] ? 1 : 0;
        QCOMPARE(stored, 1);

        // The order is reachable by its client reference before the till knows its id.
        const Json receipt =
            velktest::await(ShiftRequests(api).receiptData(u"client:"_s + order.clientUuid, u"u-cashier"_s));
        QVERIFY(receipt["orderNumber"] == first["number"]);
        // A client reference the service has never seen is refused with a code of its own, so a
        // caller can tell "not sent yet" from other refusals.
        const RequestOutcome unknown = outcomeOf([&] {
            return dump(velktest::await(OrderRequests(api).setOrderStatus(u"client:nobody"_s, u"ready"_s)));
        });
        QCOMPARE(unknown.kind, u"rejected"_s);
        QCOMPARE(unknown.code, u"order_not_synced"_s);
        // A paid order is refunded, not cancelled; the cashier may do neither.
        const RequestOutcome refund = outcomeOf([&] {
            // The refund is small and in cash, and a new id keeps it from being taken for a
            // replay, so what stands in the way is the cashier's role. The expected text is the
            // service's own.
            return dump(velktest::await(
                ShiftRequests(api).refund(QString::fromStdString(first["id"].get<std::string>()), 100,
                                          newUuid(), u"cash"_s, u"Брак"_s, u"u-cashier"_s)));
        });
        QCOMPARE(refund.kind, u"rejected"_s);
        QCOMPARE(refund.status, 403);
        QCOMPARE(refund.error, u"Недостаточно прав"_s);
    }

    // 200 tills at once, each order sent by four of them: the stand-in
    // records every order once and answers each sender with that order.
    void concurrentRepeatsRecordOnce()
    {
        // Index i takes the id at i % 50, so orders 0, 50, 100 and 150 share the first one and
        // every id is used four times.
        QStringList uuids;
        for (int i = 0; i < 50; ++i)
            uuids.append(newUuid());
        std::vector<QCoro::Task<Json>> sending;
        for (int i = 0; i < 200; ++i) {
            const Json order = {
                {"clientUuid", uuids[i % 50].toStdString()},
                {"locationId", "loc-center"},
                {"cashierId", "u-owner"},
                {"payments", Json::array()},
                {"lines", Json::array({{{"productId", "p-tea"}, {"quantity", 1}, {"unitPrice", 1000}}})},
                {"total", 1000}};
            // QCoro tasks start when they are created, so all 200 requests are under way before
            // the first one is awaited. Awaiting inside this loop would send them one by one and
            // test nothing concurrent.
            sending.push_back(OrderRequests().postOrder(order));
        }
        QHash<QString, QSet<std::string>> idsByUuid;
        QSet<std::string> ids;
        for (int i = 0; i < 200; ++i) {
            // A task can be awaited only once its ownership is handed over, hence the move. The
            // answers are collected in sending order, so i still leads to the right clientUuid,
            // whatever order the replies came in.
            const Json answer = velktest::await(std::move(sending[size_t(i)]));
            idsByUuid[uuids[i % 50]].insert(answer["id"].get<std::string>());
            ids.insert(answer["id"].get<std::string>());
        }
        // Both checks are needed. Fifty distinct ids in total rule out duplicates, and one id for
        // each clientUuid shows that the four senders of an order were told about the same one.
        QCOMPARE(ids.size(), 50);
        for (const QString &uuid : uuids)
            QCOMPARE(idsByUuid[uuid].size(), 1);
    }

    // A table's tab is made of its open orders; paying closes them.
    void tabFromStoredOrders()
    {
        ServiceClient api(u"loc-center"_s);
        // Posts an order with no payments, which leaves it open on table t-1. Each call makes a
        // new clientUuid, so two rounds are two orders, and the single line is assigned to the
        // given guest.
        auto send = [&](qint64 price, int guest) {
            const Json order = {
                {"clientUuid", newUuid()},
                {"locationId", "loc-center"},
                {"cashierId", "u-owner"},
                {"tableId", "t-1"},
                {"guestCount", 2},
                {"payments", Json::array()},
                {"lines",
                 Json::array(
                     {{{"productId", "p-tea"}, {"quantity", 1}, {"unitPrice", price}, {"guest", guest}}})},
                {"total", price}};
            return velktest::await(OrderRequests().postOrder(order));
        };
        const Json round1 = send(1200000, 1);
        const Json round2 = send(900000, 2);

        Json tab = velktest::await(TableRequests(api).tableTab(u"t-1"_s));
        // The two rounds add up: 1200000 + 900000 = 2100000. The lines were sent without names, so
        // "Green tea" must have been filled in by the service from the product id.
        QCOMPARE(tab["orders"].size(), size_t(2));
        QCOMPARE(tab["total"].get<qint64>(), qint64(2100000));
        QVERIFY(tab["orders"][1]["items"][0]["name"]["en"] == "Green tea");
        // Only tables with an open tab have a row.
        Json summary = velktest::await(TableRequests(api).tablesSummaryRaw());
        QCOMPARE(summary["tables"].size(), size_t(1));
        QVERIFY(summary["tables"][0]["tableId"] == "t-1");
        QCOMPARE(summary["tables"][0]["orderCount"].get<int>(), 2);

        // Guest 2 pays their share; the tab stays open with the payment on it.
        const Json share = velktest::await(OrderRequests(api).payTableGuest(
            u"t-1"_s, 2, newUuid(), Json::array({{{"method", "card"}, {"amount", 900000}}}), u"u-owner"_s));
        // Guest 2 had only the 900000 line, so 2100000 - 900000 leaves 1200000, exactly what guest
        // 1 ordered. The amount paid then appears on the tab as prepaid.
        QCOMPARE(share["remaining"].get<qint64>(), qint64(1200000));
        tab = velktest::await(TableRequests(api).tableTab(u"t-1"_s));
        QCOMPARE(tab["prepaid"].get<qint64>(), qint64(900000));
        // Each guest's balance from their own lines.
        QVERIFY(tab["guests"] == json::parse(R"([{"guest":1,"remaining":1200000,"paid":0},
                                                 {"guest":2,"remaining":0,"paid":900000}])"));

        // A close queued against an older tab is refused rather than taking the wrong money.
        const auto id = [](const Json &o) { return QString::fromStdString(o["id"].get<std::string>()); };
        OrderRequests::CloseTabExtras stale;
        stale.clientUuid = newUuid();
        // Names only the first round while the tab by now holds two. The mismatch leads to
        // "tab_changed", and the tab stays open for the proper close that follows.
        stale.expectOrderIds = QStringList{id(round1)};
        const RequestOutcome refused = outcomeOf([&] {
            return dump(
                velktest::await(OrderRequests(api).closeTab(u"t-1"_s, Json::array(), u"u-owner"_s, stale)));
        });
        QCOMPARE(refused.kind, u"rejected"_s);
        QCOMPARE(refused.code, u"tab_changed"_s);

        OrderRequests::CloseTabExtras close;
        // A new id, different from the refused attempt. It is kept in `close` because the replay
        // further down has to send exactly the same one.
        close.clientUuid = newUuid();
        close.tip = 10000;
        close.expectOrderIds = QStringList{id(round1), id(round2)};
        const Json payments = Json::array({{{"method", "cash"}, {"amount", 1300000}}});
        const Json closed =
            velktest::await(OrderRequests(api).closeTab(u"t-1"_s, payments, u"u-owner"_s, close));
        // The money already paid is taken off before the close: 2100000 - 900000 = 1200000 due. Of
        // the 1300000 handed over, 100000 comes back as change. The tip of 10000 enters neither
        // figure.
        QCOMPARE(closed["due"].get<qint64>(), qint64(1200000));
        QCOMPARE(closed["change"].get<qint64>(), qint64(100000));
        // Replayed with the same clientUuid: the same answer, nothing closed twice.
        const Json replay =
            velktest::await(OrderRequests(api).closeTab(u"t-1"_s, payments, u"u-owner"_s, close));
        QVERIFY(replay == closed);
        // This close has no clientUuid and so cannot be matched to the earlier one. It is judged
        // as a new request against an empty table and refused with "tab_closed".
        const RequestOutcome again = outcomeOf([&] {
            return dump(velktest::await(OrderRequests(api).closeTab(u"t-1"_s, Json::array(), u"u-owner"_s)));
        });
        QCOMPARE(again.code, u"tab_closed"_s);
        tab = velktest::await(TableRequests(api).tableTab(u"t-1"_s));
        QVERIFY(tab["orders"].empty());
        QCOMPARE(tab["prepaid"].get<qint64>(), qint64(0));
        QVERIFY(velktest::await(TableRequests(api).tablesSummaryRaw())["tables"].empty());
    }

    // Takes one shift from opening to closing and tries the steps that must fail along the way:
    // opening by a cook, opening twice, and moving cash after the close. The refused attempts must
    // leave no trace, which the history of exactly one shift at the end confirms.
    void shiftOpenAndClose()
    {
        ServiceClient api(u"loc-center"_s);
        // Nothing is open at the start, which relies on the reset in init(). The optional is empty
        // rather than an exception being raised.
        QVERIFY(!velktest::await(ShiftRequests(api).fetchOpenShift()));
        const RequestOutcome cook =
            outcomeOf([&] { return dump(velktest::await(ShiftRequests(api).openShift(0, u"u-cook"_s))); });
        QCOMPARE(cook.kind, u"rejected"_s);
        QCOMPARE(cook.status, 403);

        const Json shift = velktest::await(ShiftRequests(api).openShift(500000, u"u-cashier"_s));
        const QString shiftId = QString::fromStdString(shift["id"].get<std::string>());
        const RequestOutcome twice =
            outcomeOf([&] { return dump(velktest::await(ShiftRequests(api).openShift(0, u"u-cashier"_s))); });
        // The second opening is tried by the same cashier who opened the first, so the 409 is
        // about the shift that is already open and not about rights.
        QCOMPARE(twice.status, 409);
        QCOMPARE(twice.error, u"Смена уже открыта"_s);
        QVERIFY(velktest::await(ShiftRequests(api).fetchOpenShift()).value()["id"] == shift["id"]);

        // One constant is posted twice on purpose: the replay has to carry the same clientUuid, so
        // newUuid() must not be called again for it.
        const Json op = {
            {"clientUuid", newUuid()}, {"type", "in"}, {"amount", 20000}, {"userId", "u-cashier"}};
        velktest::await(ShiftRequests().postCashOp(shiftId, op));
        velktest::await(ShiftRequests().postCashOp(shiftId, op)); // a replay counts once
        // 500000 at the opening and 20000 put in make 520000. Had the replay been counted as well,
        // the report would say 540000.
        QCOMPARE(velktest::await(ShiftRequests(api).xReport(shiftId, u"u-cashier"_s))["expectedCash"]
                     .get<qint64>(),
                 qint64(520000));

        const Json closed =
            velktest::await(ShiftRequests(api).closeShift(shiftId, 519000, u"u-cashier"_s, newUuid()));
        // The discrepancy is counted minus expected: 519000 - 520000 = -1000. A negative number
        // therefore means that cash is missing from the drawer.
        QCOMPARE(closed["discrepancy"].get<qint64>(), qint64(-1000));
        QVERIFY(!velktest::await(ShiftRequests(api).fetchOpenShift()));
        // Has an id of its own, so it cannot pass as a replay of the earlier operation; the
        // refusal is about the closed shift.
        const Json late = {
            {"clientUuid", newUuid()}, {"type", "out"}, {"amount", 100}, {"userId", "u-cashier"}};
        const RequestOutcome afterClose = outcomeOf([&] {
            velktest::await(ShiftRequests().postCashOp(shiftId, late));
            return QByteArray("done");
        });
        QCOMPARE(afterClose.code, u"shift_closed"_s);
        QCOMPARE(velktest::await(ShiftRequests(api).shiftHistory(u"u-cashier"_s)).size(), size_t(1));
    }

    // The shift's sums follow every movement of money in it: sales by
    // method, refunds of a receipt, returns without one (of a weighed
    // quantity too), cash put in and taken out. Each movement is "kind
    // method amount" in minor units ("sale cash 5000000"); a refund takes
    // its amount back from the shift's first sale.
    void shiftSums_data()
    {
        QTest::addColumn<QStringList>("movements");
        QTest::addColumn<qint64>("expectedCash");
        QTest::addColumn<qint64>("refunds");
        QTest::addColumn<qint64>("cashRefunds");
        QTest::addColumn<qint64>("deposits");
        QTest::addColumn<qint64>("withdrawals");
        QTest::addColumn<qint64>("revenue");

        // Must equal the amount with which shiftSums() opens its shift. The rows state the
        // expected cash relative to it.
        const qint64 opening = 1000000;
        QTest::newRow("nothing") << QStringList() << opening << qint64(0) << qint64(0) << qint64(0)
                                 << qint64(0) << qint64(0);
        QTest::newRow("cash sale") << QStringList{u"sale cash 5000000"_s} << opening + 5000000 << qint64(0)
                                   << qint64(0) << qint64(0) << qint64(0) << qint64(5000000);
        // A card sale adds to the revenue but not to the cash in the drawer, so the expected cash
        // stays at the opening amount.
        QTest::newRow("card sale keeps the drawer")
            << QStringList{u"sale card 3000000"_s} << opening << qint64(0) << qint64(0) << qint64(0)
            << qint64(0) << qint64(3000000);
        // 5000000 in and 1200000 out leave 3800000 above the opening. The revenue stays at
        // 5000000: refunds are reported in their own column and not subtracted from it.
        QTest::newRow("cash refund") << QStringList{u"sale cash 5000000"_s, u"refund cash 1200000"_s}
                                     << opening + 3800000 << qint64(1200000) << qint64(1200000) << qint64(0)
                                     << qint64(0) << qint64(5000000);
        // Counts under refunds but not under cashRefunds, and the drawer does not change, as
        // neither the sale nor the refund was in cash.
        QTest::newRow("card refund") << QStringList{u"sale card 5000000"_s, u"refund card 1200000"_s}
                                     << opening << qint64(1200000) << qint64(0) << qint64(0) << qint64(0)
                                     << qint64(5000000);
        QTest::newRow("cash return without a receipt")
            << QStringList{u"sale cash 5000000"_s, u"return cash 1200000"_s} << opening + 3800000
            << qint64(1200000) << qint64(1200000) << qint64(0) << qint64(0) << qint64(5000000);
        // The fourth word is a quantity, so the amount is a price for one unit: 1000000 * 0.75 =
        // 750000 leaves the drawer. There is no sale in this row, so a return does not depend on
        // one.
        QTest::newRow("weighed return")
            << QStringList{u"return cash 1000000 0.75"_s} << opening - 750000 << qint64(750000)
            << qint64(750000) << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("card return") << QStringList{u"return card 500000"_s} << opening << qint64(500000)
                                     << qint64(0) << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("cash in and out")
            << QStringList{u"in cash 200000"_s, u"out cash 70000"_s} << opening + 130000 << qint64(0)
            << qint64(0) << qint64(200000) << qint64(70000) << qint64(0);
        // The refunds are 1000000 + 1200000 + 400000 = 2600000, and without the card return
        // 2200000 of them in cash. The revenue is both sales, 8000000. The drawer should hold
        // 1000000 + 5000000 - 1000000 - 1200000 + 200000 - 70000 = 3930000.
        QTest::newRow("every movement")
            << QStringList{u"sale cash 5000000"_s,   u"sale card 3000000"_s,  u"refund cash 1000000"_s,
                           u"return cash 1200000"_s, u"return card 400000"_s, u"in cash 200000"_s,
                           u"out cash 70000"_s}
            << opening + 5000000 - 1000000 - 1200000 + 200000 - 70000 << qint64(2600000) << qint64(2200000)
            << qint64(200000) << qint64(70000) << qint64(8000000);
    }

    void shiftSums()
    {
        // Plays the row's movements against a new shift, one request for each, then compares the X
        // report with the row and closes the shift on the same figures. The expected sums are read
        // by QTEST at the end, so only the movements are fetched here.
        QFETCH(QStringList, movements);
        ServiceClient api(u"loc-center"_s);
        const Json shift = velktest::await(ShiftRequests(api).openShift(1000000, u"u-owner"_s));
        const QString shiftId = QString::fromStdString(shift["id"].get<std::string>());
        const PricingContext pricing = PricingContext::current();
        MenuProduct latte;
        latte.id = u"p-latte"_s;
        // Set by the first sale and read without a check by each refund, so a row has to list a
        // sale before any refund.
        std::optional<QString> firstSale;
        for (const QString &movement : movements) {
            // Gives kind, method and amount, plus a quantity in the weighed return. Cash put in or
            // taken out does not use the method; the word "cash" is there to keep the amount in
            // third place.
            const QStringList parts = movement.split(u' ');
            const QString &kind = parts[0];
            const QString &method = parts[1];
            const qint64 amount = parts[2].toLongLong();
            if (kind == u"sale") {
                // The product's price is set to the movement's amount before the line is made from
                // it. With one piece in the order, its total then equals the payment below.
                latte.basePrice = amount;
                TillOrder order(1, pricing.at);
                order.lines = {OrderLine(latte, pricing)};
                OrderApiArgs args;
                args.createdAt = pricing.at;
                args.cashierId = u"u-owner"_s;
                args.locationId = api.locationId;
                args.shiftId = shiftId;
                args.payments = Json::array({{{"method", method}, {"amount", amount}}});
                const Json stored = velktest::await(OrderRequests().postOrder(order.toApi(args)));
                if (!firstSale)
                    firstSale = QString::fromStdString(stored["id"].get<std::string>());
            } else if (kind == u"refund") {
                velktest::await(ShiftRequests(api).refund(*firstSale, amount, newUuid(), method, u"Брак"_s,
                                                          u"u-owner"_s));
            } else if (kind == u"return") {
                // Without a fourth word the quantity is 1, so the amount is the whole sum
                // returned. With it the price is multiplied by the quantity.
                const double qty = parts.size() > 3 ? parts[3].toDouble() : 1;
                const Json body = {
                    {"userId", "u-owner"},
                    {"shiftId", shiftId.toStdString()},
                    {"items",
                     Json::array(
                         {{{"productId", "p-latte"}, {"name", "Латте"}, {"qty", qty}, {"price", amount}}})},
                    {"method", method.toStdString()},
                    {"reason", nullptr},
                    {"restock", false},
                    {"clientUuid", newUuid().toStdString()}};
                velktest::await(ShiftRequests(api).createReturn(body));
            } else {
                // The remaining kind is sent as the operation's type unchanged, which suits "in"
                // and "out". A misspelt kind in a row would also end up here instead of being
                // reported.
                velktest::await(ShiftRequests().postCashOp(shiftId, {{"clientUuid", newUuid().toStdString()},
                                                                     {"type", kind.toStdString()},
                                                                     {"amount", amount},
                                                                     {"userId", "u-owner"}}));
            }
        }
        // The X report is read while the shift is still open; the close that follows takes its
        // expected cash from this answer.
        const Json x = velktest::await(ShiftRequests(api).xReport(shiftId, u"u-owner"_s));
        QTEST(x["expectedCash"].get<qint64>(), "expectedCash");
        QTEST(x["refunds"].get<qint64>(), "refunds");
        QTEST(x["cashRefunds"].get<qint64>(), "cashRefunds");
        QTEST(x["deposits"].get<qint64>(), "deposits");
        QTEST(x["withdrawals"].get<qint64>(), "withdrawals");
        QTEST(x["revenue"].get<qint64>(), "revenue");
        // The Z report counts the same: the drawer holding what it should
        // shows no shortage.
        const qint64 expected = x["expectedCash"].get<qint64>();
        // Declaring exactly the expected amount makes the discrepancy 0 if both reports count
        // alike. A movement counted in one but not in the other would show up here.
        const Json z =
            velktest::await(ShiftRequests(api).closeShift(shiftId, expected, u"u-owner"_s, newUuid()));
        QCOMPARE(z["expectedCash"].get<qint64>(), expected);
        QCOMPARE(z["discrepancy"].get<qint64>(), qint64(0));
    }

    // A clock-in is the attendance entry the manager sees for the day.
    void personalShift()
    {
        // Clocks a cashier in and out and looks at the result from both sides: the cashier's own
        // summary and the day's attendance as the owner sees it.
        ServiceClient api(u"loc-center"_s);
        const Json in = velktest::await(ShiftRequests(api).clockIn(u"u-cashier"_s));
        // Clocking in again while the first entry is open is a conflict, 409. The attendance check
        // further down finds a single entry, so the second attempt added nothing.
        const RequestOutcome twice =
            outcomeOf([&] { return dump(velktest::await(ShiftRequests(api).clockIn(u"u-cashier"_s))); });
        QCOMPARE(twice.status, 409);
        QVERIFY(velktest::await(ShiftRequests(api).personalSummary(u"u-cashier"_s))["openSince"] ==
                in["clockedInAt"]);

        // The day asked for is the date at UTC+5, not the UTC date. From 19:00 UTC on the two
        // differ: 20:00 on 4 March is already 01:00 on 5 March there, and asking with the UTC date
        // would miss the entry just made.
        const QString today = QDateTime::currentDateTimeUtc().addSecs(5 * 3600).date().toString(Qt::ISODate);
        const Json day = velktest::await(ShiftRequests(api).fetchAttendance(u"u-owner"_s, today));
        QCOMPARE(day.size(), size_t(1));
        // The entry was sent with a user id and a location only, so the name and the position are
        // added by the service.
        QVERIFY(day[0]["userId"] == "u-cashier");
        QVERIFY(day[0]["userName"] == "Тимур Юсупов");
        QVERIFY(day[0]["positionName"] == "Кассир");
        const RequestOutcome cashier = outcomeOf(
            [&] { return dump(velktest::await(ShiftRequests(api).fetchAttendance(u"u-cashier"_s, today))); });
        // The cashier asks for the same day that the owner could read, so the 403 depends on who
        // is asking and not on the date.
        QCOMPARE(cashier.status, 403);

        const Json out = velktest::await(ShiftRequests(api).clockOut(u"u-cashier"_s));
        QVERIFY(out["clockedOutAt"].is_string());
        // After clocking out, openSince is still in the summary but null, which ends the state
        // that the check after clocking in looked at.
        QVERIFY(velktest::await(ShiftRequests(api).personalSummary(u"u-cashier"_s))["openSince"].is_null());
    }

    // Creates a booking and a hold, checks that each turns up in its own list, seats the booking,
    // and then looks up, misses and creates customers by phone number.
    void bookingsAndCustomers()
    {
        ServiceClient api(u"loc-center"_s);
        const Json booking = velktest::await(
            TableRequests(api).createReservation(Json{{"tableId", "t-2"},
                                                      {"startsAt", "2026-03-04T14:00:00.000Z"},
                                                      {"guests", 2},
                                                      {"guestName", "Нодира"}}));
        // A hold is posted to the same address as a booking, with its kind set by the request. The
        // order inside is an empty object, as only the id matters here.
        const QString holdId = velktest::await(
            OrderRequests(api).createHold(Json{{"name", "Заказ 7"}, {"order", Json::object()}}));
        QVERIFY(!holdId.isEmpty());
        // The demo day's two bookings and the new one.
        const Json bookings = velktest::await(TableRequests(api).fetchReservations());
        QCOMPARE(bookings.size(), size_t(3));
        QVERIFY(bookings.back()["id"] == booking["id"]);
        QCOMPARE(velktest::await(OrderRequests(api).fetchHolds())[0]["id"].get<std::string>(),
                 holdId.toStdString());
        const Json seated = velktest::await(TableRequests(api).setReservationStatus(
            QString::fromStdString(booking["id"].get<std::string>()), u"seated"_s));
        QVERIFY(seated["status"] == "seated");

        // The "+" reaches the service as a plus sign, not a space.
        const auto found =
            velktest::await(TableRequests(api).findCustomer(u"org-demo"_s, u"+998901234567"_s));
        // A number whose plus sign had turned into a space would match no stored customer, so
        // finding this one by the full number is the proof.
        QVERIFY(found);
        QCOMPARE(found->name.value_or(QString()), u"Мадина Алиева"_s);
        QCOMPARE(found->bonusBalance, qint64(1500000));
        // The number must be unknown before the customer is created, or the later lookup would
        // prove nothing about the creation.
        QVERIFY(!velktest::await(TableRequests(api).findCustomer(u"org-demo"_s, u"+998900000000"_s)));
        const LoyaltyCustomer made =
            velktest::await(TableRequests(api).createCustomer(QString(), u"org-demo"_s, u"+998900000000"_s));
        // Created with a null name, the customer comes back with no name at all, not with an empty
        // text.
        QVERIFY(!made.name);
        // The result is used without a check for an empty optional, so this depends on the
        // customer just created being found under the same number.
        QCOMPARE(velktest::await(TableRequests(api).findCustomer(u"org-demo"_s, u"+998900000000"_s))->id,
                 made.id);
    }
};

VELK_TEST(TillRequestsTest)

#include "till_requests_test.moc"
