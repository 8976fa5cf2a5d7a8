#pragma once

#include "await.h"
#include "installed_stores.h"

#include "core/menu/menu.h"
#include "floor/table_flows.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"
#include "sync/orders_feed.h"
#include "sync/outbox.h"
#include "sync/outbox_journal.h"

#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::floor;
using namespace Qt::StringLiterals;

// The screen's side of the flows, answered from a script: what each dialog
// was asked and what it answered, the tills opened, the toasts and slips shown.
struct ScriptedSeam
{
    QList<std::optional<int>> options;            // answers of the option sheets, in turn
    QList<std::optional<qint64>> numbers;         // answers of the keypads, in turn
    QStringList asked;                            // titles, with the options or the keypad's range
    QList<std::optional<PaymentResult>> payments; // answers of the payment dialogs, in turn
    QList<bool> confirms;                         // answers of the questions, in turn
    std::function<void()> beforePayment;          // what happens elsewhere while the dialog is open
    QList<TillOpening> tills;
    QStringList toasts;
    struct Slip
    {
        QString title;
        QStringList lines;
        PrinterSettings printer;
    };
    QList<Slip> slips;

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
            .takePayment = [this](QString currency, qint64 due,
                                  bool extras) -> QCoro::Task<std::optional<PaymentResult>> {
                asked.append(
                    u"payment %1 %2%3"_s.arg(due).arg(currency, extras ? u" with extras"_s : QString()));
                if (beforePayment)
                    beforePayment();
                co_return payments.isEmpty() ? std::nullopt : payments.takeFirst();
            },
            .confirm = [this](QString title, QString message, QString confirm,
                              QString cancel) -> QCoro::Task<bool> {
                asked.append(QStringList{title, message, confirm, cancel}.join(u" | "_s));
                co_return !confirms.isEmpty() && confirms.takeFirst();
            },
            .openTill = [this](TillOpening opening) -> QCoro::Task<> {
                tills.append(opening);
                co_return;
            },
            .toast = [this](QString text,
                            bool error) { toasts.append((error ? u"! "_s : QString()) + text); },
            .showSlip = [this](QString title, QStringList lines, PrinterSettings printer) -> QCoro::Task<> {
                slips.append({.title = title, .lines = lines, .printer = printer});
                co_return;
            },
        };
    }
};

// JSON compared as its text.
inline QString js(const Json &value)
{
    return QString::fromStdString(value.dump());
}

inline RosterUser waiter()
{
    return {.id = u"u-waiter"_s,
            .name = u"Нигора Саидова"_s,
            .role = u"waiter"_s,
            .permissions = {u"order.pay_to_waiter"_s},
            .accessTypes = {u"waiter"_s}};
}

inline RosterUser cashier()
{
    return {.id = u"u-cashier"_s,
            .name = u"Тимур Юсупов"_s,
            .role = u"cashier"_s,
            .permissions = {u"order.pay"_s, u"shift.manage"_s, u"cash.manage"_s},
            .accessTypes = {u"till"_s}};
}

// The table flows against the stand-in over loopback with the store of the
// demo location, on the test clock; a test class sets it up in init() and
// tears it down in cleanup().
struct TableFlowsFixture
{
    inline static const QString kLocation = u"loc-center"_s;

    std::unique_ptr<InstalledStores> m_stores;
    std::unique_ptr<standin::StandIn> m_service;
    std::unique_ptr<TestClock> m_clock;
    ScriptedSeam m_script;
    std::unique_ptr<TableFlows> m_flows;

    void setUp()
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
        m_flows = std::make_unique<TableFlows>(OfflineStore::instance(), ServiceClient(kLocation), waiter(),
                                               m_script.seam());
        m_flows->setFloor(TablesFloor::of(store.feed().tables()));
        QVERIFY(m_flows->floor().busy(u"t-1"_s));
        // The store's own background reads of changed tabs are over.
        QTRY_VERIFY(store.feed().cachedTab(u"t-1"_s));
        m_service->clearLog();
    }

    void tearDown()
    {
        m_flows.reset();
        OfflineStore::instance().clear();
        m_service.reset();
        Clock::setInstance(nullptr);
        m_clock.reset();
        m_stores.reset();
    }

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

    // The outbox's entries of one kind, in order.
    QList<Json> queued(const char *kind) const
    {
        QList<Json> out;
        for (const Json &entry : OfflineStore::instance().outbox().entries())
            if (entry.value("_kind", std::string()) == kind)
                out.append(entry);
        return out;
    }

    // The location's switches as the store reads them after a sync.
    void setCapability(const char *key, bool on)
    {
        m_service->state()["locations"][0]["capabilities"][key] = on;
        velktest::await(OfflineStore::instance().syncNow());
    }

    void actAs(const RosterUser &user)
    {
        m_flows = std::make_unique<TableFlows>(OfflineStore::instance(), ServiceClient(kLocation), user,
                                               m_script.seam());
        m_flows->setFloor(TablesFloor::of(OfflineStore::instance().feed().tables()));
    }
};
