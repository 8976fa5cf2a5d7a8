#include "await.h"
#include "installed_stores.h"
#include "test_main.h"

#include "core/http/http.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "standin.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;
using standin::StandIn;

namespace {

const QString kProductsLocation = u"loc-center"_s;
const QString kProductsPath = u"/api/pos/loc-center/products"_s;
// The text expected for a dropped connection, and also for a failed load whatever status came
// back.
const QString kProductsOffline = u"Нет связи с сервером"_s;

Json categoryRow(const char *id, const char *name, const char *parent = nullptr)
{
    Json row{{"id", id}, {"name", name}};
    // A top category carries an explicit null parentId instead of leaving the key out.
    row["parentId"] = parent ? Json(parent) : Json();
    return row;
}

Json productRow(const char *id, const char *name, const char *category, const char *type = "dish")
{
    // The price is a fixed filler, as these tests look at ids, names, categories and types.
    return Json{{"id", id}, {"name", name}, {"categoryId", category}, {"type", type}, {"basePrice", 100}};
}

// Two levels and a third, and a second top category.
Json drinksAndFood()
{
    return Json::array({categoryRow("c-drinks", "Напитки"), categoryRow("c-juice", "Соки", "c-drinks"),
                        categoryRow("c-fresh", "Фреши", "c-juice"), categoryRow("c-food", "Еда")});
}

Json fiveDishes()
{
    // "p-none" has an empty category, so it appears only when no filter is set. "p-water" is the
    // one goods row, and its absence from a dish list shows that the type is respected.
    return Json::array({productRow("p-tea", "Чай", "c-drinks"), productRow("p-apple", "Яблочный", "c-juice"),
                        productRow("p-carrot", "Морковный", "c-fresh"),
                        productRow("p-plov", "Плов", "c-food"), productRow("p-none", "Без группы", ""),
                        productRow("p-water", "Вода", "c-drinks", "goods")});
}

// Two overloads, because components come as values while the list's rows come as pointers. A row
// without an id gives an empty string and not an error.
QStringList idsOf(const QList<Json> &rows)
{
    QStringList ids;
    for (const Json &row : rows)
        ids.append(row.value("id", QString()));
    return ids;
}

QStringList idsOf(const QList<const Json *> &rows)
{
    QStringList ids;
    for (const Json *row : rows)
        ids.append(row->value("id", QString()));
    return ids;
}

// The sync callback holds this object's address, so a List has to stay where it was made; moving
// it would leave the callback counting in the old place.
struct List
{
    // Counts how often the list asks for the till's sync: once after a write that succeeded, not
    // at all after a load or a failed write.
    int syncs = 0;
    std::unique_ptr<ProductsList> list;

    // Not a default argument: GCC 12 lets two such lists in one unity build share storage.
    explicit List(const QString &type)
        : List(type, QStringList{u"menu.manage"_s})
    {}
    List(const QString &type, QStringList permissions)
    {
        // The user's role is owner whatever the permissions passed in, so a test can take the
        // permission away and keep the role. The snapshot has a single category whose id the
        // service doesn't use, which makes it plain where the categories came from.
        list = std::make_unique<ProductsList>(ProductsList::Setup{
            .api = ServiceClient(kProductsLocation),
            .user = RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
            .type = type,
            .label = u"Блюда"_s,
            .snapshotCategories = [] { return QList<MenuCategory>{MenuCategory{.id = u"c-snapshot"_s}}; },
            .sync = [this] { ++syncs; }});
    }
    QStringList shown(const QString &filter, const QString &search) const
    {
        // One flag comes back per row, in the order of the rows, so an index into the flags is
        // also an index into rows(). The rows must have been loaded before this is called.
        const std::vector<bool> keep = list->passing(filter, search);
        QStringList ids;
        for (size_t i = 0; i < keep.size(); ++i) {
            if (keep[i])
                ids.append(list->rows()->at(qsizetype(i))->value("id", QString()));
        }
        return ids;
    }
    QStringList categoryIds() const
    {
        QStringList ids;
        for (const MenuCategory &category : list->categories())
            ids.append(category.id);
        return ids;
    }
};

} // namespace

// The products list's state and requests against the stand-in: the load of
// four requests, the category view and filter, the search, the components
// the form gets and the writes its answer asks for.
class ProductsListTest : public QObject
{
    Q_OBJECT

    InstalledStores m_stores;
    StandIn m_service;

    Json &scope() { return m_service.state()["store"]["loc-center"]; }

private Q_SLOTS:
    void initTestCase()
    {
        // The service has to listen before its base address can be handed to the HTTP client.
        QVERIFY(m_service.listen());
        velkHttp().identity().setBase(m_service.baseUrl());
    }
    // Qt Test runs this before every test function and before each data row. Edits made by one row
    // therefore don't reach the next, and the request log starts empty, which the checks of whole
    // logs rely on.
    void init()
    {
        m_service.reset();
        // Issued after the reset and not before, so that the token belongs to the state the test
        // runs against.
        velkHttp().identity().setToken(m_service.issueToken(kProductsLocation));
        scope()["categories"] = drinksAndFood();
        scope()["products"] = fiveDishes();
    }

    void load_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("categories");
        // What the list holds once the categories have been read. The snapshot's category is
        // expected where that request failed or was never made.
        const QStringList loaded{u"c-drinks"_s, u"c-juice"_s, u"c-fresh"_s, u"c-food"_s};
        const QStringList snapshot{u"c-snapshot"_s};
        QTest::newRow("every answer") << QString() << 0 << QString() << loaded;
        // The size scales are optional: a 500 gives no error, and the categories after them are
        // still asked for.
        QTest::newRow("size scales refused still load") << u"size-scales"_s << 500 << QString() << loaded;
        // A refusal here is not an error of the screen either. The rows load and the categories
        // from the snapshot stay.
        QTest::newRow("categories refused keep the till's")
            << u"categories"_s << 403 << QString() << snapshot;
        // The load ends at this first request, so the categories are never read and the snapshot's
        // one remains.
        QTest::newRow("products refused: no connection, whatever the status")
            << u"products"_s << 403 << kProductsOffline << snapshot;
        QTest::newRow("modifier groups failed")
            << u"modifier-groups"_s << 500 << kProductsOffline << snapshot;
    }

    // One request after the other; only products and modifier groups fail
    // the load; the products are the screen's type only.
    void load()
    {
        QFETCH(QString, failing);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QStringList, categories);
        // The first row names no request to fail, so nothing is scripted and its status of 0 goes
        // unused.
        if (!failing.isEmpty())
            m_service.script("GET", u"/api/pos/loc-center/"_s + failing, {.status = status});
        List dishes(u"dish"_s);
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.list->list()->error().value_or(QString()), error);
        QCOMPARE(dishes.categoryIds(), categories);
        // After a failed first load the rows are unset, which is not the same as an empty list of
        // products.
        QCOMPARE(dishes.list->rows().has_value(), error.isEmpty());
        if (error.isEmpty()) {
            QCOMPARE(idsOf(*dishes.list->rows()),
                     (QStringList{u"p-tea"_s, u"p-apple"_s, u"p-carrot"_s, u"p-plov"_s, u"p-none"_s}));
            // The kind of product goes out in the query, so the service is asked for dishes only.
            QCOMPARE(m_service.logFor("GET", kProductsPath).last().target.contains("type=dish"), true);
        }
        QStringList order;
        // Splitting "/api/pos/loc-center/products" at the slashes puts an empty part at index 0,
        // so the resource name is part 4.
        for (const auto &request : m_service.log())
            order.append(request.path.section(u'/', 4));
        const QStringList all{u"products"_s, u"modifier-groups"_s, u"size-scales"_s, u"categories"_s};
        // A failure in products ends the log after one request and one in the modifier groups
        // after two. The other two requests may fail without cutting the sequence short.
        QCOMPARE(order, all.mid(0, failing == u"products"_s ? 1 : failing == u"modifier-groups"_s ? 2 : 4));
        // The busy mark has to be cleared on the failing paths too, or the screen would stay
        // locked.
        QVERIFY(!dishes.list->list()->isBusy());
        QCOMPARE(dishes.syncs, 0);
    }

    // A later load whose categories cannot be read, or are refused, keeps
    // the ones there were; the rows are replaced all the same.
    void categoriesStayOnABadAnswer()
    {
        List dishes(u"dish"_s);
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.categoryIds().size(), 4);
        // The numeric parentId can't be read, and that spoils the whole answer: the good "c-new"
        // row isn't taken either, and the four earlier categories remain.
        scope()["categories"] = Json::array(
            {categoryRow("c-new", "Новая"), Json{{"id", "c-bad"}, {"name", "x"}, {"parentId", 7}}});
        // Shrinks the products to one, so that the second load visibly replaces the rows while the
        // categories stay.
        scope()["products"] = Json::array({productRow("p-tea", "Чай", "c-drinks")});
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.categoryIds().size(), 4);
        QCOMPARE(idsOf(*dishes.list->rows()), QStringList{u"p-tea"_s});
        // Now the answer is refused instead of unreadable, and the outcome must be the same.
        m_service.script("GET", u"/api/pos/loc-center/categories"_s, {.status = 404});
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.categoryIds().size(), 4);
        QCOMPARE(dishes.list->categoryName(u"c-juice"_s), u"Соки"_s);
    }

    void filterAndSearch_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << QString() << QString()
                             << QStringList{u"p-tea"_s, u"p-apple"_s, u"p-carrot"_s, u"p-plov"_s,
                                            u"p-none"_s};
        // The filter goes one level down: tea is in the category itself and the apple juice in its
        // subcategory. The carrot juice lies two levels below and is left out.
        QTest::newRow("a top category and its direct subcategory")
            << u"c-drinks"_s << QString() << QStringList{u"p-tea"_s, u"p-apple"_s};
        // One level down from the juices are the fresh ones, so the carrot juice does appear here.
        QTest::newRow("a subcategory: its own and, by the same rule, a level under it")
            << u"c-juice"_s << QString() << QStringList{u"p-apple"_s, u"p-carrot"_s};
        QTest::newRow("a subcategory without one under it: its own")
            << u"c-fresh"_s << QString() << QStringList{u"p-carrot"_s};
        // The spaces around the text are ignored. The carrot juice isn't found, since its own
        // category has another caption and the parent's caption doesn't count.
        QTest::newRow("by the category's caption, any case")
            << QString() << u" соки "_s << QStringList{u"p-apple"_s};
        // The filter and the search both have to hold. The search ignores case for Cyrillic
        // letters as well.
        QTest::newRow("by name within the filter") << u"c-drinks"_s << u"ЧАЙ"_s << QStringList{u"p-tea"_s};
        // Tea matches the text but is outside the category, so nothing is left.
        QTest::newRow("nothing") << u"c-food"_s << u"чай"_s << QStringList();
        // "Чай" then "Яблочный": the end of one name and the start of the next.
        QTest::newRow("never across two names") << QString() << u"йя"_s << QStringList();
    }

    void filterAndSearch()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, ids);
        List dishes(u"dish"_s);
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.shown(filter, search), ids);
    }

    void narrowedAgainAfterALoad_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The service's data changes between the two loads: "p-tea" gets a new name and category,
        // and "c-juice" gets a new caption. Each row here looks at one of these changes.
        QTest::newRow("a renamed product")
            << QString() << u"кофе"_s << QStringList() << QStringList{u"p-tea"_s};
        QTest::newRow("its old name") << QString() << u"чай"_s << QStringList{u"p-tea"_s} << QStringList();
        QTest::newRow("a renamed category's caption")
            << QString() << u"нектары"_s << QStringList() << QStringList{u"p-apple"_s};
        // Tea comes before the plov in the result because the order is that of the rows and not of
        // when a row joined the category.
        QTest::newRow("a product moved to another category")
            << u"c-food"_s << QString() << QStringList{u"p-plov"_s} << QStringList{u"p-tea"_s, u"p-plov"_s};
    }

    // The list narrowed before a load is narrowed by the new answer's
    // names and categories after it, not by what the first one said.
    void narrowedAgainAfterALoad()
    {
        QFETCH(QString, filter);
        QFETCH(QString, search);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        List dishes(u"dish"_s);
        velktest::await(dishes.list->load());
        // Needed for more than its check: it makes the list answer this very filter and search
        // once before the reload, so any result kept from then would show up as stale afterwards.
        QCOMPARE(dishes.shown(filter, search), before);
        // The indexes follow the fixtures: product 0 is "p-tea" and category 1 is "c-juice".
        scope()["products"][0] = productRow("p-tea", "Кофе", "c-food");
        scope()["categories"][1] = categoryRow("c-juice", "Нектары", "c-drinks");
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.shown(filter, search), after);
    }

    // "All categories" first, subcategories marked; the caption of a row
    // without or with an unknown category is empty; a filter no category
    // has shows as "all".
    void filterEntries()
    {
        List dishes(u"dish"_s);
        // Before the load, the till's categories stand in.
        QCOMPARE(dishes.categoryIds(), QStringList{u"c-snapshot"_s});
        velktest::await(dishes.list->load());
        QStringList labels;
        for (const auto &entry : dishes.list->filterEntries())
            labels.append(entry.value + u'=' + entry.label);
        // The entry for all has an empty value, which is also how an unset filter is written. Both
        // the second and the third level get a single "- ", so the mark says "not a top category"
        // and not how deep it is.
        QCOMPARE(labels, (QStringList{u"=Все категории"_s, u"c-drinks=Напитки"_s, u"c-juice=- Соки"_s,
                                      u"c-fresh=- Фреши"_s, u"c-food=Еда"_s}));
        QCOMPARE(dishes.list->categoryName(QString()), QString());
        QCOMPARE(dishes.list->categoryName(u"c-gone"_s), QString());
        // A category may disappear while it is chosen. The filter then falls back to the empty
        // value, which is the entry for all.
        QCOMPARE(dishes.list->shownFilter(u"c-gone"_s), QString());
        QCOMPARE(dishes.list->shownFilter(u"c-fresh"_s), u"c-fresh"_s);
    }

    void rowValues_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<bool>("active");
        QTest::newRow("plain") << QByteArray(R"({"basePrice":2800000,"isActive":true})") << qint64(2800000)
                               << true;
        QTest::newRow("no price, no switch") << QByteArray(R"({})") << qint64(0) << true;
        // Together with the next row this fixes the direction: the fraction is cut towards zero,
        // so −1250.9 gives −1250 where rounding down would give −1251.
        QTest::newRow("a fraction is cut") << QByteArray(R"({"basePrice":1250.9})") << qint64(1250) << true;
        QTest::newRow("a negative fraction too")
            << QByteArray(R"({"basePrice":-1250.9})") << qint64(-1250) << true;
        // A price stored as text isn't converted; it counts as 0, like a missing one.
        QTest::newRow("a text price is none") << QByteArray(R"({"basePrice":"12"})") << qint64(0) << true;
        QTest::newRow("switched off") << QByteArray(R"({"isActive":false})") << qint64(0) << false;
        // The text "false" is not the boolean false, and a missing key or a null doesn't switch a
        // product off either.
        QTest::newRow("only false switches off")
            << QByteArray(R"({"isActive":"false"})") << qint64(0) << true;
        QTest::newRow("null is active") << QByteArray(R"({"isActive":null})") << qint64(0) << true;
    }

    void rowValues()
    {
        QFETCH(QByteArray, row);
        QFETCH(qint64, price);
        QFETCH(bool, active);
        const Json parsed = Json::parse(row.toStdString());
        // Both are static and take just the row, so no list or service is needed here.
        QCOMPARE(ProductsList::basePrice(parsed), price);
        QCOMPARE(ProductsList::isActive(parsed), active);
    }

    void components_data()
    {
        QTest::addColumn<bool>("stockRefused");
        QTest::addColumn<bool>("ingredientsRefused");
        QTest::addColumn<QStringList>("ids");
        // Of the four stock rows, "p-tea" goes because it is the product being edited and "s-soup"
        // because it is a dish. Prepared goods such as the syrup may be used.
        QTest::newRow("the stock, without the product itself or a dish")
            << false << false << QStringList{u"s-milk"_s, u"s-syrup"_s};
        // The ingredients are a fallback, read when the stock is refused, for instance when the
        // role may not see it.
        QTest::newRow("stock refused: the ingredients") << true << false << QStringList{u"i-sugar"_s};
        QTest::newRow("both refused: none") << true << true << QStringList();
    }

    // What the form may put in a recipe, and its own refetch (the same,
    // whatever the list's kind); the form's other arguments.
    void components()
    {
        QFETCH(bool, stockRefused);
        QFETCH(bool, ingredientsRefused);
        QFETCH(QStringList, ids);
        scope()["stock"] = Json::array(
            {Json{{"id", "s-milk"}, {"type", "ingredient"}}, Json{{"id", "p-tea"}, {"type", "prepared"}},
             Json{{"id", "s-soup"}, {"type", "dish"}}, Json{{"id", "s-syrup"}, {"type", "prepared"}}});
        // The ingredients answer apart from the stock, so the list shows
        // which of the two it read.
        const QByteArray ingredients = R"({"items":[{"id":"i-sugar","type":"ingredient"}]})";
        if (stockRefused)
            m_service.script("GET", u"/api/pos/loc-center/stock"_s, {.status = 403});
        // A dropped connection must end as an empty list and not as an error, so that the form can
        // still open.
        if (ingredientsRefused)
            m_service.script("GET", u"/api/pos/loc-center/ingredients"_s, {.drop = true});
        else
            m_service.script("GET", u"/api/pos/loc-center/ingredients"_s, {.body = ingredients});
        // A goods list, while the other tests use dishes: the choice of components must not depend
        // on the kind of list.
        List goods(u"goods"_s);
        velktest::await(goods.list->load());
        const QList<Json> fetched = velktest::await(goods.list->components());
        const Json tea = productRow("p-tea", "Чай", "c-drinks");
        // components() is given no row, so the edited product can only be left out of its own
        // recipe once the form request is made for it.
        const ProductFormRequest request = goods.list->formRequest(tea, u"c-drinks"_s, fetched);
        QCOMPARE(idsOf(request.components), ids);
        // The form can fetch the components again by itself and must get the same choice, still
        // without the product being edited.
        QCOMPARE(idsOf(velktest::await(request.reloadComponents())), ids);
        QCOMPARE(request.title, u"Позиция"_s);
        QCOMPARE(request.categoryId, std::optional<QString>(u"c-drinks"_s));
        QCOMPARE(request.type, u"goods"_s);
        QCOMPARE(request.categories.size(), 4);
        // No row means a new product: the title then carries the list's label, and the empty
        // category becomes an unset one instead of an empty id.
        const ProductFormRequest fresh = goods.list->formRequest(std::nullopt, QString(), {});
        QCOMPARE(fresh.title, u"Новая позиция: Блюда"_s);
        QVERIFY(!fresh.categoryId);
        QVERIFY(!fresh.row);
    }

    void apply_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("after");
        const QStringList all{u"p-tea"_s, u"p-apple"_s, u"p-carrot"_s, u"p-plov"_s, u"p-none"_s};
        // The note and the unchanged ids belong together: the service kept the row, so the list
        // still has it after the reload.
        QTest::newRow("a sold product is only switched off")
            << u"p-tea"_s << QByteArray() << true
            << u"Позицию уже продавали, она скрыта с кассы, а не удалена"_s << all;
        QTest::newRow("another delete says nothing")
            << u"p-plov"_s << QByteArray() << true << QString()
            << QStringList{u"p-tea"_s, u"p-apple"_s, u"p-carrot"_s, u"p-none"_s};
        // The row leaves this list because the reload asks for dishes only; the note tells the
        // user where it went.
        QTest::newRow("a dish saved as goods moves")
            << u"p-plov"_s << QByteArray(R"({"name":"Плов","type":"goods"})") << false
            << u"Перенесено в Товары"_s << QStringList{u"p-tea"_s, u"p-apple"_s, u"p-carrot"_s, u"p-none"_s};
        QTest::newRow("a dish saved as a dish")
            << u"p-plov"_s << QByteArray(R"({"name":"Плов узбекский","type":"dish"})") << false << QString()
            << all;
        // The id of a new product is made by the service, so no list of ids can be given here and
        // the test counts the rows instead.
        QTest::newRow("a new product")
            << QString() << QByteArray(R"({"name":"Компот","type":"dish","categoryId":"c-drinks"})") << false
            << QString() << QStringList();
    }

    // Each write is followed by the list again and then the till's sync;
    // the update's body leads with the row's id.
    void apply()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, fields);
        QFETCH(bool, remove);
        QFETCH(QString, note);
        QFETCH(QStringList, after);
        // Marks the tea as sold for each data row, though it only matters to the row that deletes
        // the tea.
        scope()["products"][0]["hasSales"] = true;
        List dishes(u"dish"_s);
        velktest::await(dishes.list->load());
        // A copy and not the pointer, because the reload inside apply() replaces the rows that the
        // pointer leads into.
        std::optional<Json> row;
        for (const Json *candidate : *dishes.list->rows()) {
            if (candidate->value("id", QString()) == id)
                row = *candidate;
        }
        // Catches a mistyped id in the data, which would otherwise turn an update into the
        // creation of a product without notice.
        QCOMPARE(row.has_value(), !id.isEmpty());
        const Json body = fields.isEmpty() ? Json::object() : Json::parse(fields.toStdString());
        const int loads = m_service.count("GET", kProductsPath);
        // The arguments choose the request: a row with remove set is a DELETE, a row alone is a
        // PATCH and no row is a POST.
        const ProductsList::Outcome outcome = velktest::await(dishes.list->apply(row, body, remove));
        QVERIFY(!outcome.failure);
        QCOMPARE(outcome.note.value_or(QString()), note);
        // The load before the write is already in the count, so exactly one more means a single
        // reload.
        QCOMPARE(m_service.count("GET", kProductsPath), loads + 1);
        QCOMPARE(dishes.syncs, 1);
        const QStringList ids = idsOf(*dishes.list->rows());
        if (id.isEmpty()) {
            // The five dishes and the new one.
            QCOMPARE(ids.size(), 6);
            const Json created = m_service.logFor("POST", kProductsPath).last().json();
            // The list adds the user's id itself, taken from its setup; the fields of the form
            // follow unchanged.
            QVERIFY2(created == (Json{{"userId", "u-owner"},
                                      {"name", "Компот"},
                                      {"type", "dish"},
                                      {"categoryId", "c-drinks"}}),
                     created.dump().c_str());
        } else {
            QCOMPARE(ids, after);
        }
        if (!remove && row) {
            const Json sent = m_service.logFor("PATCH", kProductsPath).last().json();
            // The position of the first two keys is checked and not just their presence, so adding
            // them after the form's fields would fail here.
            QVERIFY2(sent.begin().key() == "userId" && std::next(sent.begin()).key() == "id" &&
                         sent["id"] == Json(id.toStdString()),
                     sent.dump().c_str());
        }
        QVERIFY(!dishes.list->list()->isBusy());
    }

    // A refused write: its text, no reload, no sync; a lost connection: the
    // no-connection text.
    void failedWrite()
    {
        List dishes(u"dish"_s);
        velktest::await(dishes.list->load());
        // Copied, since the same row is needed for both writes below.
        const Json row = *dishes.list->rows()->first();
        const int loads = m_service.count("GET", kProductsPath);
        // A refusal with a message shows the service's own words, so the user reads the actual
        // reason.
        m_service.script("PATCH", kProductsPath, {.status = 400, .body = R"({"message":"Цена не указана"})"});
        auto outcome = velktest::await(dishes.list->apply(row, Json{{"name", "x"}}, false));
        QCOMPARE(outcome.failure, std::optional<QString>(u"Цена не указана"_s));
        // With no answer at all there is no message to show, and the general offline text takes
        // its place.
        m_service.script("DELETE", kProductsPath, {.drop = true});
        outcome = velktest::await(dishes.list->apply(row, Json::object(), true));
        QCOMPARE(outcome.failure, std::optional<QString>(kProductsOffline));
        QVERIFY(!outcome.note);
        // Neither failure may trigger a reload: the list stays as it was, and no sync is asked
        // for.
        QCOMPARE(m_service.count("GET", kProductsPath), loads);
        QCOMPARE(dishes.syncs, 0);
        QVERIFY(!dishes.list->list()->isBusy());
    }

    // Without menu.manage (an owner too) the no-access text; nothing is sent.
    void noAccess()
    {
        List dishes(u"dish"_s, QStringList{u"reports.view"_s});
        velktest::await(dishes.list->load());
        QCOMPARE(dishes.list->list()->error(), std::optional<QString>(u"У вашей роли нет доступа к меню"_s));
        // Trying again can't help while the permission is missing, so no retry is offered.
        QVERIFY(!dishes.list->list()->canRetry());
        // The log is empty, so the permission is checked before the first request and not learned
        // from a refusal.
        QCOMPARE(m_service.log().size(), 0);
    }
};

VELK_TEST(ProductsListTest)
#include "products_list_test.moc"
