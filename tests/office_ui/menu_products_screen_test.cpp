/*
 * Checks the dish and goods pages of the menu editor against a local test service. A test first
 * writes the service's state or scripts an answer, then builds a Shown, whose page loads by
 * itself, and waits until that load is over before it reads rows or buttons. The real form is
 * replaced by GivenForm, so a test picks the edit that comes back and sees what the form would
 * have been given. Location, service state and menu are set up afresh around each test.
 */
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_rows.h"
#include "kit/theme.h"
#include "office/editor_list.h"
#include "office/products_list.h"
#include "office/ui/menu_products_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// The same id names the state under "store" in scope() and the segment in the request paths, so
// the three must change together.
const QString kProductsScreenLocation = u"loc-center"_s;
const QString kProductsScreenPath = u"/api/pos/loc-center/products"_s;

// The parentId key is set in either case: a category without a parent carries an explicit null
// instead of lacking the key.
Json categoryRow(const char *id, const char *name, const char *parent = nullptr)
{
    Json row{{"id", id}, {"name", name}};
    row["parentId"] = parent ? Json(parent) : Json();
    return row;
}

// Id and role stay fixed, so a test of access varies the permissions alone. An owner can therefore
// still be refused.
RosterUser menuManager(QStringList permissions)
{
    return RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

RosterUser menuManager()
{
    return menuManager(QStringList{u"menu.manage"_s});
}

// The form, standing in for a person: what it was opened with, and what it
// answers.
struct GivenForm
{
    // Requests in the order the pages made them. One GivenForm may serve several pages, as in
    // formArguments(), where the second page's request is at index 1.
    QList<ProductFormRequest> opened;
    // Left unset, the form comes back with no edit, which suits the tests that look only at the
    // request.
    std::optional<OfficeEditResult> answer;

    // The returned callable keeps a pointer to this object, so the GivenForm has to outlive the
    // page using it; the tests declare it before their Shown. The coroutine body awaits nothing,
    // so the request is recorded as soon as the page calls the opener.
    MenuProductsScreen::FormOpener opener()
    {
        return [this](QWidget *, ProductFormRequest request) -> QCoro::Task<std::optional<OfficeEditResult>> {
            opened.append(request);
            co_return answer;
        };
    }
};

} // namespace

// The products page over the stand-in, the till's menu cached: its states,
// the filter field, the rows, and the form's answers written.
class MenuProductsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Built anew in init() and dropped in cleanup(). It is given m_service and is declared after
    // it, so it is also destroyed first.
    std::unique_ptr<StartedLocation> m_location;

    struct Shown : velktest::ShownPage<MenuProductsScreen>
    {
        // The title follows the type: "dish" gives Блюда, anything else Товары. The goods texts
        // expected below, such as «Товары» пока нет, contain this title.
        explicit Shown(const QString &type, const RosterUser &user)
            : ShownPage(new MenuProductsScreen(ServiceClient(kProductsScreenLocation), user, type,
                                               type == u"dish"_s ? u"Блюда"_s : u"Товары"_s))
        {}
        explicit Shown(const QString &type)
            : Shown(type, menuManager())
        {}
        // Joins name, sub line and price of the rows left after filter and search. A sub line that
        // is absent reads "-", while one that is present but empty stays empty, so the two can be
        // told apart.
        QStringList rowTexts() const
        {
            QStringList out;
            const OfficeTableRows *rows = page->rows();
            for (int i = 0; i < rows->rowCount(); ++i) {
                const OfficeTableRow &row = rows->shown(i);
                out.append(row.cells[0].text + u" | "_s + row.options.sub.value_or(u"-"_s) + u" | "_s +
                           row.cells[1].text);
            }
            return out;
        }
        // Waits for the list to show and for its load to end, since either alone would let a test
        // read rows too early. It suits only pages that end up with rows: an empty or failed page
        // never shows "list", so states() does its own waiting.
        void settle() const
        {
            QTRY_COMPARE(page->showing(), u"list"_s);
            QTRY_VERIFY(!page->products()->list()->isBusy());
        }
    };

    // A reference into the service's live state, not a copy. Seeds are written through it before
    // the page is built, because the page's first load reads them.
    Json &scope() { return m_service.state()["store"]["loc-center"]; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kProductsScreenLocation);
        // The menu arrives some time after the location starts, so this waits for it; a page
        // opened earlier would have no cached menu to work with.
        QTRY_VERIFY(sync::OfflineStore::instance().menu());
    }
    // Ends the location before the next init() resets the service, so no old location is running
    // against fresh state.
    void cleanup() { m_location.reset(); }

    // The entries are the categories plus one for "all": one category gives 2, two give 3. The
    // field shows only from the second category on.
    void filterField_data()
    {
        QTest::addColumn<int>("categories");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("entries");
        QTest::newRow("one category: no filter") << 1 << false << 2;
        QTest::newRow("two: all and both") << 2 << true << 3;
    }

    void filterField()
    {
        QFETCH(int, categories);
        QFETCH(bool, shown);
        QFETCH(int, entries);
        Json rows = Json::array({categoryRow("c-a", "Первая")});
        if (categories > 1)
            rows.push_back(categoryRow("c-b", "Вторая", "c-a"));
        // Replaces the seeded categories but leaves the products, so the page still has rows and
        // settle() can finish.
        scope()["categories"] = rows;
        Shown page(u"dish"_s);
        page.settle();
        // The options are filled even while the field is hidden, so their count is checked in both
        // cases. With two categories the last option is the child of the first, hence the "- "
        // before its name.
        QCOMPARE(page.page->categoryFilter()->isVisibleTo(page.page), shown);
        QCOMPARE(page.page->categoryFilter()->options().size(), entries);
        QCOMPARE(page.page->categoryFilter()->shownText(), u"Все категории"_s);
        if (shown)
            QCOMPARE(page.page->categoryFilter()->options().last().label, u"- Вторая"_s);
    }

    // The rows as the service lists them: the price in whole units with the
    // menu's currency, the category under the name, switched-off ones grey;
    // the filter and the search narrow them in place.
    void rows()
    {
        scope()["categories"] =
            Json::array({categoryRow("c-hot", "Горячее"), categoryRow("c-soup", "Супы", "c-hot"),
                         categoryRow("c-cold", "Холодное")});
        // Prices are in hundredths and are rounded to whole units: 3500050 is 35 000.50 and shows
        // as 35 001, 99.9 shows as 1, 50000 as 500, and a missing price as 0. A product without a
        // category gets an empty sub line, and one without isActive counts as active.
        scope()["products"] =
            Json::array({Json{{"id", "p-1"},
                              {"name", "Плов"},
                              {"categoryId", "c-hot"},
                              {"type", "dish"},
                              {"basePrice", 3500050}},
                         Json{{"id", "p-2"},
                              {"name", "Шурпа"},
                              {"categoryId", "c-soup"},
                              {"type", "dish"},
                              {"isActive", false}},
                         Json{{"id", "p-3"},
                              {"name", "Окрошка"},
                              {"categoryId", "c-cold"},
                              {"type", "dish"},
                              {"basePrice", 99.9}},
                         Json{{"id", "p-4"}, {"name", "Хлеб"}, {"type", "dish"}, {"basePrice", 50000}}});
        Shown page(u"dish"_s);
        page.settle();
        QCOMPARE(page.rowTexts(), (QStringList{u"Плов | Горячее | 35 001 UZS"_s, u"Шурпа | Супы | 0 UZS"_s,
                                               u"Окрошка | Холодное | 1 UZS"_s, u"Хлеб |  | 500 UZS"_s}));
        // Colours are keyed by cell, 0 being the name. An active row must have no entry there at
        // all, which is why contains() is asked and not the value.
        QCOMPARE(page.page->rows()->shown(1).options.colors.value(0), palette::officeSecondary);
        QVERIFY(!page.page->rows()->shown(0).options.colors.contains(0));

        // Filtering by a parent takes in its children: c-hot keeps Плов and also Шурпа, whose
        // category c-soup lies under it.
        page.page->setFilter(u"c-hot"_s);
        QCOMPARE(page.rowTexts().size(), 2);
        QCOMPARE(page.page->categoryFilter()->shownText(), u"Горячее"_s);
        // The text matches the category as well as the name, whatever the case, and works inside
        // the filter. "супы" finds Шурпа through its sub line.
        typeText(page.page->listBody()->searchField()->editor(), u"супы"_s);
        QCOMPARE(page.rowTexts(), QStringList{u"Шурпа | Супы | 0 UZS"_s});
        typeText(page.page->listBody()->searchField()->editor(), u"ъ"_s);
        QCOMPARE(page.rowTexts(), QStringList());
        QVERIFY(page.page->listBody()->noMatchesLabel()->isVisibleTo(page.page));
    }

    // A status of 0 scripts nothing and leaves the service to answer by itself. The first row
    // keeps the owner role and lacks only the permission.
    void states_data()
    {
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("showing");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("retry");
        QTest::newRow("no access: no retry, nothing sent")
            << QStringList{u"reports.view"_s} << 0 << u"error"_s << u"У вашей роли нет доступа к меню"_s
            << false;
        QTest::newRow("a failed load: retry")
            << QStringList{u"menu.manage"_s} << 500 << u"error"_s << u"Нет связи с сервером"_s << true;
        QTest::newRow("none of this kind") << QStringList{u"menu.manage"_s} << 0 << u"empty"_s
                                           << u"«Товары» пока нет. Добавьте первую"_s << false;
    }

    // The add command stands only over a loaded list, with a form to open.
    void states()
    {
        QFETCH(QStringList, permissions);
        QFETCH(int, status);
        QFETCH(QString, showing);
        QFETCH(QString, text);
        QFETCH(bool, retry);
        scope()["products"] = Json::array();
        // Scripted for a single request, so the first load fails and the one started further down
        // gets the service's own answer.
        if (status)
            m_service.script("GET", kProductsScreenPath, {.status = status, .times = 1});
        GivenForm form;
        Shown page(u"goods"_s, menuManager(permissions));
        // Without a form the add button is hidden anyway, so the check that an error hides it
        // would prove nothing.
        page.page->setFormOpener(form.opener());
        QTRY_COMPARE(page.page->showing(), showing);
        QTRY_VERIFY(!page.page->products()->list()->isBusy());
        if (showing == u"error"_s) {
            QCOMPARE(page.page->loadError()->message(), text);
            QCOMPARE(page.page->loadError()->retryButton() != nullptr, retry);
            QVERIFY(!page.page->addButton()->isVisibleTo(page.page));
        } else {
            QCOMPARE(page.page->emptyLabel()->text(), text);
            QVERIFY(page.page->addButton()->isVisibleTo(page.page));
        }
        if (permissions == QStringList{u"reports.view"_s})
            QCOMPARE(m_service.count("GET", kProductsScreenPath), 0);
        if (retry) {
            // The products were emptied above, so a load that succeeds ends in "empty" and not in
            // "list".
            page.page->products()->load();
            QTRY_COMPARE(page.page->showing(), u"empty"_s);
            QTRY_VERIFY(page.page->addButton()->isVisibleTo(page.page));
        }
    }

    // Without a form the list is read only.
    void readOnlyWithoutAForm()
    {
        Shown page(u"dish"_s);
        page.page->setFormOpener({});
        page.settle();
        QVERIFY(!page.page->addButton()->isVisibleTo(page.page));
        QVERIFY(!page.page->rows()->shown(0).options.onTap);
    }

    // A dish's form gets the stock (the ingredients when the stock is
    // refused); a goods form none, and nothing is asked.
    void formArguments()
    {
        const QByteArray ingredients = R"({"items":[{"id":"i-sugar","type":"ingredient"}]})";
        m_service.script("GET", u"/api/pos/loc-center/ingredients"_s, {.body = ingredients});
        // The refused stock makes the page turn to the ingredients, so the one component expected
        // below is the one scripted above.
        m_service.script("GET", u"/api/pos/loc-center/stock"_s, {.status = 403});
        GivenForm form;
        Shown dishes(u"dish"_s);
        dishes.settle();
        dishes.page->setFormOpener(form.opener());
        dishes.page->setFilter(u"cat-hot"_s);
        dishes.page->rows()->shown(0).options.onTap();
        // The components are fetched before the form opens, so the request is waited for.
        QTRY_COMPARE(form.opened.size(), 1);
        QCOMPARE(form.opened[0].components.size(), 1);
        QCOMPARE(form.opened[0].title, u"Позиция"_s);
        QCOMPARE(form.opened[0].categoryId, std::optional<QString>(u"cat-hot"_s));
        QCOMPARE(form.opened[0].row->value("id", QString()), u"p-latte"_s);

        Shown goods(u"goods"_s);
        goods.settle();
        goods.page->setFormOpener(form.opener());
        // Drops the dish page's stock and ingredient requests from the log; otherwise the zero
        // expected at the end would count them.
        m_service.clearLog();
        goods.page->edit(std::nullopt);
        QTRY_COMPARE(form.opened.size(), 2);
        QCOMPARE(form.opened[1].title, u"Новая позиция: Товары"_s);
        QVERIFY(form.opened[1].components.isEmpty());
        QCOMPARE(m_service.count("GET", u"/api/pos/loc-center/stock"_s) +
                     m_service.count("GET", u"/api/pos/loc-center/ingredients"_s),
                 0);
    }

    // A dish saved as goods: the toast, the add command off while the write
    // runs, the list loaded again without it.
    void movedToGoods()
    {
        GivenForm form;
        form.answer = OfficeEditResult{.fields = Json{{"name", "Латте"}, {"type", "goods"}}};
        Shown page(u"dish"_s);
        page.settle();
        page.page->setFormOpener(form.opener());
        QVERIFY(page.page->addButton()->isActive());
        // The held answer keeps the write running until releaseHeld(), which leaves time to see
        // the add button off. The change must also reach the service's state, or the reload would
        // bring the dish back.
        m_service.script("PATCH", kProductsScreenPath, {.times = 1, .applyFirst = true, .held = true});
        page.page->edit(*page.page->products()->rows()->first());
        QTRY_COMPARE(m_service.count("PATCH", kProductsScreenPath), 1);
        QVERIFY(!page.page->addButton()->isActive());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_COMPARE(velktest::shownToastText(page.navigator), u"Перенесено в Товары"_s);
        QTRY_VERIFY(page.page->addButton()->isActive());
        // The separator is part of the prefix, so a longer name that merely begins with Латте
        // would not fail the test.
        for (const QString &row : page.rowTexts())
            QVERIFY2(!row.startsWith(u"Латте |"_s), qPrintable(row));
    }

    // A refused write: its toast, and the list as it was.
    void refusedWrite()
    {
        GivenForm form;
        form.answer = OfficeEditResult{.fields = Json{{"name", "Латте"}, {"type", "dish"}}};
        m_service.script("PATCH", kProductsScreenPath,
                         {.status = 400, .body = R"({"message":"Цена не указана"})"});
        Shown page(u"dish"_s);
        page.settle();
        page.page->setFormOpener(form.opener());
        // Rows and load count are taken before the edit. Afterwards both must be unchanged, which
        // shows that a refusal neither alters the list nor loads it again.
        const QStringList before = page.rowTexts();
        const int loads = m_service.count("GET", kProductsScreenPath);
        page.page->edit(*page.page->products()->rows()->first());
        QTRY_COMPARE(velktest::shownToastText(page.navigator), u"Цена не указана"_s);
        QCOMPARE(page.rowTexts(), before);
        QCOMPARE(m_service.count("GET", kProductsScreenPath), loads);
        QVERIFY(page.page->addButton()->isActive());
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same unit.
VELK_TEST(MenuProductsScreenTest)
#include "menu_products_screen_test.moc"
