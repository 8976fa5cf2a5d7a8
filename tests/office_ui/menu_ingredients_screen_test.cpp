#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/text_block.h"
#include "kit/toast_host.h"
#include "office/editor_list.h"
#include "office/stock_captions.h"
#include "office/ui/ingredient_form.h"
#include "office/ui/menu_ingredients_screen.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kItemsLocation = u"loc-center"_s;
const QString kItemsPath = u"/api/pos/loc-center/ingredients"_s;
const QString kItemsStockPath = u"/api/pos/loc-center/stock"_s;

RosterUser itemsManager()
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза"_s,
            .role = u"owner"_s,
            .permissions = {u"menu.manage"_s, u"stock.manage"_s}};
}

// Window, page stack and screen under test for one kind of item. The form helpers work on the page
// on top of the navigator, so they need the form to be open: form() is null while any other page
// is there.
struct ShownItems
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<MenuIngredientsScreen> screen;

    // A blank page goes in beneath the screen, so the screen is not the bottom of the stack.
    // QVERIFY returns from the constructor alone: if the window is never exposed the test is
    // marked failed, but its body still runs on.
    explicit ShownItems(bool prepared)
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new MenuIngredientsScreen(ServiceClient(kItemsLocation), itemsManager(), prepared,
                                           prepared ? u"Полуфабрикаты"_s : u"Ингредиенты"_s);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    IngredientForm *form() const { return qobject_cast<IngredientForm *>(navigator->top()); }
    // Waits for the list first because edit() takes an index into the loaded rows; no index opens
    // the form for a new item. The argument is evaluated before this wait, so a caller that passes
    // indexOf() must wait for the list itself, or the lookup may run before the rows arrive and
    // give -1.
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_COMPARE(screen->showing(), u"list"_s);
        screen->edit(index);
        QTRY_VERIFY(form());
    }
    // The shown item named `name`.
    qsizetype indexOf(const QString &name) const
    {
        const QList<Json> items = screen->shownItems();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (memberText(items[i], "name") == name)
                return i;
        }
        return -1;
    }
    // Joins name, line beneath and cost, as in "Соль | g · мин. 500 | 0.5 / g". A row with no line
    // beneath still gets both separators, with nothing between them.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < screen->rows()->rowCount(); ++i) {
            const OfficeTableRow &row = screen->rows()->shown(i);
            out.append(row.cells[0].text + u" | "_s + row.options.sub.value_or(QString()) + u" | "_s +
                       row.cells[1].text);
        }
        return out;
    }
    QStringList offered() const
    {
        QStringList out;
        for (const Json &component : form()->components())
            out.append(memberText(component, "id"));
        return out;
    }
    QString recipeQuantity(int row) const
    {
        return form()->findChild<QLineEdit *>(u"recipeQty-%1"_s.arg(row))->text();
    }
    void tap(BarButton *button) const { QTest::mouseClick(button->ink(), Qt::LeftButton); }
    // Delete from the form, yes to the question; what the question said.
    QStringList confirmDelete() const
    {
        const int depth = navigator->depth();
        tap(form()->deleteButton());
        // On failure QTRY_COMPARE leaves with a bare return, which a function returning
        // QStringList can't contain, so a void lambda holds it. A failure here therefore doesn't
        // stop the rest of confirmDelete().
        [&] { QTRY_COMPARE(navigator->depth(), depth + 1); }();
        QStringList said;
        for (QLabel *label : navigator->top()->findChildren<QLabel *>())
            said.append(label->text());
        if (auto *message = navigator->top()->findChild<TextBlock *>(u"confirmMessage"_s))
            said.append(message->text());
        // The button is picked by its caption. The click only starts the delete: callers wait for
        // the request or the toast themselves.
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == u"Удалить"_s)
                button->click();
        }
        return said;
    }
    // Expects a changed form: the back button must then put the question about unsaved changes on
    // top, one page deeper, before its leave button can be found.
    void leaveUnsaved() const
    {
        const int depth = navigator->depth();
        tap(form()->backButton());
        QTRY_COMPARE(navigator->depth(), depth + 1);
        navigator->top()->findChild<QAbstractButton *>(u"unsavedLeave"_s)->click();
        QTRY_VERIFY(!form());
    }
};

// Comparing text instead of Json lets a failed QCOMPARE print both bodies.
QString itemDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The ingredients and semi-finished pages against the stand-in: one list
// for both kinds, the forms' writes and the recipe of a semi-finished item.
class MenuIngredientsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Held by pointer so that each test gets a new one, built after the service's reset and
    // destroyed in cleanup() before the next reset.
    std::unique_ptr<StartedLocation> m_location;

    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kItemsPath);
    }
    // Looks in the service's own store, not in what the screen shows. The pointer goes into that
    // array, so use it before the stock changes again; null means no such name.
    const Json *stockRow(const std::string &name)
    {
        for (const Json &row : m_service.state()["store"]["loc-center"]["stock"]) {
            if (row.value("name", std::string()) == name)
                return &row;
        }
        return nullptr;
    }

private Q_SLOTS:
    // One listening service for the whole class; if this fails, QtTest runs none of the tests.
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kItemsLocation);
    }
    void cleanup() { m_location.reset(); }

    // One list, each screen its kind: a dish kept in stock is on neither.
    void eachScreenItsKind()
    {
        ShownItems ingredients(false);
        QTRY_COMPARE(ingredients.screen->showing(), u"list"_s);
        const QStringList raw = ingredients.rows();
        QCOMPARE(raw.first(), u"Мука пшеничная | kg · мин. 10 | 6 500 / kg"_s);
        QVERIFY(raw.contains(u"Соль | g · мин. 500 | 0.5 / g"_s));
        QVERIFY(raw.contains(u"Зелень | kg · мин. 1 | 0 / kg"_s));
        QVERIFY(!raw.join(u'\n').contains(u"Тесто"_s));
        QVERIFY(!raw.join(u'\n').contains(u"Самса"_s));
        ShownItems prepared(true);
        QTRY_COMPARE(prepared.screen->showing(), u"list"_s);
        QCOMPARE(prepared.rows(), QStringList{u"Тесто для самсы | kg · мин. 2 | 11 000 / kg"_s});
        // Flour is an item of the other kind and also a component of the dough, yet the search
        // finds nothing: it filters this screen's rows and doesn't match on their recipes.
        prepared.screen->listBody()->searchField()->editor()->setText(u"мука"_s);
        QTRY_COMPARE(prepared.screen->rows()->rowCount(), 0);
    }

    void emptyKind()
    {
        // The answer is not empty: its one item has no type and counts as raw, which leaves
        // nothing for the semi-finished screen.
        m_service.script("GET", kItemsPath, {.body = R"({"items":[{"id":"a","name":"Соль","unit":"g"}]})"});
        ShownItems shown(true);
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"«Полуфабрикаты» пока нет. Добавьте первую позицию"_s);
        QVERIFY(shown.screen->addButton()->isVisibleTo(shown.screen));
    }

    void refusedList()
    {
        m_service.script("GET", kItemsPath, {.status = 403, .body = R"({"error":"Нет"})"});
        ShownItems shown(false);
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        QVERIFY(shown.screen->loadError()->retryButton());
    }

    // A raw ingredient's cost and minimum as typed; the list shows them back.
    void costAndMinimum()
    {
        ShownItems shown(false);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openForm(shown.indexOf(u"Зелень"_s));
        IngredientForm *form = shown.form();
        // A raw item's form has no warning object at all, while the semi-finished form has one and
        // hides it.
        QVERIFY(!form->recipeWarning());
        // The list shows this cost as 0, but the form opens it as an empty field; the minimum of 1
        // is filled in.
        QCOMPARE(form->costEdit()->text(), QString());
        QCOMPARE(form->minQuantityEdit()->text(), u"1"_s);
        // A decimal comma is accepted. The cost is sent in hundredths, 12,5 as 1250, and the list
        // turns it back into 12.5; the minimum is not scaled, so 0,350 goes out as 0.35.
        typeText(form->costEdit(), u"12,5"_s);
        form->minQuantityEdit()->selectAll();
        typeText(form->minQuantityEdit(), u"0,350"_s);
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("PATCH").size(), 1);
        QCOMPARE(itemDumped(sent("PATCH")[0].json()),
                 itemDumped(Json::parse(R"({"userId":"u-owner","id":"st-greens","name":"Зелень","unit":"kg",)"
                                        R"("costPerUnit":1250,"minQuantity":0.35})")));
        QTRY_VERIFY(shown.rows().contains(u"Зелень | kg · мин. 0.35 | 12.5 / kg"_s));
    }

    // A new semi-finished product: the red line and no save until a row has
    // a component; rows without one are not sent, a cleared quantity is 0.
    // The service lists it as semi-finished.
    void newSemiFinished()
    {
        ShownItems shown(true);
        shown.openForm(std::nullopt);
        IngredientForm *form = shown.form();
        QCOMPARE(form->findChild<OfficeAppBar *>()->title(), u"Новая позиция: Полуфабрикаты"_s);
        QVERIFY(form->recipeWarning()->isVisibleTo(form));
        QCOMPARE(form->recipeWarning()->text(), u"Добавьте хотя бы один ингредиент в состав"_s);
        QCOMPARE(form->minQuantityEdit()->text(), u"0"_s);
        typeText(form->nameEdit(), u"Бульон"_s);
        typeText(form->unitEdit(), u"l"_s);
        // Name and unit are filled in by now, so the missing component is what keeps the save off.
        QVERIFY(!form->saveButton()->isActive());
        form->addRow();
        QCOMPARE(shown.recipeQuantity(0), u"0"_s);
        QVERIFY(!form->saveButton()->isActive());
        // Picking a component is enough to allow saving, even with the quantity still 0.
        form->pickComponent(0, u"st-beef"_s);
        QVERIFY(!form->recipeWarning()->isVisibleTo(form));
        QVERIFY(form->saveButton()->isActive());
        form->findChild<QLineEdit *>(u"recipeQty-0"_s)->clear();
        form->addRow();
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        QCOMPARE(
            itemDumped(sent("POST")[0].json()),
            itemDumped(Json::parse(R"({"userId":"u-owner","name":"Бульон","unit":"l","costPerUnit":0,)"
                                   R"("minQuantity":0,"recipe":[{"componentId":"st-beef","quantity":0}]})")));
        QTRY_COMPARE(shown.rows().size(), 2);
        QCOMPARE(shown.rows().last(), u"Бульон | l · мин. 0 | 0 / l"_s);
        // The request carried no type, so "prepared" in the store was set by the service.
        const Json *stored = stockRow("Бульон");
        QVERIFY(stored);
        QCOMPARE(stored->value("type", std::string()), std::string("prepared"));
    }

    // The recipe's components: the stock items, the item itself left out,
    // other semi-finished ones offered; with the stock list refused, the
    // loaded items of both kinds.
    void recipeComponents_data()
    {
        QTest::addColumn<int>("stockStatus");
        QTest::newRow("stock") << 200;
        QTest::newRow("stock refused") << 403;
    }
    void recipeComponents()
    {
        QFETCH(int, stockStatus);
        m_service.state()["store"]["loc-center"]["stock"].push_back(
            {{"id", "st-broth"}, {"name", "Бульон"}, {"unit", "l"}, {"type", "prepared"}});
        if (stockStatus != 200)
            m_service.script("GET", kItemsStockPath, {.status = stockStatus, .body = R"({"error":"Нет"})"});
        ShownItems shown(true);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openForm(shown.indexOf(u"Тесто для самсы"_s));
        // One request in both cases: a refusal is not followed by another try before the form
        // opens.
        QCOMPARE(m_service.count("GET", kItemsStockPath), 1);
        const QStringList offered = shown.offered();
        QVERIFY(!offered.contains(u"st-dough"_s));
        QVERIFY(offered.contains(u"st-broth"_s));
        QVERIFY(offered.contains(u"st-flour"_s));
        // The stock list holds the dish kept in stock; the ingredients do not.
        QCOMPARE(offered.contains(u"st-samsa"_s), stockStatus == 200);
        QCOMPARE(shown.form()->findChild<OfficeSearchPicker *>(u"recipeComponent-0"_s)->shownText(),
                 u"Мука пшеничная"_s);
    }

    // Leaving the form unsaved keeps the recipe as loaded.
    void reopenedAsLoaded()
    {
        ShownItems shown(true);
        shown.openForm(0);
        QCOMPARE(shown.form()->recipeRows().size(), 3);
        QCOMPARE(shown.recipeQuantity(1), u"0.35"_s);
        // Three kinds of change follow: a row removed, a quantity altered, a row added. The count
        // ends at three again, so the quantities checked after reopening are what would show an
        // edit leaking into the loaded item.
        shown.form()->removeRow(0);
        settle(); // the rows made again
        // Names follow position, so this is now the row that held 0.35.
        shown.form()->findChild<QLineEdit *>(u"recipeQty-0"_s)->setText(u"9"_s);
        shown.form()->addRow();
        shown.leaveUnsaved();
        shown.openForm(0);
        QCOMPARE(shown.form()->recipeRows().size(), 3);
        QCOMPARE(shown.recipeQuantity(0), u"0.6"_s);
        QCOMPARE(shown.recipeQuantity(1), u"0.35"_s);
        QCOMPARE(shown.recipeQuantity(2), u"12"_s);
    }

    // An item in a recipe: the service refuses the delete with its text,
    // the list stays.
    void refusedDelete()
    {
        ShownItems shown(false);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const QStringList before = shown.rows();
        shown.openForm(shown.indexOf(u"Мука пшеничная"_s));
        const QStringList said = shown.confirmDelete();
        QVERIFY(said.contains(u"Удалить «Мука пшеничная»?"_s));
        QVERIFY(said.contains(
            u"Если используется в техкарте блюда или другого полуфабриката, сначала уберите оттуда."_s));
        QTRY_COMPARE(shown.toast(), u"Используется в техкарте «Тесто для самсы»"_s);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        QCOMPARE(shown.rows(), before);
        // Still the opening load alone: a refused delete doesn't reload the list.
        QCOMPARE(m_service.count("GET", kItemsPath), 1);
        QVERIFY(stockRow("Мука пшеничная"));
    }

    // An item nothing uses goes.
    void delete_()
    {
        ShownItems shown(false);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openForm(shown.indexOf(u"Зелень"_s));
        shown.confirmDelete();
        QTRY_COMPARE(sent("DELETE").size(), 1);
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/ingredients?id=st-greens&userId=u-owner"));
        // The row goes some time after the request is logged, so this is waited for before the
        // store is checked.
        QTRY_VERIFY(!shown.rows().join(u'\n').contains(u"Зелень"_s));
        QVERIFY(!stockRow("Зелень"));
    }
};

VELK_TEST(MenuIngredientsScreenTest)

#include "menu_ingredients_screen_test.moc"
