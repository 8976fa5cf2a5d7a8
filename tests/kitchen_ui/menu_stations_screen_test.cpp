#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/page_window.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/office_load_error.h"
#include "kit/toast_host.h"
#include "kitchen/ui/menu_stations_screen.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::kitchen;
using namespace Qt::StringLiterals;

namespace {

const QString kProductsPath = u"/api/pos/loc-center/products"_s;

// The role stays owner whatever the permissions are, so the no-access test shows that the page
// goes by the permission list, not by the role.
RosterUser menuManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser menuManager()
{
    return menuManager({u"menu.manage"_s});
}

struct ShownMenuStations : velktest::PageWindow
{
    QPointer<MenuStationsScreen> screen;

    // Script the answer before this runs: the screen sends its first products request without the
    // test calling load().
    explicit ShownMenuStations(RosterUser user = menuManager())
    {
        screen = new MenuStationsScreen(ServiceClient(u"loc-center"_s), std::move(user), u"Цеха"_s);
        show(screen);
    }
    // "key · n: a, b" per card, as shown.
    QStringList cards() const
    {
        QStringList out;
        for (QWidget *card : screen->cards()) {
            QStringList names;
            // Chips may be absent, which leaves nothing after the colon, but each card must hold a
            // cardTitle label because it is dereferenced directly. That label already carries the
            // "key · n" part.
            for (QLabel *chip : card->findChildren<QLabel *>(u"stationProduct"_s))
                names.append(chip->text());
            out.append(card->findChild<QLabel *>(u"cardTitle"_s)->text() + u": "_s + names.join(u", "_s));
        }
        return out;
    }
};

} // namespace

// The products-by-station page against the stand-in over loopback.
class MenuStationsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Counts requests as they arrive, so one whose answer is still held back is included.
    qsizetype loads() const { return m_service.logFor("GET", kProductsPath).size(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    // Qt Test runs this after a failed test too, so the location is gone before the next init
    // resets the service.
    void cleanup() { m_location.reset(); }

    void noAccessAsksNothing()
    {
        ShownMenuStations shown(menuManager({u"settings.manage"_s}));
        // Waiting for the error first means the request count below is read after the page has
        // made its decision.
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к меню"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QCOMPARE(loads(), 0);
    }

    // The service's menu, each product under its station, the ones without
    // last.
    void demoMenu()
    {
        ShownMenuStations shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const QList<StationGroup> groups = shown.screen->groups();
        // Guards the indexing of groups[1] below.
        QVERIFY(groups.size() >= 3);
        QCOMPARE(groups.first().key, u"Бар"_s);
        QCOMPARE(groups[1].key, u"Горячий цех"_s);
        QCOMPARE(groups.last().key, u"Без станции"_s);
        QVERIFY(groups[0].names.contains(u"Латте"_s));
        // The count is tested first, so the log entry at index 0 exists when its query is read.
        QVERIFY(loads() == 1 &&
                m_service.logFor("GET", kProductsPath)[0].queryValue(u"userId"_s) == u"u-owner"_s);
    }

    void shown_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("cards");
        // " Гриль" and "Гриль " trim to one station with two products in answer order, while
        // "гриль" keeps its own card because case counts. Хлеб, whose station is literally "Без
        // станции", joins Вода, which has none, and that card comes last.
        QTest::newRow("groups by station")
            << QByteArray(
                   R"({"products":[{"name":"Плов","station":" Гриль"},{"name":"Чай","station":"Бар"},)"
                   R"({"name":"Шашлык","station":"Гриль "},{"name":"Вода"},{"name":"Хлеб","station":"Без станции"},)"
                   R"({"name":"Кебаб","station":"гриль"}]})")
            << QStringList{u"Бар · 1: Чай"_s, u"Гриль · 2: Плов, Шашлык"_s, u"гриль · 1: Кебаб"_s,
                           u"Без станции · 2: Вода, Хлеб"_s};
        // An empty station counts as none, and a product without a name is still counted: two
        // products, with an empty second name after the comma.
        QTest::newRow("none with a station") << QByteArray(R"({"products":[{"name":"Вода"},{"station":""}]})")
                                             << QStringList{u"Без станции · 2: Вода, "_s};
        // A bare array is read just like the object with a products field.
        QTest::newRow("a list answer")
            << QByteArray(R"([{"name":"Чай","station":"Бар"}])") << QStringList{u"Бар · 1: Чай"_s};
    }

    void shown()
    {
        QFETCH(QByteArray, answer);
        m_service.script("GET", kProductsPath, {.body = answer});
        ShownMenuStations shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QTEST(shown.cards(), "cards");
        QVERIFY(shown.screen->findChild<QLabel *>(u"menuStationsHint"_s)->isVisible());
    }

    void emptyMenu()
    {
        m_service.script("GET", kProductsPath, {.body = R"({"products":[]})"});
        ShownMenuStations shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"В меню пока нет ни одной позиции"_s);
    }

    void failedLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::newRow("refused: the list never reads a refusal") << 403 << false;
        QTest::newRow("failing") << 502 << false;
        QTest::newRow("no answer") << 200 << true;
    }

    // A failed load offers a retry, which loads again.
    void failedLoad()
    {
        QFETCH(int, status);
        QFETCH(bool, drop);
        // All three rows expect the same connection text, so the message in the body must not
        // reach the user, not even with the 403.
        m_service.script("GET", kProductsPath,
                         {.status = status, .body = R"({"message":"Нельзя"})", .drop = drop});
        ShownMenuStations shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        auto *retry = qobject_cast<QAbstractButton *>(shown.screen->loadError()->retryButton());
        QVERIFY(retry);
        m_service.clearScripts();
        const qsizetype before = loads();
        retry->click();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QVERIFY(loads() > before);
    }

    // Only the latest load's answer is shown: an earlier one arriving late
    // is dropped.
    void latestLoadOnly()
    {
        // Used once and held, this answer belongs to the first request alone and waits there until
        // releaseHeld().
        m_service.script(
            "GET", kProductsPath,
            {.body = R"({"products":[{"name":"Старое","station":"A"}]})", .times = 1, .held = true});
        ShownMenuStations shown;
        // The first request has to arrive before the next script is set, or it could be given the
        // new answer instead of the held one.
        QTRY_COMPARE(loads(), 1);
        m_service.script("GET", kProductsPath, {.body = R"({"products":[{"name":"Новое","station":"B"}]})"});
        shown.screen->load();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.cards(), QStringList{u"B · 1: Новое"_s});
        int released = 0;
        // Polled because a call may find nothing to release yet; the sum keeps the result of
        // whichever call succeeds.
        QTRY_VERIFY((released += m_service.releaseHeld()) > 0);
        // The late answer has had its turn when a third load is answered.
        shown.screen->load();
        QTRY_COMPARE(loads(), 3);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.cards(), QStringList{u"B · 1: Новое"_s});
    }
};

VELK_TEST(MenuStationsScreenTest)
#include "menu_stations_screen_test.moc"
