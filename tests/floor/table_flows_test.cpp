#include "table_flows_fixture.h"
#include "test_main.h"

#include "core/numbers/format.h"
#include "core/service/api_rejected.h"
#include "core/service/order_requests.h"

// Taps on tables and the one road of the tab, against the stand-in over
// loopback with the store of the demo location, on the test clock.
class TableFlowsTest : public QObject, public TableFlowsFixture
{
    Q_OBJECT

    QList<Json> queuedCloses() const
    {
        // Keeps the outbox's order. An entry without a kind reads as an empty string and is left
        // out.
        QList<Json> out;
        for (const Json &entry : OfflineStore::instance().outbox().pending())
            if (entry.value("_kind", std::string()) == "close_tab")
                out.append(entry);
        return out;
    }

    QList<standin::Request> closeRequests(const QString &tableId) const
    {
        // A request whose answer was dropped is in this log too: the closeBill rows with a drop
        // expect one here.
        return m_service->logFor("POST", u"/api/tables/%1/close-tab"_s.arg(tableId));
    }

    bool openAtService(const std::string &orderId)
    {
        for (const auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == orderId)
                return !order.value("paid", false);
        return false;
    }

private Q_SLOTS:
    // QTest runs init and cleanup around each data row, so a row that takes the service down or
    // changes its orders leaves nothing to the next.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void prefetchIsFreshFor30Seconds_data()
    {
        // Milliseconds since the prefetch, and the reads of the tab expected by then. The limit
        // itself is stale: 29 999 is served from the prefetch, 30 000 asks again.
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("gets");
        QTest::newRow("+10 s") << 10'000 << 1;
        QTest::newRow("+29.999 s") << 29'999 << 1;
        QTest::newRow("+30 s") << 30'000 << 2;
        QTest::newRow("+40 s") << 40'000 << 2;
    }
    void prefetchIsFreshFor30Seconds()
    {
        QFETCH(int, after);
        QFETCH(int, gets);
        m_flows->prefetchTab(u"t-1"_s);
        // Answered before the clock moves: a request still under way would
        // run out of its own time on the test clock.
        QTRY_VERIFY(m_flows->prefetchLanded(u"t-1"_s));
        QCOMPARE(tabGets(u"t-1"_s), 1);
        m_clock->advance(after);
        // Offline is not allowed here, so the tab comes from the prefetch or from a new request
        // and not from the device's copy.
        const std::optional<TableTab> tab = readTab(u"t-1"_s, false);
        QVERIFY(tab);
        QCOMPARE(tab->total, 12000000);
        QCOMPARE(tabGets(u"t-1"_s), gets);
        // Taken once: the next read asks again.
        QVERIFY(readTab(u"t-1"_s, false));
        QCOMPARE(tabGets(u"t-1"_s), gets + 1);
        QVERIFY(m_script.toasts.isEmpty());
    }

    void failures_data()
    {
        // What decides is whether the service gave a usable answer. A 404 is one, so its toast
        // wins even with a copy at hand. A dead line, a 500 and a tab without a numeric total are
        // not: they give the copy if it is allowed and there is one, otherwise the connection
        // toast.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("allowOffline");
        QTest::addColumn<bool>("deviceCopy");
        QTest::addColumn<QString>("toast"); // empty: the device's copy is given
        const QString noConnection = u"! Нет связи с сервером. Проверьте интернет и попробуйте ещё раз"_s;
        QTest::newRow("404 with offline allowed") << "404" << true << true << u"! Стол не найден"_s;
        QTest::newRow("404 without text") << "404 bare" << true << true << u"! Ошибка сервера (404)"_s;
        QTest::newRow("down, allowed, copy") << "down" << true << true << QString();
        QTest::newRow("down, not allowed") << "down" << false << true << noConnection;
        QTest::newRow("down, allowed, no copy") << "down" << true << false << noConnection;
        QTest::newRow("500, allowed, copy") << "500" << true << true << QString();
        QTest::newRow("total as text, not allowed") << "text total" << false << true << noConnection;
        QTest::newRow("total as text, allowed") << "text total" << true << true << QString();
        QTest::newRow("no total, allowed, no copy") << "no total" << true << false << noConnection;
    }
    void failures()
    {
        QFETCH(QString, answer);
        QFETCH(bool, allowOffline);
        QFETCH(bool, deviceCopy);
        QFETCH(QString, toast);
        // setUp waits until the copy of t-1 is on the device; t-2 is the table without one.
        const QString tableId = deviceCopy ? u"t-1"_s : u"t-2"_s;
        const QString path = u"/api/tables/%1/tab"_s.arg(tableId);
        if (answer == u"404")
            m_service->script("GET", path, {.status = 404, .body = R"({"message": "Стол не найден"})"});
        else if (answer == u"404 bare")
            m_service->script("GET", path, {.status = 404});
        else if (answer == u"500")
            m_service->script("GET", path, {.status = 500});
        else if (answer == u"text total")
            m_service->script("GET", path, {.body = R"({"orders": [], "total": "5000"})"});
        else if (answer == u"no total")
            m_service->script("GET", path, {.body = R"({"orders": []})"});
        else
            m_service->setDown(true);

        const std::optional<TableTab> tab = readTab(tableId, allowOffline);
        if (toast.isEmpty()) {
            QVERIFY(tab);
            // The copy is marked as offline, so that callers can tell it from a fresh read; its
            // total is the one the service held during setUp.
            QVERIFY(tab->offline);
            QCOMPARE(tab->total, 12000000);
            QVERIFY(m_script.toasts.isEmpty());
        } else {
            QVERIFY(!tab);
            QCOMPARE(m_script.toasts, QStringList{toast});
        }
    }

    void freeTable_data()
    {
        QTest::addColumn<std::optional<qint64>>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("4 guests") << std::optional<qint64>(4) << true;
        QTest::newRow("dismissed") << std::optional<qint64>() << false;
        // The range given to the keypad is not relied on: the flow checks the answer itself and
        // opens no till for 51.
        QTest::newRow("51 from a wrong keypad") << std::optional<qint64>(51) << false;
    }
    void freeTable()
    {
        QFETCH(std::optional<qint64>, answer);
        QFETCH(bool, opens);
        m_script.numbers = {answer};
        velktest::await(m_flows->tapTable(table(u"t-2"_s)));
        QCOMPARE(m_script.asked, QStringList{u"2: сколько гостей? | 2 in 1..50"_s});
        QCOMPARE(m_script.tills.size(), opens ? 1 : 0);
        if (opens) {
            const TillOpening &till = m_script.tills[0];
            QCOMPARE(till.table->id, u"t-2"_s);
            QCOMPARE(till.guests, std::optional<int>(4));
            QVERIFY(!till.reservationId);
            QCOMPARE(till.prepaid, 0);
            // The till closed: the tables are read again.
            QCOMPARE(m_service->count("GET", u"/api/tables/summary"_s), 1);
        }
        // A free table has no tab to read, so the tap goes straight to the guest count.
        QCOMPARE(tabGets(u"t-2"_s), 0);
    }

    void reservation_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("serviceDown");
        QTest::newRow("guest came") << 0 << false;
        QTest::newRow("guest came, service down") << 0 << true;
        QTest::newRow("walk-in") << 1 << false;
    }
    void reservation()
    {
        QFETCH(int, choice);
        QFETCH(bool, serviceDown);
        m_flows->setFloor(TablesFloor::of(OfflineStore::instance().feed().tables()));
        // The floor was read while the service was up, so the reservation is known from it and the
        // tap works with the service down.
        QVERIFY(m_flows->floor().reservation(u"t-3"_s));
        m_service->setDown(serviceDown);
        m_script.options = {choice};
        // Used only by the walk-in. When the guest came, the party of 6 is taken from the
        // reservation and no keypad opens.
        m_script.numbers = {2};
        velktest::await(m_flows->tapTable(table(u"t-3"_s)));
        QCOMPARE(m_script.asked.value(0),
                 u"Бронь: Шахло Каримова, 6 гостей, на 19:00 | Гость пришёл, Открыть без брони"_s);
        QCOMPARE(m_script.tills.size(), 1);
        const TillOpening &till = m_script.tills[0];
        QCOMPARE(till.table->id, u"t-3"_s);
        if (choice == 0) {
            QCOMPARE(till.guests, std::optional<int>(6));
            QCOMPARE(till.reservationId, std::optional<QString>(u"res-6"_s));
            QCOMPARE(till.guestName, std::optional<QString>(u"Шахло Каримова"_s));
            QCOMPARE(till.prepaid, 20000000);
            // Marking the reservation as seated must not hold the guest up: with the service down
            // the till opens all the same, with the prepaid 200 000 UZS carried over.
            QCOMPARE(m_service->count("PATCH", u"/api/reservations/res-6"_s), serviceDown ? 0 : 1);
            if (!serviceDown)
                QCOMPARE(
                    m_service->logFor("PATCH", u"/api/reservations/res-6"_s)[0].json().value("status", ""),
                    "seated");
        } else {
            // The keypad starts at 6 here, and the entered 2 replaces it.
            QCOMPARE(m_script.asked.value(1), u"3: сколько гостей? | 6 in 1..50"_s);
            QCOMPARE(till.guests, std::optional<int>(2));
            QVERIFY(!till.reservationId);
            QCOMPARE(till.prepaid, 0);
        }
    }

    void busyTable_data()
    {
        // The answer is an index into the sheet's labels: 0 is the first, adding to the order.
        QTest::addColumn<std::optional<int>>("choice");
        QTest::newRow("add to the order") << std::optional<int>(0);
        QTest::newRow("dismissed") << std::optional<int>();
    }
    void busyTable()
    {
        QFETCH(std::optional<int>, choice);
        m_script.options = {choice};
        velktest::await(m_flows->tapTable(table(u"t-1"_s)));
        QCOMPARE(m_script.asked,
                 QStringList{u"1 · 120 000 UZS | Дозаказ, Подать следующий курс, Пречек, Перенести позицию, "
                             u"Объединить со столом, Нал. мне (без чека)"_s});
        // Retried, because the read runs beside the sheet and may land after the flow has ended.
        // It is made even when the sheet is dismissed.
        QTRY_COMPARE(tabGets(u"t-1"_s), 1); // read ahead as the sheet opened
        QCOMPARE(m_script.tills.size(), choice ? 1 : 0);
        if (choice) {
            QCOMPARE(m_script.tills[0].table->id, u"t-1"_s);
            // The table already has an order, so the till is opened without a guest count or a
            // reservation.
            QVERIFY(!m_script.tills[0].guests);
            QVERIFY(!m_script.tills[0].reservationId);
        }
    }

    void goneFlowsStopQuietly()
    {
        bool asked = false;
        TableSeam seam = m_script.seam();
        // Stands in for a keypad that outlives its screen: the flows object is destroyed while its
        // own coroutine waits for this answer. The flow must notice that before using the 4. The
        // flag is set ahead of the reset, which may take this closure and its captures with it.
        seam.pickNumber = [&](QString, qint64, qint64, qint64) -> QCoro::Task<std::optional<qint64>> {
            asked = true;
            m_flows.reset(); // the screen closed while the keypad was open
            co_return 4;
        };
        m_flows =
            std::make_unique<TableFlows>(OfflineStore::instance(), ServiceClient(kLocation), waiter(), seam);
        velktest::await(m_flows->tapTable(table(u"t-2"_s)));
        // Without this the test would also pass if the keypad had never opened.
        QVERIFY(asked);
        QVERIFY(m_script.tills.isEmpty());
    }

    // The whole bill of table 10 (59 000 UZS, one round the service holds).
    void closeBill_data()
    {
        // Three results are told apart: requests is how many closes reached the service, queued
        // whether one waits in the outbox, closed whether the service has the order as paid. A
        // lost answer is the row where a request was made and the close is queued as well.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<qint64>("change");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("closed");
        QTest::newRow("paid with change")
            << u""_s << qint64(5000) << QStringList{u"10: оплачено. Сдача 50 UZS"_s} << 1 << false << true;
        QTest::newRow("paid exactly")
            << u""_s << qint64(0) << QStringList{u"10: оплачено"_s} << 1 << false << true;
        QTest::newRow("a round from another till meanwhile")
            << u"round"_s << qint64(0) << QStringList{u"! Счёт стола изменился"_s} << 1 << false << false;
        // A refusal is an answer: queueing the close would only repeat it, so it is shown and
        // dropped even though this location may close offline.
        QTest::newRow("refused, also where closing waits offline")
            << u"refused"_s << qint64(0) << QStringList{u"! Смена закрыта"_s} << 1 << false << false;
        QTest::newRow("no answer, queued")
            << u"drop"_s << qint64(0)
            << QStringList{u"10: счёт закрыт, отправится на сервер, как появится связь"_s} << 1 << true
            << false;
        QTest::newRow("no answer, online only")
            << u"drop online only"_s << qint64(0)
            << QStringList{u"! Нет связи с сервером: счёт закрывается только онлайн"_s} << 1 << false
            << false;
        // A tab read from the copy means that the service is out of reach, so the close goes to
        // the outbox without trying a request first.
        QTest::newRow("the device's copy, queued at once")
            << u"device copy"_s << qint64(0)
            << QStringList{u"10: счёт закрыт, отправится на сервер, как появится связь"_s} << 0 << true
            << false;
    }
    void closeBill()
    {
        QFETCH(QString, setup);
        QFETCH(qint64, change);
        QFETCH(QStringList, toasts);
        QFETCH(int, requests);
        QFETCH(bool, queued);
        QFETCH(bool, closed);
        const QString path = u"/api/tables/t-10/close-tab"_s;
        if (setup == u"drop online only")
            setCapability("offlineCloseTab", false);
        if (setup.startsWith(u"drop"_s))
            m_service->script("POST", path, {.drop = true});
        if (setup == u"refused")
            m_service->script("POST", path, {.status = 422, .body = R"({"message":"Смена закрыта"})"});
        // The copy has to be made while the service still answers; only then is it taken down.
        if (setup == u"device copy") {
            keepDeviceCopy(u"t-10"_s);
            m_service->setDown(true);
        }
        if (setup == u"round") {
            // Runs with the payment dialog open, so after the tab was read and before the close is
            // sent. The close then names one order while the table holds two, and the service must
            // refuse it.
            m_script.beforePayment = [this] {
                standin::Json round = m_service->state()["orders"][0];
                for (const auto &order : m_service->state()["orders"])
                    if (order.value("id", std::string()) == "ord-demo-2")
                        round = order;
                // A new id and client id make the copied order a separate round rather than the
                // same one again.
                round["id"] = "ord-other-till";
                round["clientUuid"] = "6c1f0a52-0d0e-4a4e-9d1b-1a0b7d1e0099";
                m_service->state()["orders"].push_back(round);
            };
        }
        // The waiter from setUp has no right to take payments. The flows are built anew after the
        // switches were synced, and the log is cleared so that it covers the action alone.
        actAs(cashier());
        m_service->clearLog();
        // The payment is what was handed over, not what was due: with 5000 of change the amount is
        // 5905000, and the toast gives back 50 UZS.
        PaymentResult paid{.change = change,
                           .payments = Json::array({Json{{"method", "cash"}, {"amount", 5900000 + change}}})};
        m_script.payments = {paid};
        velktest::await(m_flows->runAction(TableAction::closeBill, table(u"t-10"_s)));

        QCOMPARE(m_script.asked, QStringList{u"payment 5900000 UZS with extras"_s});
        QCOMPARE(m_script.toasts, toasts);
        const QList<standin::Request> sent = closeRequests(u"t-10"_s);
        QCOMPARE(sent.size(), requests);
        QCOMPARE(queuedCloses().size(), queued ? 1 : 0);
        m_service->setDown(false);
        QCOMPARE(openAtService("ord-demo-2"), !closed);
        // The close names what it pays for, sent or queued, under one client id.
        if (!sent.isEmpty()) {
            const Json body = sent[0].json();
            QCOMPARE(js(body.value("expectOrderIds", Json())), js(Json::array({"ord-demo-2"})));
            // An empty list must be sent as such: a missing field would read as null here and
            // fail.
            QCOMPARE(js(body.value("expectClientUuids", Json())), js(Json::array()));
            QCOMPARE(js(body.value("payments", Json())), js(paid.payments));
            // The service may have taken the close and lost only the answer. The same client id on
            // the queued entry lets a second delivery be recognised as the same close.
            if (queued)
                QCOMPARE(js(queuedCloses()[0].value("clientUuid", Json())),
                         js(body.value("clientUuid", Json())));
        }
        if (queued) {
            const Json entry = queuedCloses()[0];
            QCOMPARE(js(entry.value("expectOrderIds", Json())), js(Json::array({"ord-demo-2"})));
            QCOMPARE(js(entry.value("expectClientUuids", Json())), js(Json::array()));
            // The queued total is the bill without the change, unlike the amount in its payments.
            QCOMPARE(js(entry.value("total", Json())), js(Json(5900000)));
            QCOMPARE(js(entry.value("payments", Json())), js(paid.payments));
        }
    }

    // Paid ahead in full: no dialog, one payment of nothing; left, nothing.
    void closeBillWithoutDialog()
    {
        // 60 000 paid ahead against a bill of 59 000. What is due stops at 0 instead of going to
        // -1 000, and a close with a payment of 0 still goes out, since that is what closes the
        // table.
        for (auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == "ord-demo-2")
                order["prepaid"] = 6000000;
        actAs(cashier());
        velktest::await(m_flows->runAction(TableAction::closeBill, table(u"t-10"_s)));
        QVERIFY(m_script.asked.isEmpty());
        const QList<standin::Request> sent = closeRequests(u"t-10"_s);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(js(sent[0].json().value("payments", Json())),
                 js(Json::array({Json{{"method", "cash"}, {"amount", 0}}})));
        QCOMPARE(m_script.toasts, QStringList{u"10: оплачено"_s});
    }

    void closeBillNeedsThePayRight()
    {
        // Acts as the waiter from setUp, who may only take cash for the main till. The right is
        // checked first, so not even the tab is read.
        velktest::await(m_flows->runAction(TableAction::closeBill, table(u"t-10"_s)));
        QCOMPARE(m_script.toasts, QStringList{u"! У вашей роли нет прав на приём оплаты"_s});
        QCOMPARE(tabGets(u"t-10"_s), 0);
    }

    void waiterCash_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("prepaid");
        QTest::addColumn<bool>("roundTotals");
        QTest::addColumn<qint64>("asked");
        // Hundredths below a whole unit are dropped when the location rounds: 12345 becomes 12300.
        // In the last row 12345 - 20000 would be negative, and 0 is asked for instead.
        QTest::newRow("rounded down") << qint64(12345) << qint64(0) << true << qint64(12300);
        QTest::newRow("as it is") << qint64(12345) << qint64(0) << false << qint64(12345);
        QTest::newRow("prepaid above the total") << qint64(12345) << qint64(20000) << false << qint64(0);
    }
    void waiterCash()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, prepaid);
        QFETCH(bool, roundTotals);
        QFETCH(qint64, asked);
        for (auto &order : m_service->state()["orders"]) {
            if (order.value("id", std::string()) == "ord-demo-2") {
                order["total"] = total;
                order["prepaid"] = prepaid;
            }
        }
        // Set before the flows are built and before the log is cleared, as it syncs the store with
        // the service.
        setCapability("roundTotals", roundTotals);
        actAs(waiter());
        m_service->clearLog();
        m_script.confirms = {true};
        velktest::await(m_flows->runAction(TableAction::waiterCash, table(u"t-10"_s)));
        QCOMPARE(
            m_script.asked,
            QStringList{u"Принять %1 UZS наличными? | Чек не печатается сейчас, деньги и чек сверяются на "
                        u"главной кассе. | Принял наличные | Отмена"_s.arg(formatMoney(asked))});
        const QList<standin::Request> sent = closeRequests(u"t-10"_s);
        QCOMPARE(sent.size(), 1);
        // The amount in the payment has to be the one the waiter confirmed, rounding included; its
        // own method keeps it apart from cash taken at a till.
        QCOMPARE(js(sent[0].json().value("payments", Json())),
                 js(Json::array({Json{{"method", "waiter_cash"}, {"amount", asked}}})));
        QCOMPARE(m_script.toasts, QStringList{u"Стол 10: деньги приняты, сверка на кассе"_s});
    }

    void waiterCashWithoutAnswer()
    {
        m_service->script("POST", u"/api/tables/t-10/close-tab"_s, {.drop = true});
        m_script.confirms = {true};
        velktest::await(m_flows->runAction(TableAction::waiterCash, table(u"t-10"_s)));
        QCOMPARE(queuedCloses().size(), 1);
        QCOMPARE(m_script.toasts,
                 QStringList{u"Без связи: 10 оплачен официанту. Сервер узнает, как появится связь"_s});
        // Not confirmed: nothing sent.
        m_script = {};
        // The emptied script has no answer left for the question, which then counts as a "no".
        // Table 1 is used because table 10 already has a close waiting.
        actAs(waiter());
        velktest::await(m_flows->runAction(TableAction::waiterCash, table(u"t-1"_s)));
        QCOMPARE(closeRequests(u"t-1"_s).size(), 0);
    }

    // Table 1's three guests: 40 000, 35 000 and 45 000 UZS.
    void guestByGuest()
    {
        actAs(cashier());
        // Builds the label of a guest who still owes; it must match the option sheet letter for
        // letter.
        const auto owes = [](int guest, qint64 amount) {
            return u"Гость %1: к оплате %2 UZS"_s.arg(guest).arg(formatMoney(amount));
        };
        const QString title = u"Оплата по гостям · 1 | "_s;
        const PaymentResult cash{.payments = Json::array({Json{{"method", "cash"}, {"amount", 3500000}}})};
        // Guest 2 pays, is chosen again, and the list is left.
        m_script.options = {1, 1, std::nullopt};
        m_script.payments = {cash};
        velktest::await(m_flows->runAction(TableAction::splitByGuest, table(u"t-1"_s)));
        const QString afterTwo =
            title + QStringList{owes(1, 4000000), u"Гость 2: оплачено"_s, owes(3, 4500000)}.join(u", "_s);
        // The list is asked three times and the payment once. The second choice of guest 2 opens
        // no dialog, only a toast, and the same list comes back. A guest's payment is asked
        // without extras, unlike the whole bill.
        QCOMPARE(m_script.asked,
                 (QStringList{
                     title + QStringList{owes(1, 4000000), owes(2, 3500000), owes(3, 4500000)}.join(u", "_s),
                     u"payment 3500000 UZS"_s, afterTwo, afterTwo}));
        QCOMPARE(m_script.toasts,
                 (QStringList{u"1: Гость 2 оплатил свою часть"_s, u"Этот гость уже оплатил свою часть"_s}));

        // The other two pay; the last one closes the table and the loop.
        m_script = {};
        // New flows on the same table: guest 2's share must still count as paid, or the two
        // payments below could not close it. The options are still positions in the full list, so
        // 2 is guest 3.
        actAs(cashier());
        const auto exactly = [](qint64 amount) {
            return PaymentResult{.payments = Json::array({Json{{"method", "cash"}, {"amount", amount}}})};
        };
        m_script.options = {0, 2};
        m_script.payments = {exactly(4000000), exactly(4500000)};
        velktest::await(m_flows->runAction(TableAction::splitByGuest, table(u"t-1"_s)));
        QCOMPARE(m_script.toasts,
                 (QStringList{u"1: Гость 1 оплатил свою часть"_s, u"1: счёт закрыт, все гости оплатили"_s}));
        // Two lists and two payments. After the last guest the list does not open again.
        QCOMPARE(m_script.asked.size(), 4);
        QVERIFY(!openAtService("ord-demo-1"));
    }

    void guestByGuestOffline()
    {
        actAs(cashier());
        keepDeviceCopy(u"t-1"_s);
        m_service->setDown(true);
        // The amount is a token one: this test looks at what is queued and said, not at sums.
        const PaymentResult cash{.payments = Json::array({Json{{"method", "cash"}, {"amount", 1}}})};
        // The fourth answer is a spare. The loop should end with the third guest, and a further
        // round would take it and leave one more toast.
        m_script.options = {0, 1, 2, 0};
        m_script.payments = {cash, cash, cash};
        velktest::await(m_flows->runAction(TableAction::splitByGuest, table(u"t-1"_s)));
        QCOMPARE(m_script.toasts,
                 (QStringList{u"Без связи: Гость 1 оплатил, 1. Сервер узнает, как появится связь"_s,
                              u"Без связи: Гость 2 оплатил, 1. Сервер узнает, как появится связь"_s,
                              u"Без связи: все гости оплатили, 1 закрыт"_s}));
        // Each comparison adds 1 or 0. A guest's share is an entry of its own kind, so three
        // guests leave three entries.
        int entries = 0;
        for (const Json &entry : OfflineStore::instance().outbox().pending())
            entries += entry.value("_kind", std::string()) == "pay_guest";
        QCOMPARE(entries, 3);
        QCOMPARE(m_service->count("POST", u"/api/tables/t-1/close-tab"_s), 0);
    }

    void guestByGuestWithoutGuests()
    {
        actAs(cashier());
        // The order stays unpaid but has no lines, so there is no guest to split by, and the flow
        // ends with a toast before the list is asked.
        for (auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == "ord-demo-2")
                order["lines"] = standin::Json::array();
        velktest::await(m_flows->runAction(TableAction::splitByGuest, table(u"t-10"_s)));
        QCOMPARE(m_script.toasts, QStringList{u"На этом столе нет открытого счёта"_s});
    }

    // A close is taken only for exactly the orders it names: by id those the
    // service held when the tab was read, by client id those it saw only in
    // an outbox (and which may have arrived since).
    void closeNamesItsOrders_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("clients");
        QTest::addColumn<bool>("taken");
        const QString late = u"6c1f0a52-0d0e-4a4e-9d1b-1a0b7d1e0098"_s;
        QTest::newRow("the round from an outbox arrived")
            << QStringList{u"ord-demo-2"_s} << QStringList{late} << true;
        // The table holds two rounds and only one is named, so taking the close would mark an
        // unpaid round as paid.
        QTest::newRow("a round nobody named") << QStringList{u"ord-demo-2"_s} << QStringList() << false;
        QTest::newRow("a named order gone")
            << QStringList{u"ord-demo-2"_s, u"ord-gone"_s} << QStringList{late} << false;
        // A client id is enough for an order the service already holds; the id is not needed
        // beside it.
        QTest::newRow("named by client id only")
            << QStringList() << QStringList{u"6c1f0a52-0d0e-4a4e-9d1b-1a0b7d1e0002"_s, late} << true;
    }
    void closeNamesItsOrders()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, clients);
        QFETCH(bool, taken);
        standin::Json round;
        for (const auto &order : m_service->state()["orders"])
            if (order.value("id", std::string()) == "ord-demo-2")
                round = order;
        round["id"] = "ord-late";
        round["clientUuid"] = "6c1f0a52-0d0e-4a4e-9d1b-1a0b7d1e0098";
        // Both rounds now stand on table 10. The copy has the same total, hence the payment of 2 x
        // 5900000 = 11800000 below.
        m_service->state()["orders"].push_back(round);
        OrderRequests::CloseTabExtras extras{
            .clientUuid = u"c-1"_s, .expectOrderIds = ids, .expectClientUuids = clients};
        bool refused = false;
        try {
            // Sent directly and not through the flows, as a flow names what it read itself and
            // could not be made to give these lists.
            velktest::await(OrderRequests(ServiceClient(kLocation))
                                .closeTab(u"t-10"_s,
                                          Json::array({Json{{"method", "cash"}, {"amount", 11800000}}}),
                                          u"u-cashier"_s, extras));
        } catch (const ApiRejected &rejected) {
            // Kept in a flag, so that a row expecting a refusal fails when nothing is thrown.
            refused = true;
            QCOMPARE(rejected.text(), u"Счёт стола изменился"_s);
        }
        QCOMPARE(refused, !taken);
        // Looks at the late round: a taken close pays it even when only its client id was named,
        // and a refused one leaves it open.
        QCOMPARE(openAtService("ord-late"), !taken);
    }
};

VELK_TEST(TableFlowsTest)
#include "table_flows_test.moc"

using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::till;
using namespace velk::floor;
