/*
 * Checks two list pages, one for price lists and one for size scales, through their common
 * EditorListScreen interface, so that one test body serves both. Data rows name the screen, the
 * user's permissions and the expected outcome; the name decides both the page to open and the path
 * whose answers are scripted and requests counted. One test covers how a load ends: a missing
 * permission, a failure or a list. The other holds back the first answer until a second load has
 * finished, to check that a late answer doesn't replace newer rows.
 */
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "office/editor_list.h"
#include "office/ui/menu_price_lists_screen.h"
#include "office/ui/menu_size_scales_screen.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kListsLocation = u"loc-center"_s;

// Any name other than priceLists means the size scales, here and in openedScreen(), so a mistyped
// name in a data row would quietly test the wrong page.
QString pathOf(const QString &screen)
{
    return u"/api/pos/loc-center/"_s + (screen == u"priceLists" ? u"price-lists"_s : u"size-scales"_s);
}

// The user carries just the given permissions; the owner role alone does not open the page, as the
// refused data rows show. The new page has no parent here and goes straight to ShownPage.
EditorListScreen *openedScreen(const QString &screen, QStringList permissions)
{
    RosterUser user{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
    if (screen == u"priceLists")
        return new MenuPriceListsScreen(ServiceClient(kListsLocation), user, u"Прайс-листы"_s);
    return new MenuSizeScalesScreen(ServiceClient(kListsLocation), user);
}

// Each shown row as "cell | cell | line under them".
QStringList shownRows(const EditorListScreen &page)
{
    QStringList out;
    for (int i = 0; i < page.rows()->rowCount(); ++i) {
        QStringList cells;
        for (const OfficeCell &cell : page.rows()->shown(i).cells)
            cells.append(cell.text);
        // The line under the cells is joined like one more cell, and a row without it gets no
        // trailing separator.
        if (const auto &sub = page.rows()->shown(i).options.sub)
            cells.append(*sub);
        out.append(cells.join(u" | "_s));
    }
    return out;
}

} // namespace

// The price lists' and the size scales' lists over the stand-in: the
// editors' load with each one's permission, rows key and texts.
class MenuListScreensTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Request counts are compared exactly, so the service starts afresh, and the location is
        // built on it after that.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kListsLocation);
    }
    void cleanup() { m_location.reset(); }

    void states_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status"); // 0: the stand-in's own answer
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("rows");

        const QStringList pricing{u"pricing.manage"_s};
        const QStringList menu{u"menu.manage"_s};
        // Holds the other screen's permission, so this also shows that the two are not
        // interchangeable.
        QTest::newRow("price lists: an owner without pricing.manage")
            << u"priceLists"_s << menu << 0 << u"Прайс-листы"_s << u"У вашей роли нет доступа к ценам"_s
            << false << 0 << QStringList();
        QTest::newRow("price lists: a refused list reads as no connection")
            << u"priceLists"_s << pricing << 403 << u"Прайс-листы"_s << u"Нет связи с сервером"_s << true << 1
            << QStringList();
        QTest::newRow("price lists: a failing service")
            << u"priceLists"_s << pricing << 503 << u"Прайс-листы"_s << u"Нет связи с сервером"_s << true << 1
            << QStringList();
        QTest::newRow("price lists: loaded in the service's order, counting their products")
            << u"priceLists"_s << pricing << 0 << u"Прайс-листы"_s << QString() << false << 1
            << QStringList{
                   u"Бизнес-ланч | 1 товаров | Пн, Вт, Ср, Чт, Пт · 10:00–18:00 · Только на этой точке"_s,
                   u"Выходные | 1 товаров | Сб, Вс · весь день · На всех точках"_s,
                   u"Осеннее меню | 3 товаров | каждый день · весь день · Только на этой точке"_s};
        QTest::newRow("size scales: an owner without menu.manage")
            << u"sizeScales"_s << pricing << 0 << u"Шкалы размеров"_s << u"У вашей роли нет доступа к меню"_s
            << false << 0 << QStringList();
        QTest::newRow("size scales: a refused list reads as no connection")
            << u"sizeScales"_s << menu << 403 << u"Шкалы размеров"_s << u"Нет связи с сервером"_s << true << 1
            << QStringList();
        // A scale with no sizes still gets the rest of its line: after "Пицца |" come the
        // separator's space and the two spaces in front of the dot.
        QTest::newRow("size scales: loaded with their sizes")
            << u"sizeScales"_s << menu << 0 << u"Шкалы размеров"_s << QString() << false << 1
            << QStringList{u"Объём | 230 мл, 300 мл, 400 мл  ·  Блюд: 1"_s,
                           u"Порция | 0,5 порции, Целая  ·  Блюд: 0"_s, u"Пицца |   ·  Блюд: 0"_s};
    }

    // Without the permission nothing is sent and no retry offered; the list
    // reads every failure as a lost connection, even a refusal with a text
    // of its own.
    void states()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, error);
        QFETCH(bool, retry);
        QFETCH(int, requests);
        QFETCH(QStringList, rows);
        if (status)
            m_service.script("GET", pathOf(screen), {.status = status, .body = R"({"error":"Закрыто"})"});
        velktest::ShownPage<EditorListScreen> shown(openedScreen(screen, permissions));
        // Waits on the page's state, not on a request, since without the permission there is no
        // request to wait for.
        QTRY_VERIFY(shown.page->showing() != u"loading"_s && !shown.page->list()->isBusy());
        QCOMPARE(m_service.count("GET", pathOf(screen)), requests);
        QCOMPARE(shown.page->appBar()->title(), title);
        // An empty error text marks the data rows that expect a list; the others go on to the
        // error page.
        if (error.isEmpty()) {
            QCOMPARE(shown.page->showing(), u"list"_s);
            QCOMPARE(shownRows(*shown.page), rows);
            QVERIFY(shown.page->addButton()->isVisible());
            return;
        }
        QCOMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), error);
        // The button pointer is turned into a bool because its mere existence is what the retry
        // column states.
        QCOMPARE(bool(shown.page->loadError()->retryButton()), retry);
    }

    void latestLoadWins_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("permissions");
        // Holds names that the service's own lists lack, so a stale row on screen can't be taken
        // for a current one.
        QTest::addColumn<QByteArray>("stale");
        QTest::addColumn<QString>("first");
        QTest::newRow("price lists")
            << u"priceLists"_s << QStringList{u"pricing.manage"_s}
            << QByteArray(R"({"priceLists":[{"id":"pl-old","name":"Старый"}]})")
            << u"Бизнес-ланч | 1 товаров | Пн, Вт, Ср, Чт, Пт · 10:00–18:00 · Только на этой точке"_s;
        QTest::newRow("size scales") << u"sizeScales"_s << QStringList{u"menu.manage"_s}
                                     << QByteArray(R"({"scales":[{"id":"ss-old","name":"Старая"}]})")
                                     << u"Объём | 230 мл, 300 мл, 400 мл  ·  Блюд: 1"_s;
    }

    // The opening load answers after a retry's: its older rows are dropped
    // and the page stays on the newer ones.
    void latestLoadWins()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, permissions);
        QFETCH(QByteArray, stale);
        QFETCH(QString, first);
        // Held and used once: the opening request takes this answer and waits, while the second
        // load gets the service's own.
        m_service.script("GET", pathOf(screen), {.body = stale, .times = 1, .held = true});
        velktest::ShownPage<EditorListScreen> shown(openedScreen(screen, permissions));
        // The first request must have reached the service before the second is sent, or the second
        // could take the held answer.
        QTRY_COMPARE(m_service.count("GET", pathOf(screen)), 1);
        shown.page->list()->load();
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        QCOMPARE(shownRows(*shown.page).value(0), first);
        // The list is already shown, yet the held request still counts as work in progress.
        QVERIFY(shown.page->list()->isBusy());
        QCOMPARE(m_service.releaseHeld(), 1);
        // Idle means the late answer has been dealt with; comparing sooner could pass before it
        // arrived.
        QTRY_VERIFY(!shown.page->list()->isBusy());
        QCOMPARE(shownRows(*shown.page).value(0), first);
    }
};

VELK_TEST(MenuListScreensTest)
#include "menu_list_screens_test.moc"
