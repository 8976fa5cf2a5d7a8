#include "await.h"
#include "bookings_ground.h"
#include "started_location.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "floor/bookings/stop_list_changes.h"
#include "floor/ui/bookings/stop_list_screen.h"
#include "floor/ui/bookings/stop_list_view.h"
#include "kit/office/office_search_field.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

const QString kStopLocation = u"loc-center"_s;
const RosterUser kManager{
    .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = {u"stoplist.manage"_s}};
const RosterUser kOwnerWithout{.id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s};
const QString kLemonade = u"Лимонад классический"_s;

using ShownStopList = ShownBookings<StopListScreen>;

QStringList texts(StopListView *view)
{
    QStringList out;
    for (int i = 0; i < view->rows().size(); ++i) {
        const StopListRow &row = view->rows()[i];
        QString text = view->rowText(i);
        if (row.kind == StopListRow::Kind::Product)
            text = (row.stopped ? u"[x] "_s : u"[ ] "_s) + text;
        out << text;
    }
    return out;
}

// The last row of the product (its place in its category).
int productRow(StopListView *view, const QString &label)
{
    for (int i = int(view->rows().size()) - 1; i >= 0; --i) {
        if (view->rows()[i].kind == StopListRow::Kind::Product && view->rowText(i) == label)
            return i;
    }
    return -1;
}

bool stopped(const QString &productId)
{
    const auto menu = OfflineStore::instance().menu();
    return menu && menu->stopListProductIds.contains(productId);
}

Json serviceList(standin::StandIn &service)
{
    return service.state()["stopList"]["loc-center"];
}

} // namespace

// The stop list against the stand-in over loopback.
class StopListScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    void tapSwitch(ShownStopList &shown, const QString &label)
    {
        StopListView *view = shown.screen->view();
        const int row = productRow(view, label);
        QVERIFY(row >= 0);
        view->ensureVisible(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->switchRect(row).center());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }

    void init()
    {
        m_service.reset();
        m_service.state()["stopList"]["loc-center"].push_back("p-latte");
        m_location = std::make_unique<StartedLocation>(m_service, kStopLocation);
        velktest::await(OfflineStore::instance().sync());
    }

    void cleanup()
    {
        settle();
        m_location.reset();
    }

    // The stopped products first under their count, in menu order, then
    // again switched on in their categories.
    void sections()
    {
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kManager));
        QCOMPARE(shown.screen->showing(), u"list"_s);
        const QStringList rows = texts(shown.screen->view());
        QCOMPARE(rows.mid(0, 3),
                 (QStringList{u"Сейчас в стоп-листе: 2"_s, u"[x] Латте"_s, u"[x] "_s + kLemonade}));
        QCOMPARE(rows.count(u"[x] Латте"_s), 2);
        QCOMPARE(rows.count(u"[x] "_s + kLemonade), 2);
        QCOMPARE(rows.at(3), u"Горячие напитки"_s);
        QVERIFY(rows.contains(u"[ ] Лимонад с мятой"_s));
    }

    // A search hides the stopped section, ignores case and the spaces around
    // it, matches any language's name and leaves out categories without a
    // match; nothing found says so.
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("another language, case and spaces")
            << u"  KLASSIK limonad "_s << QStringList{u"Лимонады"_s, u"[x] "_s + kLemonade};
        QTest::newRow("two categories")
            << u"лимонад"_s
            << QStringList{u"Лимонады"_s, u"[x] "_s + kLemonade, u"Домашние"_s, u"[ ] Лимонад с мятой"_s};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, rows);
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kManager));
        typeText(shown.screen->search()->editor(), query);
        QCOMPARE(texts(shown.screen->view()), rows);
        typeText(shown.screen->search()->editor(), u"ъъъ"_s);
        QCOMPARE(shown.screen->showing(), u"none"_s);
        QCOMPARE(shown.screen->messageLabel()->text(), u"Ничего не найдено. Проверьте написание"_s);
        shown.tap(shown.screen->search()->clearButton());
        QCOMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(texts(shown.screen->view()).first(), u"Сейчас в стоп-листе: 2"_s);
    }

    // Without the permission in the list, an owner too: the toast, nothing
    // moves and nothing is sent.
    void withoutPermission()
    {
        m_service.clearLog();
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kOwnerWithout));
        tapSwitch(shown, u"Лимонад с мятой"_s);
        QTRY_COMPARE(shown.toast(), u"У вашей роли нет прав на стоп-лист"_s);
        QVERIFY(!stopped(u"p-mint-lemonade"_s));
        QVERIFY(texts(shown.screen->view()).contains(u"[ ] Лимонад с мятой"_s));
        QCOMPARE(m_service.count("POST", u"/api/stop-list"_s), 0);
    }

    // Stopping goes out with reason null, resuming with the three query
    // items; the menu changes at once and stays so once the service took it.
    void stopAndResume()
    {
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kManager));
        m_service.script("POST", u"/api/stop-list"_s, {.times = 1, .applyFirst = true, .held = true});
        tapSwitch(shown, u"Лимонад с мятой"_s);
        QVERIFY(stopped(u"p-mint-lemonade"_s));
        QCOMPARE(texts(shown.screen->view()).first(), u"Сейчас в стоп-листе: 3"_s);
        QVERIFY(shown.screen->changes()->isInFlight(u"p-mint-lemonade"_s));
        QTRY_COMPARE(m_service.count("POST", u"/api/stop-list"_s), 1);
        tapSwitch(shown, u"Лимонад с мятой"_s); // under way: no second change
        settle();
        QCOMPARE(m_service.count("DELETE", u"/api/stop-list"_s), 0);
        m_service.releaseHeld();
        QTRY_COMPARE(shown.toast(), u"«Лимонад с мятой» в стоп-листе"_s);
        QCOMPARE(json::dump(m_service.logFor("POST", u"/api/stop-list"_s).first().json()),
                 json::dump(Json({{"locationId", "loc-center"},
                                  {"productId", "p-mint-lemonade"},
                                  {"userId", "u-owner"},
                                  {"reason", nullptr}})));
        QVERIFY(!shown.screen->changes()->isInFlight(u"p-mint-lemonade"_s));

        tapSwitch(shown, kLemonade);
        QVERIFY(!stopped(u"p-lemonade"_s));
        QTRY_COMPARE(shown.toast(), u"«Лимонад классический» снова в продаже"_s);
        QCOMPARE(m_service.logFor("DELETE", u"/api/stop-list"_s).first().target,
                 QByteArray("/api/stop-list?locationId=loc-center&productId=p-lemonade&userId=u-owner"));
        QVERIFY(json::dump(serviceList(m_service)).indexOf("\"p-lemonade\"") < 0);
        QTRY_VERIFY(!OfflineStore::instance().isSyncing());
        QVERIFY(!stopped(u"p-lemonade"_s));
    }

    // A menu read the service answered before it took a change does not
    // undo the change when its answer lands; a read made after the change
    // settles is the service's word again, also for a change made elsewhere.
    void readAnsweredBeforeTheChange()
    {
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kManager));
        const QString menuPath = u"/api/pos/loc-center/menu"_s;
        const int readsBefore = m_service.count("GET", menuPath);
        // Another till stops a product, so the read brings a menu, not "unchanged".
        m_service.state()["stopList"]["loc-center"].push_back("p-mint-lemonade");
        m_service.script("GET", menuPath, {.times = 1, .applyFirst = true, .held = true});
        auto staleRead = OfflineStore::instance().sync();
        QTRY_COMPARE(m_service.count("GET", menuPath), readsBefore + 1);

        tapSwitch(shown, kLemonade);
        QTRY_COMPARE(shown.toast(), u"«Лимонад классический» снова в продаже"_s);
        QVERIFY(json::dump(serviceList(m_service)).indexOf("\"p-lemonade\"") < 0);
        m_service.releaseHeld();
        velktest::await(std::move(staleRead));
        QVERIFY(stopped(u"p-mint-lemonade"_s));
        QVERIFY(!stopped(u"p-lemonade"_s));
        QVERIFY(texts(shown.screen->view()).contains(u"[ ] "_s + kLemonade));

        // The read the change asked for lands; then another till stops it.
        QTRY_COMPARE(m_service.count("GET", menuPath), readsBefore + 2);
        QTRY_VERIFY(!OfflineStore::instance().isSyncing());
        m_service.state()["stopList"]["loc-center"].push_back("p-lemonade");
        velktest::await(OfflineStore::instance().syncNow());
        QVERIFY(stopped(u"p-lemonade"_s));
    }

    // A refusal or no answer puts the switch and the menu back, with the
    // service's text or the online-only one.
    void failures_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("toast");
        QTest::newRow("stop refused")
            << u"Лимонад с мятой"_s << u"p-mint-lemonade"_s << false << u"Недостаточно прав"_s;
        QTest::newRow("resume without the service")
            << kLemonade << u"p-lemonade"_s << true << u"Нет связи с сервером: стоп-лист меняется онлайн"_s;
    }

    void failures()
    {
        QFETCH(QString, label);
        QFETCH(QString, id);
        QFETCH(bool, down);
        QFETCH(QString, toast);
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kManager));
        const bool before = stopped(id);
        const QStringList rows = texts(shown.screen->view());
        m_service.script("POST", u"/api/stop-list"_s,
                         {.status = 403, .body = R"({"message":"Недостаточно прав"})"});
        m_service.setDown(down);
        tapSwitch(shown, label);
        QCOMPARE(stopped(id), !before);
        QTRY_COMPARE(shown.toast(), toast);
        QCOMPARE(stopped(id), before);
        QCOMPARE(texts(shown.screen->view()), rows);
    }

    void noMenu()
    {
        OfflineStore::instance().clear();
        ShownStopList shown(new StopListScreen(ServiceClient(kStopLocation), kManager));
        QCOMPARE(shown.screen->showing(), u"menu"_s);
        QCOMPARE(shown.screen->messageLabel()->text(),
                 u"Меню ещё не загружено. Подключите интернет, оно подтянется само"_s);
    }
};

VELK_TEST(StopListScreenTest)

#include "stop_list_screen_test.moc"
