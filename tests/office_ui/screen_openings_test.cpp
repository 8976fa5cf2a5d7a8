#include "core/menu/menu.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_load_page.h"
#include "office/category_editor.h"
#include "office/ui/aggregators_screen.h"
#include "office/ui/assortment_screen.h"
#include "office/ui/menu_categories_screen.h"
#include "office/ui/menu_discounts_screen.h"
#include "office/ui/menu_ingredients_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kOpeningsLocation = u"loc-center"_s;

// The names match the "screen" column of the data rows. A name that matches none of the tests
// falls through to the aggregators screen, so a misspelt row would fail on its request path rather
// than on its name.
OfficeLoadPage *openScreen(const QString &screen, const RosterUser &user)
{
    const ServiceClient api(kOpeningsLocation);
    if (screen == u"categories")
        return new MenuCategoriesScreen(api, user);
    if (screen == u"assortment")
        return new AssortmentScreen(api, user);
    if (screen == u"ingredients")
        return new MenuIngredientsScreen(api, user, false, u"Ингредиенты"_s);
    if (screen == u"discounts")
        return new MenuDiscountsScreen(api, user, u"Скидки"_s);
    return new AggregatorsScreen(api, user);
}

} // namespace

// How the category, assortment, ingredient, discount and aggregator screens
// open while the service's answer is held back: what the first frame shows,
// what is asked, and what a closed screen does with a late answer.
class ScreenOpeningsTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Held by pointer so that a test can drop the location early, as the one without a snapshot
    // does. The reset in cleanup then finds null and does nothing.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kOpeningsLocation);
        // The menu arrives asynchronously. Without this wait the "categories seeded" row could
        // open before the snapshot is there and show no list in its first frame.
        QTRY_VERIFY(sync::OfflineStore::instance().menu());
    }
    void cleanup() { m_location.reset(); }

    void firstFrame_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QString>("first"); // what it shows before any answer
        QTest::addColumn<int>("asked");     // requests sent on opening
        // Read only for rows whose first state is "error".
        QTest::addColumn<bool>("retry");    // a retry under an error shown first
        const QStringList menu{u"menu.manage"_s};
        QTest::newRow("categories seeded")
            << u"categories"_s << u"/api/pos/loc-center/categories"_s << menu << u"list"_s << 1 << false;
        QTest::newRow("assortment") << u"assortment"_s << u"/api/pos/loc-center/assortment"_s << menu
                                    << u"loading"_s << 1 << false;
        // The permission is checked before asking: the page goes straight to its error and sends
        // no request, hence 0.
        QTest::newRow("assortment without the right")
            << u"assortment"_s << u"/api/pos/loc-center/assortment"_s << QStringList{u"reports.view"_s}
            << u"error"_s << 0 << false;
        QTest::newRow("ingredients") << u"ingredients"_s << u"/api/pos/loc-center/ingredients"_s << menu
                                     << u"loading"_s << 1 << false;
        QTest::newRow("discounts") << u"discounts"_s << u"/api/pos/loc-center/discount-presets"_s
                                   << QStringList{u"promotions.manage"_s} << u"loading"_s << 1 << false;
        QTest::newRow("aggregators") << u"aggregators"_s << u"/api/pos/loc-center/aggregators"_s
                                     << QStringList{u"settings.manage"_s} << u"loading"_s << 1 << false;
    }
    void firstFrame()
    {
        QFETCH(QString, screen);
        QFETCH(QString, path);
        QFETCH(QStringList, permissions);
        QFETCH(QString, first);
        QFETCH(int, asked);
        QFETCH(bool, retry);
        m_service.script("GET", path, {.hang = true});
        const RosterUser user{.id = u"u-owner"_s, .role = u"manager"_s, .permissions = permissions};
        velktest::ShownPage<OfficeLoadPage> shown(openScreen(screen, user));
        // A plain compare, not a retrying one: the state must already be right when the page is
        // first shown.
        QCOMPARE(shown.page->showing(), first);
        QTRY_COMPARE(m_service.count("GET", path), asked);
        // Where 0 requests are expected, the retrying compare above passes at once. The pause
        // gives a late or repeated request time to arrive, and both checks are then made again.
        QTest::qWait(50);
        QCOMPARE(shown.page->showing(), first);
        QCOMPARE(m_service.count("GET", path), asked);
        if (first == u"error") {
            auto *error = shown.page->findChild<OfficeLoadError *>();
            QVERIFY(error);
            QCOMPARE(error->retryButton() != nullptr, retry);
        }
    }

    // Seeded from the till's snapshot: each category with its products and
    // its direct subcategories; a group whose products stand in its
    // subgroups counts none of them.
    void categoriesSeeded()
    {
        // With the answer held back, the rows read below can come only from the snapshot.
        m_service.script("GET", u"/api/pos/loc-center/categories"_s, {.hang = true});
        Json &categories = m_service.state()["categories"];
        categories.push_back(Json{{"id", "cat-empty"}, {"name", Json{{"ru", "Пустая"}}}, {"sortOrder", 97}});
        categories.push_back(Json{{"id", "cat-group"}, {"name", Json{{"ru", "Группа"}}}, {"sortOrder", 98}});
        categories.push_back(Json{{"id", "cat-group-sub"},
                                  {"name", Json{{"ru", "Подгруппа"}}},
                                  {"parentId", "cat-group"},
                                  {"sortOrder", 1}});
        for (Json &product : m_service.state()["products"]) {
            if (product["id"] == "p-tea")
                product["categoryId"] = "cat-group-sub";
        }
        // The snapshot taken in init lacks the three new categories, so a second sync is needed.
        // Equal sizes show that the edited state has reached the store.
        velktest::await(sync::OfflineStore::instance().syncNow());
        QTRY_VERIFY(sync::OfflineStore::instance().menu()->categories.size() ==
                    int(m_service.state()["categories"].size()));
        const RosterUser user{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"menu.manage"_s}};
        velktest::ShownPage<MenuCategoriesScreen> shown(
            new MenuCategoriesScreen(ServiceClient(kOpeningsLocation), user));
        const QList<Json> seeded = shown.page->editor()->rows().value_or(QList<Json>());
        // An unknown id gives a null Json, which the is_object check on the group tells apart from
        // a real row.
        const auto rowOf = [&seeded](const char *id) {
            for (const Json &row : seeded) {
                if (row.value("id", std::string()) == id)
                    return row;
            }
            return Json();
        };
        // The default of -1 separates a missing count from a true 0.
        QCOMPARE(rowOf("cat-empty").value("productCount", -1), 0);
        QCOMPARE(rowOf("cat-empty").value("subcategoryCount", -1), 0);
        // A top-level category leaves the key out altogether.
        QVERIFY(!rowOf("cat-empty").contains("parentId"));
        // A group whose product stands in its subgroup counts it there only.
        const Json group = rowOf("cat-group");
        QVERIFY2(group.is_object(), seeded.isEmpty() ? "no rows" : seeded.first().dump().c_str());
        QCOMPARE(group.value("productCount", -1), 0);
        QCOMPARE(group.value("subcategoryCount", -1), 1);
        QCOMPARE(rowOf("cat-group-sub").value("productCount", -1), 1);
        QCOMPARE(rowOf("cat-group-sub").value("parentId", std::string()), std::string("cat-group"));
        QVERIFY(!group.contains("cookTimeMinutes"));
        QCOMPARE(shown.page->showing(), u"list"_s);
    }

    // Without a snapshot the categories wait for the answer on a spinner.
    void categoriesWithoutSnapshot()
    {
        m_location.reset();
        m_service.script("GET", u"/api/pos/loc-center/categories"_s, {.hang = true});
        const RosterUser user{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = {u"menu.manage"_s}};
        velktest::ShownPage<MenuCategoriesScreen> shown(
            new MenuCategoriesScreen(ServiceClient(kOpeningsLocation), user));
        // The store is one instance for the whole process and may still hold the menu of an
        // earlier test. The page would then open seeded, so there is no spinner to check.
        if (sync::OfflineStore::instance().menu())
            QSKIP("the store keeps its snapshot for the run");
        QCOMPARE(shown.page->showing(), u"loading"_s);
        QTRY_COMPARE(m_service.count("GET", u"/api/pos/loc-center/categories"_s), 1);
        QCOMPARE(shown.page->showing(), u"loading"_s);
    }
};

VELK_TEST(ScreenOpeningsTest)
#include "screen_openings_test.moc"
