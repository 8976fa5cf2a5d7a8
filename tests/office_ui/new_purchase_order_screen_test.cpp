#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/toast_host.h"
#include "office/ui/draft_header_card.h"
#include "office/ui/draft_line_row.h"
#include "office/ui/draft_number_field.h"
#include "office/ui/item_suggestions.h"
#include "office/ui/new_purchase_order_screen.h"
#include "office/ui/purchase_orders_screen.h"
#include "standin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kDraftLocation = u"loc-center"_s;
const QString kNewOrderPath = u"/api/pos/loc-center/purchase-orders"_s;
const QString kDraftStockPath = u"/api/pos/loc-center/stock"_s;
const QString kDraftIngredientsPath = u"/api/pos/loc-center/ingredients"_s;
const char *kOneSupplier = R"([{"id":"sup-fruit","name":"ФруктОпт"}])";
const char *kTwoSuppliers =
    R"([{"id":"sup-fruit","name":"ФруктОпт"},{"id":"sup-dairy","name":"Молочный двор"}])";

RosterUser orderingUser()
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза"_s,
            .role = u"owner"_s,
            .permissions = {u"suppliers.manage"_s, u"stock.manage"_s}};
}

// Typed key by key; letters outside Latin-1, which QTest cannot press, go
// in as the keyboard's input would.
void typeKeys(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

// The new order page pushed over a page of its own, as the list pushes it;
// what it closed with once it has.
struct ShownDraft
{
    struct Outcome
    {
        std::optional<bool> result;
        bool closed = false;
    };
    // Shared with the waiting coroutine: the navigator hands a route's end
    // over from the event loop, which may be after this fixture has gone
    // with its window (in the next case, over that case's stack).
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
    const std::optional<bool> &result = outcome->result;
    const bool &closed = outcome->closed;
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<NewPurchaseOrderScreen> page;

    explicit ShownDraft(const char *suppliers = kOneSupplier, QSize size = {1024, 700})
    {
        window.resize(size);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        page =
            new NewPurchaseOrderScreen(ServiceClient(kDraftLocation), orderingUser(), Json::parse(suppliers));
        waitForEnd(navigator->push(page), outcome);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    static QCoro::Task<> waitForEnd(RouteFuture future, std::shared_ptr<Outcome> into)
    {
        const RouteResult answer = co_await future;
        into->result = resultAs<bool>(answer);
        into->closed = true;
    }
    void resize(QSize size)
    {
        window.resize(size);
        navigator->resize(size);
    }
    QLineEdit *search() const { return page->itemSearch()->editor(); }
    DraftLineRow *line(int index) const { return page->lineRows().value(index); }
    QLineEdit *quantity(int index) const { return line(index)->quantity()->editor(); }
    QLineEdit *price(int index) const { return line(index)->price()->editor(); }
    QString toast() const { return velktest::shownToastText(navigator); }
    void itemsLoaded() { QTRY_VERIFY(page->items().has_value()); }
    // Types into the item search and takes the highlighted suggestion with
    // Enter, as a person at the desk does.
    void pick(const QString &typed)
    {
        search()->setFocus();
        QTRY_VERIFY(search()->hasFocus());
        typeKeys(search(), typed);
        QTRY_VERIFY(page->suggestions()->isVisible());
        QTest::keyClick(search(), Qt::Key_Return);
    }
    void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        typeKeys(edit, text);
    }
    void save() { QTest::mouseClick(page->saveButton()->ink(), Qt::LeftButton); }
};

} // namespace

// The new purchase order against the stand-in over loopback.
class NewPurchaseOrderScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    QList<standin::Request> posts() const
    {
        QList<standin::Request> found;
        for (const standin::Request &request : m_service.log()) {
            if (request.method == "POST" && request.path == kNewOrderPath)
                found.append(request);
        }
        return found;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDraftLocation);
    }
    void cleanup() { m_location.reset(); }

    // The only supplier is chosen; of two none is, and saving says so first.
    void onlySupplierIsChosen_data()
    {
        QTest::addColumn<QByteArray>("suppliers");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one") << QByteArray(kOneSupplier) << u"sup-fruit"_s << u""_s;
        QTest::newRow("two") << QByteArray(kTwoSuppliers) << u""_s << u"Выберите поставщика"_s;
    }
    void onlySupplierIsChosen()
    {
        QFETCH(QByteArray, suppliers);
        QFETCH(QString, chosen);
        QFETCH(QString, problem);
        ShownDraft shown(suppliers.constData());
        QCOMPARE(shown.page->draft().supplierId.value_or(QString()), chosen);
        QCOMPARE(shown.page->supplierPicker()->showsHint(), chosen.isEmpty());
        shown.itemsLoaded();
        shown.pick(u"сахар"_s);
        shown.type(shown.quantity(0), u"5"_s);
        QCOMPARE(shown.page->problemText(), QString());
        if (problem.isEmpty())
            return;
        shown.save();
        QTRY_COMPARE(shown.page->problemText(), problem);
        QCOMPARE(posts().size(), 0);
    }

    // The stock list, else the ingredients, else nothing and no message; the
    // search hints "…" until one of them has answered.
    void itemsComeFromStockElseIngredients_data()
    {
        QTest::addColumn<int>("stockStatus");
        QTest::addColumn<int>("ingredientsStatus");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("stock") << 200 << 200 << u"Мука пшеничная"_s << 15;
        QTest::newRow("ingredients") << 403 << 200 << u"Мука ржаная"_s << 1;
        QTest::newRow("neither") << 500 << 500 << u""_s << 0;
    }
    void itemsComeFromStockElseIngredients()
    {
        QFETCH(int, stockStatus);
        QFETCH(int, ingredientsStatus);
        QFETCH(QString, first);
        QFETCH(int, count);
        // The stock list waits for the test, so the page is seen loading.
        if (stockStatus == 200)
            m_service.script("GET", kDraftStockPath, {.times = 1, .applyFirst = true, .held = true});
        else
            m_service.script("GET", kDraftStockPath,
                             {.status = stockStatus, .body = R"({"error":"no"})", .held = true});
        m_service.script(
            "GET", kDraftIngredientsPath,
            {.status = ingredientsStatus,
             .body = ingredientsStatus == 200
                         ? QByteArray(R"({"items":[{"id":"i-rye","name":"Мука ржаная","unit":"kg"}]})")
                         : QByteArray("{}")});
        ShownDraft shown;
        QTRY_COMPARE(m_service.count("GET", kDraftStockPath), 1);
        QCOMPARE(shown.search()->placeholderText(), u"…"_s);
        QVERIFY(!shown.page->items());
        QCOMPARE(m_service.releaseHeld(), 1);
        shown.itemsLoaded();
        QCOMPARE(shown.search()->placeholderText(), u"Начните вводить название ингредиента"_s);
        QCOMPARE(int(shown.page->items()->size()), count);
        if (count)
            QCOMPARE(PurchaseOrderDraft::itemName(shown.page->items()->first()), first);
        QCOMPARE(shown.toast(), QString());
        QCOMPARE(m_service.count("GET", kDraftIngredientsPath), stockStatus == 200 ? 0 : 1);
    }

    // Typing, Enter and the arrows: an item's quantity takes the cursor, Enter
    // goes on to its price and back to the search; an item chosen again
    // makes no second line and puts the cursor into its quantity.
    void keyboardEntry()
    {
        ShownDraft shown;
        shown.itemsLoaded();
        shown.pick(u"сах"_s);
        QCOMPARE(shown.page->lineRows().size(), 1);
        QCOMPARE(shown.search()->text(), QString());
        QVERIFY(!shown.page->suggestions()->isVisible());
        QTRY_VERIFY(shown.quantity(0)->hasFocus());
        // costPerUnit 1234567 in minor units.
        QCOMPARE(shown.price(0)->text(), u"12 345.67"_s);
        QTest::keyClicks(shown.quantity(0), u"1234,5"_s);
        QCOMPARE(shown.quantity(0)->text(), u"1 234.5"_s);
        QTest::keyClick(shown.quantity(0), Qt::Key_Return);
        QTRY_VERIFY(shown.price(0)->hasFocus());
        QTest::keyClick(shown.price(0), Qt::Key_Return);
        QTRY_VERIFY(shown.search()->hasFocus());

        // "м" matches several items; the arrows move the highlight.
        typeKeys(shown.search(), u"м"_s);
        QTRY_VERIFY(shown.page->suggestions()->isVisible());
        const QList<ItemSuggestions::Entry> entries = shown.page->suggestions()->entries();
        QVERIFY(entries.size() > 2);
        QTest::keyClick(shown.search(), Qt::Key_Down);
        QTest::keyClick(shown.search(), Qt::Key_Down);
        QTest::keyClick(shown.search(), Qt::Key_Up);
        QCOMPARE(shown.page->suggestions()->highlighted(), 1);
        QTest::keyClick(shown.search(), Qt::Key_Return);
        QCOMPARE(shown.page->lineRows().size(), 2);
        QCOMPARE(shown.page->draft().lines[1].name, entries[1].name);
        QTRY_VERIFY(shown.quantity(1)->hasFocus());

        shown.pick(u"сахар"_s);
        QCOMPARE(shown.page->lineRows().size(), 2);
        QTRY_VERIFY(shown.quantity(0)->hasFocus());
        QCOMPARE(shown.quantity(0)->text(), u"1 234.5"_s);
    }

    // A tap on a suggestion chooses it; the list shows at most 30 and no
    // more than 520 by 300.
    void tapChoosesASuggestion()
    {
        Json many = Json::array();
        for (int i = 0; i < 40; ++i)
            many.push_back(
                {{"id", "m-" + std::to_string(i)}, {"name", "Мята " + std::to_string(i)}, {"unit", "g"}});
        m_service.script("GET", kDraftStockPath,
                         {.body = QByteArray::fromStdString(Json{{"items", many}}.dump())});
        ShownDraft shown;
        shown.itemsLoaded();
        shown.search()->setFocus();
        typeKeys(shown.search(), u"мята"_s);
        ItemSuggestions *list = shown.page->suggestions();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->entries().size(), 30);
        QCOMPARE(list->entries()[2].unit, u"g"_s);
        QVERIFY(list->width() <= ItemSuggestions::kMaxWidth);
        QCOMPARE(list->height(), ItemSuggestions::kMaxHeight);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(2).center());
        QCOMPARE(shown.page->lineRows().size(), 1);
        QCOMPARE(shown.page->draft().lines[0].id, u"m-2"_s);
        QCOMPARE(shown.price(0)->text(), QString()); // no cost per unit
    }

    // Problems show once a save found one and follow every keystroke after:
    // the footer names the first, a missing quantity rests in red.
    void problemsAndRedBorders()
    {
        ShownDraft shown;
        shown.itemsLoaded();
        QCOMPARE(shown.page->problemText(), QString());
        shown.save();
        QTRY_COMPARE(shown.page->problemText(), u"Добавьте хотя бы одну позицию"_s);
        shown.pick(u"сахар"_s);
        QCOMPARE(shown.page->problemText(), u"Укажите количество в каждой строке"_s);
        QVERIFY(shown.line(0)->quantity()->hasError());
        QVERIFY(!shown.line(0)->price()->hasError());
        shown.type(shown.quantity(0), u"0"_s);
        QCOMPARE(shown.page->problemText(), u"Укажите количество в каждой строке"_s);
        QVERIFY(shown.line(0)->quantity()->hasError());
        shown.type(shown.quantity(0), u"1"_s);
        QCOMPARE(shown.page->problemText(), QString());
        QVERIFY(!shown.line(0)->quantity()->hasError());
        QCOMPARE(posts().size(), 0);
        // The price is never a problem.
        shown.line(0)->price()->clearButton()->click();
        QCOMPARE(shown.page->problemText(), QString());
    }

    // Amounts are exact and rounded once to money; no price, no amount.
    void amountsAndTotal_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("total");
        QTest::newRow("price times quantity") << u"2.5"_s << u"1000"_s << u"2 500"_s << u"2 500"_s;
        QTest::newRow("no price") << u"3"_s << u""_s << u""_s << u"0"_s;
        // 0.495 exactly: 49.5 minor units, half away from zero to 50, shown
        // as 1 (a binary 0.495 falls short and would show 0).
        QTest::newRow("exact half") << u"0.5"_s << u"0.99"_s << u"1"_s << u"1"_s;
        QTest::newRow("grouped both") << u"1 234.5"_s << u"2"_s << u"2 469"_s << u"2 469"_s;
    }
    void amountsAndTotal()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, total);
        ShownDraft shown;
        shown.itemsLoaded();
        shown.pick(u"сахар"_s);
        shown.type(shown.quantity(0), quantity);
        shown.type(shown.price(0), price);
        QCOMPARE(shown.line(0)->amountText(), amount);
        QCOMPARE(shown.page->totalText(), total);
    }

    // The body as the service reads it: the exact decimals typed, the unit
    // cost only where the price reads (0 is sent), the note trimmed; the
    // page closes with true once the order is stored.
    void sendsTheOrderAsTyped()
    {
        ShownDraft shown;
        shown.itemsLoaded();
        shown.type(shown.page->noteEditor(), u"  привезти утром  "_s);
        shown.pick(u"сахар"_s);
        shown.type(shown.quantity(0), u"1234,5"_s);
        shown.line(0)->price()->clearButton()->click();
        shown.pick(u"мука"_s);
        shown.type(shown.quantity(1), u"0.125"_s);
        shown.type(shown.price(1), u"0"_s);
        QVERIFY(shown.page->guard()->isDirty());
        shown.save();
        QTRY_VERIFY(shown.closed);
        QCOMPARE(shown.result, std::optional<bool>(true));
        const QList<standin::Request> sent = posts();
        QCOMPARE(sent.size(), 1);
        const Json expected =
            Json::parse(R"({"userId":"u-owner","supplierId":"sup-fruit","note":"привезти утром",)"
                        R"("lines":[{"productId":"st-sugar","quantity":1234.5},)"
                        R"({"productId":"st-flour","quantity":0.125,"unitCost":0}]})");
        QCOMPARE(QString::fromStdString(sent[0].json().dump()), QString::fromStdString(expected.dump()));
    }

    // A refusal shows the service's text, any other failure the page's own;
    // the page stays with everything typed and can be saved again.
    void failedSaveKeepsEverything_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 400 << QByteArray(R"({"message":"Поставщик не работает"})")
                                 << u"Поставщик не работает"_s;
        QTest::newRow("server") << 500 << QByteArray("{}") << u"Нет связи с сервером"_s;
    }
    void failedSaveKeepsEverything()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);
        m_service.script("POST", kNewOrderPath, {.status = status, .body = body, .times = 1});
        ShownDraft shown;
        shown.itemsLoaded();
        shown.type(shown.page->noteEditor(), u"срочно"_s);
        shown.pick(u"сахар"_s);
        shown.type(shown.quantity(0), u"2,5"_s);
        shown.save();
        QTRY_COMPARE(shown.toast(), toast);
        QVERIFY(!shown.closed);
        QCOMPARE(shown.navigator->top(), shown.page.data());
        QVERIFY(!shown.page->isSaving());
        QVERIFY(shown.page->saveButton()->isActive());
        QCOMPARE(shown.quantity(0)->text(), u"2.5"_s);
        QCOMPARE(shown.price(0)->text(), u"12 345.67"_s);
        QCOMPARE(shown.page->noteEditor()->text(), u"срочно"_s);
        shown.save();
        QTRY_VERIFY(shown.closed);
        QCOMPARE(posts().size(), 2);
    }

    // Without suppliers the page says where to add one, and cannot save.
    void noSuppliers()
    {
        ShownDraft shown("[]");
        QVERIFY(shown.page->noSuppliersLabel());
        QCOMPARE(shown.page->noSuppliersLabel()->text(),
                 u"Сначала добавьте поставщика в разделе «Поставщики»"_s);
        QVERIFY(!shown.page->saveButton()->isActive());
        QVERIFY(!shown.page->itemSearch());
        QCOMPARE(m_service.count("GET", kDraftStockPath), 0);
    }

    // Wide from 600: the table header and rows in columns; narrow, each line
    // over its captioned inputs. The header card's fields stand side by side
    // from an inner width of 640.
    void wideAndNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<QString>("hint");
        QTest::newRow("wide") << 1024 << true << true << u"Начните вводить название ингредиента"_s;
        QTest::newRow("wide, card stacked")
            << 700 << true << false << u"Начните вводить название ингредиента"_s;
        QTest::newRow("narrow") << 480 << false << false << u"Найти ингредиент"_s;
    }
    void wideAndNarrow()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(bool, sideBySide);
        QFETCH(QString, hint);
        ShownDraft shown;
        shown.itemsLoaded();
        shown.pick(u"сахар"_s);
        QTRY_VERIFY(shown.quantity(0)->hasFocus());
        QTest::keyClicks(shown.quantity(0), u"3"_s);
        shown.resize({width, 700});
        QTRY_COMPARE(shown.page->isWide(), wide);
        QCOMPARE(shown.page->tableHeader()->isVisible(), wide);
        QCOMPARE(shown.line(0)->isWide(), wide);
        QTRY_COMPARE(shown.page->headerCard()->isSideBySide(), sideBySide);
        QCOMPARE(shown.search()->placeholderText(), hint);
        // What was typed and where the cursor was survive the change.
        QCOMPARE(shown.quantity(0)->text(), u"3"_s);
        QVERIFY(shown.quantity(0)->hasFocus());
        // The line's amount shows whole in either layout.
        auto *amount = shown.line(0)->findChild<QLabel *>(u"lineAmount"_s);
        QCOMPARE(amount->text(), u"37 037"_s);
        QTRY_VERIFY(amount->isVisible() && amount->width() >= amount->sizeHint().width());
    }

    // "Добавить" on the list opens the page with the suppliers it loaded;
    // once an order is stored the list loads again and shows it.
    void listOpensTheNewOrder()
    {
        m_service.script("GET", u"/api/pos/loc-center/suppliers"_s,
                         {.body = R"({"suppliers":[{"id":"sup-meat","name":"Мясной ряд"}]})"});
        QWidget window;
        window.resize(1024, 700);
        ToastHost::attach(&window);
        auto *navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        auto *list = new PurchaseOrdersScreen(ServiceClient(kDraftLocation), orderingUser(), u"Закупки"_s);
        navigator->push(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_COMPARE(list->showing(), u"list"_s);
        QCOMPARE(list->rows()->rowCount(), 4);
        QTest::mouseClick(list->addButton()->ink(), Qt::LeftButton);
        NewPurchaseOrderScreen *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<NewPurchaseOrderScreen *>(navigator->top())));
        QCOMPARE(page->draft().supplierId, std::optional<QString>(u"sup-meat"_s));
        QTRY_VERIFY(page->items().has_value());
        page->addItem(page->items()->at(2));
        QLineEdit *quantity = page->lineRows()[0]->quantity()->editor();
        QTRY_VERIFY(quantity->hasFocus());
        QTest::keyClicks(quantity, u"7,75"_s);
        QTest::mouseClick(page->saveButton()->ink(), Qt::LeftButton);
        QTRY_COMPARE(navigator->top(), static_cast<QWidget *>(list));
        QTRY_COMPARE(list->rows()->rowCount(), 5);
        QTRY_VERIFY(!list->isLoading());
        QCOMPARE(posts().size(), 1);
        bool shown = false;
        for (int i = 0; i < list->rows()->rowCount(); ++i) {
            const OfficeTableRow &row = list->rows()->shown(i);
            shown =
                shown || (row.cells[0].text == u"Мясной ряд"_s && row.options.badge->text == u"Черновик"_s &&
                          row.options.sub->contains(u"1 позиций"_s));
        }
        QVERIFY(shown);
    }
};

VELK_TEST(NewPurchaseOrderScreenTest)
#include "new_purchase_order_screen_test.moc"
