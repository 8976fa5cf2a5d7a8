#include "started_location.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/ui/purchase_orders_screen.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The id is repeated inside both paths below, so the three change together: paths are compared
// whole with those the service logged.
const QString kOrderListLocation = u"loc-center"_s;
const QString kOrdersPath = u"/api/pos/loc-center/purchase-orders"_s;
const QString kOrderSuppliersPath = u"/api/pos/loc-center/suppliers"_s;

RosterUser buyer(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser buyer()
{
    // With this permission the lists load; ownerWithoutThePermission passes a different one and
    // gets the error page, although the role is still "owner".
    return buyer({u"suppliers.manage"_s});
}

// The navigator is a child of the window and goes with it. The screen is held by QPointer, which
// turns null should the page be deleted first.
struct ShownOrders
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<PurchaseOrdersScreen> screen;

    explicit ShownOrders(RosterUser user = buyer())
    {
        window.resize(1024, 700);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new PurchaseOrdersScreen(ServiceClient(kOrderListLocation), std::move(user), u"Закупки"_s);
        navigator->push(screen);
        window.show();
        // A failing QVERIFY returns from this constructor alone: the failure is recorded, and the
        // test body still runs.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Gives one name per visible row, in row order, so a supplier with several orders appears
    // several times.
    QStringList suppliersShown() const
    {
        QStringList names;
        for (int i = 0; i < screen->rows()->rowCount(); ++i)
            names.append(screen->rows()->shown(i).cells[0].text);
        return names;
    }
    // setText replaces the whole query in one step and emits textChanged, not textEdited.
    void search(const QString &query) { screen->listBody()->searchField()->editor()->setText(query); }
};

} // namespace

// The purchase order list against the stand-in over loopback.
class PurchaseOrdersScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Built on m_service and declared after it, so it is destroyed first.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Tests compare absolute request counts, such as 0 or 1, so nothing may carry over from
        // the test before.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kOrderListLocation);
    }
    void cleanup() { m_location.reset(); }

    // No owner bypass: the page says so, offers nothing, asks nothing.
    void ownerWithoutThePermission()
    {
        ShownOrders shown(buyer({u"stock.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к закупкам"_s);
        // A failed load does offer a retry button; failedLoadAndRetry checks that case.
        QVERIFY(!shown.screen->loadError()->retryButton());
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        QCOMPARE(m_service.count("GET", kOrdersPath), 0);
        QCOMPARE(m_service.count("GET", kOrderSuppliersPath), 0);
    }

    // Orders first, then the suppliers; each row its caption and its badge.
    void rowsWithCaptionsAndBadges()
    {
        ShownOrders shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->suppliers()->size(), size_t(3));
        const QList<standin::Request> log = m_service.log();
        // First position of each path in the log, with -1 for a path not seen. Suppliers never
        // asked for also fail the check below: with orders at 0 and suppliers at -1, 0 < -1 is
        // false.
        qsizetype orders = -1;
        qsizetype suppliers = -1;
        for (qsizetype i = 0; i < log.size(); ++i) {
            if (log[i].path == kOrdersPath && orders < 0)
                orders = i;
            if (log[i].path == kOrderSuppliersPath && suppliers < 0)
                suppliers = i;
        }
        QVERIFY(orders >= 0 && orders < suppliers);
        QCOMPARE(shown.suppliersShown(),
                 (QStringList{u"ФруктОпт"_s, u"Молочный двор"_s, u"ФруктОпт"_s, u"ФруктОпт"_s}));
        // In row order, which runs from the highest order number down: row 0 is order 4 and row 2
        // is order 2. Colours are opaque ARGB values.
        const QList<std::pair<QString, QRgb>> badges{{u"Черновик"_s, 0xFFFFD60A},
                                                     {u"Заказан"_s, 0xFF0A84FF},
                                                     {u"Получен"_s, 0xFF30D158},
                                                     {u"Отменён"_s, 0xFFAEAEB2}};
        for (int i = 0; i < 4; ++i) {
            const OfficeTableRow &row = shown.screen->rows()->shown(i);
            QVERIFY(row.options.badge);
            QCOMPARE(row.options.badge->text, badges[i].first);
            QCOMPARE(row.options.badge->colour, badges[i].second);
        }
        // Under Asia/Tashkent (UTC+5); the invoice number trimmed.
        QCOMPARE(*shown.screen->rows()->shown(2).options.sub,
                 u"Заказ №2 · 01.03.2026 10:15 · 3 позиций · Накладная №A-12 от 01.03.2026"_s);
        QVERIFY(shown.screen->addButton()->isActive());
    }

    // A row without number or invoice keeps one separator between what it has.
    void captionLeavesEmptyPartsOut()
    {
        // The time is UTC and shows five hours later, 09:07 becoming 14:07. An invoice number of
        // blanks counts as none, a missing supplier name leaves the cell empty, and a missing
        // status shows as a draft.
        m_service.script("GET", kOrdersPath,
                         {.body = R"({"purchaseOrders":[{"id":"x","createdAt":"2026-03-05T09:07:00Z",)"
                                  R"("lineCount":5,"invoiceNumber":"  "}]})"});
        ShownOrders shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const OfficeTableRow &row = shown.screen->rows()->shown(0);
        QCOMPARE(*row.options.sub, u"05.03.2026 14:07 · 5 позиций"_s);
        QCOMPARE(row.cells[0].text, QString());
        QCOMPARE(row.options.badge->text, u"Черновик"_s);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("captions"); // the start of each shown row's caption
        QTest::newRow("invoice number") << u"a-12"_s << QStringList{u"Заказ №2"_s};
        // Finds order 3 alone, though order 2 has "3 позиций" in its caption: the query is not
        // matched against the whole caption.
        QTest::newRow("number") << u"3"_s << QStringList{u"Заказ №3"_s};
        QTest::newRow("supplier") << u"молочный"_s << QStringList{u"Заказ №3"_s};
        QTest::newRow("blank") << u"   "_s
                               << QStringList{u"Заказ №4"_s, u"Заказ №3"_s, u"Заказ №2"_s, u"Заказ №1"_s};
        QTest::newRow("nothing") << u"нет такого"_s << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, captions);
        ShownOrders shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.search(query);
        QStringList shownCaptions;
        // Keeps what precedes the first separator, so "Заказ №2 · 01.03.2026 10:15 · …" gives
        // "Заказ №2". Rows are read without waiting, as the filter applies as soon as the text is
        // set.
        for (int i = 0; i < shown.screen->rows()->rowCount(); ++i)
            shownCaptions.append(shown.screen->rows()->shown(i).options.sub->section(u" · "_s, 0, 0));
        QCOMPARE(shownCaptions, captions);
        QCOMPARE(shown.screen->listBody()->noMatchesLabel()->isVisibleTo(shown.screen), captions.isEmpty());
    }

    // No orders: the text alone, no search field, and the way to a first one.
    void emptyList()
    {
        m_service.script("GET", kOrdersPath, {.body = R"({"purchaseOrders":[]})"});
        ShownOrders shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"Заказов поставщикам пока нет"_s);
        QVERIFY(!shown.screen->listBody()->isVisibleTo(shown.screen));
        QVERIFY(shown.screen->addButton()->isVisibleTo(shown.screen));
        QVERIFY(shown.screen->addButton()->isActive());
    }

    // Either list failing fails the load; a retry that succeeds shows the list.
    void failedLoadAndRetry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("orders") << kOrdersPath;
        QTest::newRow("suppliers") << kOrderSuppliersPath;
    }
    void failedLoadAndRetry()
    {
        QFETCH(QString, path);
        // Only the first request to this path fails, so the retry gets the usual answer and its
        // four rows.
        m_service.script("GET", path, {.status = 500, .body = "{}", .times = 1});
        ShownOrders shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        auto *retry = qobject_cast<QAbstractButton *>(shown.screen->loadError()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->rows()->rowCount(), 4);
        QVERIFY(shown.screen->addButton()->isVisibleTo(shown.screen));
    }

    // A load overtaken by a newer one changes nothing when its answer comes.
    void lateAnswerIsDropped()
    {
        m_service.script(
            "GET", kOrdersPath,
            {.body = R"({"purchaseOrders":[{"id":"late","supplierName":"Поздний","lineCount":1}]})",
             .times = 1,
             .held = true});
        ShownOrders shown;
        // The first request must have reached the service before the second load starts, or the
        // held answer, good for one request, could go to the second.
        QTRY_COMPARE(m_service.count("GET", kOrdersPath), 1);
        shown.screen->load();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QTRY_VERIFY(!shown.screen->isLoading());
        QCOMPARE(shown.screen->rows()->rowCount(), 4);
        // The late answer goes out before the next load is asked for; that
        // load fails, so the rows it leaves are the ones applied last.
        m_service.script("GET", kOrdersPath, {.status = 500, .body = "{}", .times = 1});
        QCOMPARE(m_service.releaseHeld(), 1);
        shown.screen->load();
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        // One supplier request in all, from the second load: the overtaken load did not go on to
        // suppliers after its late answer, and the third stopped at the failed orders.
        QCOMPARE(m_service.count("GET", kOrderSuppliersPath), 1);
        QCOMPARE(shown.screen->rows()->rowCount(), 4);
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"ФруктОпт"_s);
    }

    // "Добавить" is off while a load runs; after an order was created it
    // waits for the list to load again, and a page left without one loads
    // nothing.
    void addWaitsForTheReload()
    {
        ShownOrders shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QList<Json> handed;
        bool created = false;
        // The opener reads "created" by reference when it runs, so the same one reports no order
        // on the first call and a new order on the second.
        shown.screen->setNewOrderOpener([&](PurchaseOrdersScreen *, Json suppliers) -> QCoro::Task<bool> {
            handed.append(suppliers);
            co_return created;
        });
        shown.screen->create();
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed[0].size(), size_t(3));
        created = true;
        // Holding the answer keeps the reload unfinished, so the state in between can be checked.
        m_service.script("GET", kOrdersPath, {.times = 1, .applyFirst = true, .held = true});
        // Drops the first load's requests, so the count of 1 below belongs to the reload.
        m_service.clearLog();
        bool finished = false;
        // The page and the flag are parameters, not captures: the lambda is a temporary that is
        // gone once this statement ends, while its coroutine is still suspended and keeps its
        // parameters in its own frame.
        [](PurchaseOrdersScreen *screen, bool &done) -> QCoro::Task<> {
            co_await screen->create();
            done = true;
        }(shown.screen, finished);
        QTRY_COMPARE(m_service.count("GET", kOrdersPath), 1);
        QVERIFY(!shown.screen->addButton()->isActive());
        QCOMPARE(shown.screen->showing(), u"list"_s);
        // create() finishes only after the reload has been answered, not when the opener returns.
        QVERIFY(!finished);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(finished);
        QVERIFY(shown.screen->addButton()->isActive());
        QCOMPARE(handed.size(), 2);
    }
};

VELK_TEST(PurchaseOrdersScreenTest)

#include "purchase_orders_screen_test.moc"
