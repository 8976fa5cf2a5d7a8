#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/menu.h"
#include "floor/table_flows.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QTest>

using namespace velk;
using namespace Qt::StringLiterals;

namespace {

const QString kLocation = u"loc-center"_s;

// The screen's side of the flows, answered from a script: what each dialog
// was asked and what it answered, the tills opened and the toasts shown.
struct ScriptedSeam
{
    QList<std::optional<int>> options;    // answers of the option sheets, in turn
    QList<std::optional<qint64>> numbers; // answers of the keypads, in turn
    QStringList asked;                    // titles, with the options or the keypad's range
    QList<TillOpening> tills;
    QStringList toasts;

    TableSeam seam()
    {
        return {
            .pickOption = [this](QString title, QStringList labels) -> QCoro::Task<std::optional<int>> {
                asked.append(title + u" | "_s + labels.join(u", "_s));
                co_return options.isEmpty() ? std::nullopt : options.takeFirst();
            },
            .pickNumber = [this](QString title, qint64 initial, qint64 min,
                                 qint64 max) -> QCoro::Task<std::optional<qint64>> {
                asked.append(u"%1 | %2 in %3..%4"_s.arg(title).arg(initial).arg(min).arg(max));
                co_return numbers.isEmpty() ? std::nullopt : numbers.takeFirst();
            },
            .openTill = [this](TillOpening opening) -> QCoro::Task<> {
                tills.append(opening);
                co_return;
            },
            .toast = [this](QString text,
                            bool error) { toasts.append((error ? u"! "_s : QString()) + text); },
        };
    }
};

RosterUser waiter()
{
    return {.id = u"u-waiter"_s,
            .name = u"Нигора Саидова"_s,
            .role = u"waiter"_s,
            .permissions = {u"order.pay_to_waiter"_s},
            .accessTypes = {u"waiter"_s}};
}

} // namespace

// Taps on tables and the one road of the tab, against the stand-in over
// loopback with the store of the demo location, on the test clock.
class TableFlowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<standin::StandIn> m_service;
    std::unique_ptr<TestClock> m_clock;
    ScriptedSeam m_script;
    std::unique_ptr<TableFlows> m_flows;

    MenuTable table(const QString &id) const
    {
        for (const MenuTable &t : OfflineStore::instance().menu()->tables)
            if (t.id == id)
                return t;
        qFatal("no table %s", qPrintable(id));
    }

    int tabGets(const QString &tableId) const
    {
        return m_service->count("GET", u"/api/tables/%1/tab"_s.arg(tableId));
    }

    std::optional<TableTab> readTab(const QString &tableId, bool allowOffline)
    {
        return velktest::await(m_flows->tab(table(tableId), allowOffline));
    }

    // A first good read leaves the device's copy of the tab behind.
    void keepDeviceCopy(const QString &tableId)
    {
        QVERIFY(readTab(tableId, false));
        QTRY_VERIFY(OfflineStore::instance().feed().cachedTab(tableId));
    }

private Q_SLOTS:
    void init()
    {
        m_stores = std::make_unique<InstalledStores>();
        OutboxJournal::setFolder(m_stores->path(u"journal"_s));
        m_clock = std::make_unique<TestClock>();
        Clock::setInstance(m_clock.get());
        m_service = std::make_unique<standin::StandIn>();
        QVERIFY(m_service->listen());
        m_service->addDemoTabs();
        velkHttp().identity().setBase(m_service->baseUrl());
        velkHttp().identity().setToken(m_service->issueToken(kLocation));
        OfflineStore &store = OfflineStore::instance();
        velktest::await(store.start(kLocation));
        velktest::await(store.sync());
        velktest::await(store.feed().refreshTables());
        m_script = {};
        m_flows = std::make_unique<TableFlows>(ServiceClient(kLocation), waiter(), m_script.seam());
        m_flows->setFloor(TablesFloor::of(store.feed().tables()));
        QVERIFY(m_flows->floor().busy(u"t-1"_s));
        // The store's own background reads of changed tabs are over.
        QTRY_VERIFY(store.feed().cachedTab(u"t-1"_s));
        m_service->clearLog();
    }

    void cleanup()
    {
        m_flows.reset();
        OfflineStore::instance().clear();
        m_service.reset();
        Clock::setInstance(nullptr);
        m_clock.reset();
        m_stores.reset();
    }

    void prefetchIsFreshFor30Seconds_data()
    {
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
        QVERIFY(m_flows->floor().reservation(u"t-3"_s));
        m_service->setDown(serviceDown);
        m_script.options = {choice};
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
            QCOMPARE(m_service->count("PATCH", u"/api/reservations/res-6"_s), serviceDown ? 0 : 1);
            if (!serviceDown)
                QCOMPARE(
                    m_service->logFor("PATCH", u"/api/reservations/res-6"_s)[0].json().value("status", ""),
                    "seated");
        } else {
            QCOMPARE(m_script.asked.value(1), u"3: сколько гостей? | 6 in 1..50"_s);
            QCOMPARE(till.guests, std::optional<int>(2));
            QVERIFY(!till.reservationId);
            QCOMPARE(till.prepaid, 0);
        }
    }

    void busyTable_data()
    {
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
        QTRY_COMPARE(tabGets(u"t-1"_s), 1); // read ahead as the sheet opened
        QCOMPARE(m_script.tills.size(), choice ? 1 : 0);
        if (choice) {
            QCOMPARE(m_script.tills[0].table->id, u"t-1"_s);
            QVERIFY(!m_script.tills[0].guests);
            QVERIFY(!m_script.tills[0].reservationId);
        }
    }

    void goneFlowsStopQuietly()
    {
        bool asked = false;
        TableSeam seam = m_script.seam();
        seam.pickNumber = [&](QString, qint64, qint64, qint64) -> QCoro::Task<std::optional<qint64>> {
            asked = true;
            m_flows.reset(); // the screen closed while the keypad was open
            co_return 4;
        };
        m_flows = std::make_unique<TableFlows>(ServiceClient(kLocation), waiter(), seam);
        velktest::await(m_flows->tapTable(table(u"t-2"_s)));
        QVERIFY(asked);
        QVERIFY(m_script.tills.isEmpty());
    }
};

VELK_TEST(TableFlowsTest)
#include "table_flows_test.moc"
