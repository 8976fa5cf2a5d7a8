#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/text_block.h"
#include "kit/toast_host.h"
#include "office/editor_list.h"
#include "office/ui/menu_modifiers_screen.h"
#include "office/ui/modifier_group_form.h"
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

// The same location id is written out in the paths below; a change here has to be made in each of
// them, or the scripts and the log lookups stop matching what the page asks for.
const QString kModifiersLocation = u"loc-center"_s;
const QString kGroupsPath = u"/api/pos/loc-center/modifier-groups"_s;
const QString kScalesPath = u"/api/pos/loc-center/size-scales"_s;
const QString kStockPath = u"/api/pos/loc-center/stock"_s;
const QString kIngredientsPath = u"/api/pos/loc-center/ingredients"_s;

// The id comes back in the writes as userId, so the expected bodies and the DELETE target spell
// out "u-owner". The permissions alone vary between tests.
RosterUser modifiersManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser modifiersManager()
{
    return modifiersManager({u"menu.manage"_s, u"stock.manage"_s});
}

// Puts the page in a shown window with a navigator and gives the tests short ways to reach the
// form on top of it. The page, the form and the questions are all entries on that one navigator,
// so most helpers look at its top.
struct ShownModifiers
{
    QWidget window;
    // Made with the window as its parent, so it is not deleted here.
    Navigator *navigator = nullptr;
    // A QPointer, so it turns null if the navigator destroys the page instead of dangling.
    QPointer<MenuModifiersScreen> screen;

    // The toast host is attached before anything can raise a toast, and a blank widget is pushed
    // first so that the page sits above another entry. Showing the window comes last, and the wait
    // for exposure matters because the tests send real clicks and keys.
    explicit ShownModifiers(RosterUser user = modifiersManager())
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen =
            new MenuModifiersScreen(ServiceClient(kModifiersLocation), std::move(user), u"Модификаторы"_s);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Null whenever something else is on top, such as the list or a question. Fetch the form
    // before opening a question, and wait for this to be set before using inForm().
    ModifierGroupForm *form() const { return qobject_cast<ModifierGroupForm *>(navigator->top()); }
    // The index is a row of the loaded list, and nullopt opens a blank form for a new group. The
    // list has to be showing first, since edit() with an index needs the groups loaded. The QTest
    // macros return on failure, so this helper has to stay void.
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_COMPARE(screen->showing(), u"list"_s);
        screen->edit(index);
        QTRY_VERIFY(form());
    }
    // Joins the first cell and the second line into one string per row, for example "Молоко | 2
    // вариантов · 0–1". A row without a second line ends in an empty string rather than failing.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < screen->rows()->rowCount(); ++i)
            out.append(screen->rows()->shown(i).cells[0].text + u" | "_s +
                       screen->rows()->shown(i).options.sub.value_or(QString()));
        return out;
    }
    // Looks the widget up afresh on each call and gives null when it is absent. The option rows
    // are made again when a component changes, so a pointer kept across such a change must not be
    // used.
    template <typename T> T *inForm(const QString &name) const { return form()->findChild<T *>(name); }
    // Reads the size and value out of the fields' object names: "optionMultiplier-0-ss-volume-230"
    // holding 0.8 becomes "ss-volume-230=0.8".
    QStringList multiplierFields(int option) const
    {
        QStringList out;
        for (QLineEdit *edit : form()->findChildren<QLineEdit *>()) {
            // The prefix ends in a dash, so option 1 does not also match option 10. Taking
            // everything from the third part on keeps the dashes inside the size's own id.
            if (edit->objectName().startsWith(u"optionMultiplier-%1-"_s.arg(option)))
                out.append(edit->objectName().section(u'-', 2) + u'=' + edit->text());
        }
        // Sorted so that the comparison does not depend on the order in which the fields sit in
        // the form.
        out.sort();
        return out;
    }
    // The click goes to the button's ink widget with a real mouse event, not through a direct
    // call, so a button that ignores presses fails the test.
    void tap(BarButton *button) const { QTest::mouseClick(button->ink(), Qt::LeftButton); }
    // Looks only in the page on top, so the question must already be there: wait for the
    // navigator's depth to grow before calling.
    void confirm(const QString &label) const
    {
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == label) {
                button->click();
                // Returns straight after the click, because the press may close the page that owns
                // the remaining buttons.
                return;
            }
        }
        QFAIL("no such button");
    }
};

// The expected bodies are compared as text, so the order of the keys counts as well as their
// values. The name has to differ from the same helper in other test files, since a unity build
// puts their unnamed namespaces together.
QString groupDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The modifier groups page against the stand-in: its three reads, the list,
// and the group form's writes as a person makes them.
class MenuModifiersScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    // Requests of one method to the groups path, oldest first. Reads of the stock, ingredients and
    // size scales go to other paths and are counted through m_service.count().
    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kGroupsPath);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kModifiersLocation);
    }
    void cleanup() { m_location.reset(); }

    // Holding stock.manage alone is not enough. The page decides this from the user's permissions
    // without asking the service, which is why the request count is 0, and it offers no retry.
    void withoutThePermission()
    {
        ShownModifiers shown(modifiersManager({u"stock.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к меню"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QCOMPARE(sent("GET").size(), 0);
    }

    // A groups list answered with a refusal reads as no connection, with a
    // retry; the other reads never fail the page.
    void refusedGroups()
    {
        m_service.script("GET", kGroupsPath, {.status = 403, .body = R"({"error":"Нет"})", .times = 1});
        ShownModifiers shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        // Adding is hidden while the page shows the error, not merely switched off.
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        auto *retry = qobject_cast<QAbstractButton *>(shown.screen->loadError()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.rows().size(), 2);
    }

    // Rows as the service sent them; the search goes by group and option names.
    void listAndSearch()
    {
        // The third group has no name and no limits: its row must still appear, with an empty
        // name, a count of 0 and a bare dash where the limits would be.
        m_service.script(
            "GET", kGroupsPath,
            {.body =
                 R"({"modifierGroups":[)"
                 R"({"id":"a","name":"Молоко","minSelect":0,"maxSelect":1,"modifiers":[{"name":"Коровье"},{"name":"Овсяное"}]},)"
                 R"({"id":"b","name":"Сиропы","minSelect":1,"maxSelect":3,"modifiers":[{"name":"Ванильный"}]},)"
                 R"({"id":"c","modifiers":[]}]})"});
        ShownModifiers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.rows(), (QStringList{u"Молоко | 2 вариантов · 0–1"_s, u"Сиропы | 1 вариантов · 1–3"_s,
                                            u" | 0 вариантов · –"_s}));
        // Capitals typed against "Овсяное" show that the search ignores case. The match is on an
        // option, and the group that holds it is what stays in the list.
        shown.screen->listBody()->searchField()->editor()->setText(u"ОВСЯН"_s);
        QTRY_COMPARE(shown.rows(), QStringList{u"Молоко | 2 вариантов · 0–1"_s});
        shown.screen->listBody()->searchField()->editor()->setText(u"ванил"_s);
        QTRY_COMPARE(shown.rows(), QStringList{u"Сиропы | 1 вариантов · 1–3"_s});
    }

    // A successful reply with no groups is a state of its own, apart from the error, and its text
    // invites adding the first one.
    void empty()
    {
        m_service.script("GET", kGroupsPath, {.body = R"({"modifierGroups":[]})"});
        ShownModifiers shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"Модификаторов пока нет. Добавьте первую группу"_s);
    }

    // Components from the stock list, else the ingredients, else none; a
    // dish kept in stock is never one of them.
    void components_data()
    {
        QTest::addColumn<int>("stockStatus");
        QTest::addColumn<int>("ingredientsStatus");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("stock") << 200 << 200
                               << QStringList{u"Мука пшеничная (кг)"_s, u"Соль (г)"_s,
                                              u"Стаканы 300 мл (pcs)"_s, u"Вода питьевая (л)"_s};
        // A refused stock read sends the page on to the ingredients, whose scripted list holds one
        // raw item and one dish, leaving a single component.
        QTest::newRow("ingredients") << 403 << 200 << QStringList{u"Мука ржаная (кг)"_s};
        QTest::newRow("neither") << 403 << 500 << QStringList{};
    }
    void components()
    {
        QFETCH(int, stockStatus);
        QFETCH(int, ingredientsStatus);
        QFETCH(QStringList, offered);
        if (stockStatus != 200)
            m_service.script("GET", kStockPath, {.status = stockStatus, .body = R"({"error":"Нет"})"});
        if (ingredientsStatus == 200)
            m_service.script("GET", kIngredientsPath,
                             {.body =
                                  R"({"items":[{"id":"i-rye","name":"Мука ржаная","unit":"kg","type":"raw"},)"
                                  R"({"id":"i-pie","name":"Пирог","unit":"pcs","type":"dish"}]})"});
        else
            m_service.script("GET", kIngredientsPath, {.status = ingredientsStatus, .body = "{}"});
        ShownModifiers shown;
        shown.openForm(0);
        // The ingredients are a fallback and not a second source: no request when the stock
        // answered, exactly one when it did not.
        QCOMPARE(m_service.count("GET", kIngredientsPath), stockStatus == 200 ? 0 : 1);
        auto *picker = shown.inForm<OfficeSearchPicker>(u"optionComponent-0"_s);
        // Both reads failed, yet openForm() got through, so the group can still be edited with
        // names and prices alone.
        if (offered.isEmpty()) {
            // Without components the options carry no component lines.
            QVERIFY(!picker);
            QVERIFY(!shown.inForm<QLineEdit>(u"optionQty-0"_s));
            QVERIFY(shown.multiplierFields(0).isEmpty());
            return;
        }
        QVERIFY(picker);
        QStringList labels;
        for (const OfficeOption &option : picker->options())
            labels.append(option.label);
        for (const QString &label : offered)
            QVERIFY2(labels.contains(label), qPrintable(labels.join(u", "_s)));
        QVERIFY(!labels.join(u'|').contains(u"Самса"_s));
        QVERIFY(!labels.join(u'|').contains(u"Пирог"_s));
        // Ties the picker to the page's own list: as many choices as components, with no extra
        // blank entry.
        QCOMPARE(shown.screen->components().size(), labels.size());
    }

    // A stored group's option: its component, quantity with the unit, and a
    // multiplier per size ("1" where none is stored); without size scales
    // there are no multipliers.
    void storedOption_data()
    {
        QTest::addColumn<bool>("scales");
        QTest::newRow("with scales") << true;
        QTest::newRow("scales failing") << false;
    }
    void storedOption()
    {
        QFETCH(bool, scales);
        // A failing size scales read costs only the multipliers; the page still reaches its list
        // and the form still opens.
        if (!scales)
            m_service.script("GET", kScalesPath, {.status = 500});
        ShownModifiers shown;
        shown.openForm(0);
        ModifierGroupForm *form = shown.form();
        QCOMPARE(form->nameEdit()->text(), u"Молоко"_s);
        QCOMPARE(form->minEdit()->text(), u"0"_s);
        QCOMPARE(form->maxEdit()->text(), u"1"_s);
        QCOMPARE(form->optionRows().size(), 2);
        // The picker shows the component as "name (unit)", the same form the components test looks
        // for in its choices.
        QCOMPARE(shown.inForm<OfficeSearchPicker>(u"optionComponent-0"_s)->shownText(), u"Молоко 3,2% (л)"_s);
        QLineEdit *quantity = shown.inForm<QLineEdit>(u"optionQty-0"_s);
        QCOMPARE(quantity->text(), u"0.15"_s);
        QVERIFY(quantity->isEnabled());
        // The option without a component: its quantity waits for one.
        QVERIFY(!shown.inForm<QLineEdit>(u"optionQty-1"_s)->isEnabled());
        QVERIFY(shown.multiplierFields(1).isEmpty());
        if (!scales) {
            QVERIFY(shown.multiplierFields(0).isEmpty());
            return;
        }
        // The stored option holds 0.8 for ss-volume-230 and 1.5 for ss-volume-400. The other three
        // sizes have no stored value and show 1, which is the neutral factor.
        QCOMPARE(shown.multiplierFields(0),
                 (QStringList{u"ss-portion-full=1"_s, u"ss-portion-half=1"_s, u"ss-volume-230=0.8"_s,
                              u"ss-volume-300=1"_s, u"ss-volume-400=1.5"_s}));
    }

    // A new group as typed: the limits, an option with a component, its
    // quantity and one multiplier; blank options are not sent. The list
    // shows it; the till's snapshot is not asked for.
    void newGroup()
    {
        // Syncing first gets the till's own menu read out of the way, so the count taken next is a
        // steady baseline for the check at the end.
        velktest::await(sync::OfflineStore::instance().sync());
        const int menus = m_service.count("GET", u"/api/pos/loc-center/menu"_s);
        ShownModifiers shown;
        shown.openForm(std::nullopt);
        ModifierGroupForm *form = shown.form();
        QVERIFY(!form->deleteButton());
        QCOMPARE(form->minEdit()->text(), u"0"_s);
        QCOMPARE(form->maxEdit()->text(), u"1"_s);
        // Saving needs a group name and at least one named option. It stays off through the typed
        // name and the blank option, and turns on once "Чеддер" is typed.
        QVERIFY(!form->saveButton()->isActive());
        typeText(form->nameEdit(), u"Сыр"_s);
        form->addOption();
        QVERIFY(!form->saveButton()->isActive());
        typeText(shown.inForm<QLineEdit>(u"optionName-0"_s), u"Чеддер"_s);
        QVERIFY(form->saveButton()->isActive());
        // The field groups the digits as they are typed, and the amount is sent multiplied by 100:
        // 1500 typed, "1 500" shown, 150000 in the body.
        typeText(shown.inForm<QLineEdit>(u"optionPrice-0"_s), u"1500"_s);
        QCOMPARE(shown.inForm<QLineEdit>(u"optionPrice-0"_s)->text(), u"1 500"_s);
        form->pickComponent(0, u"st-salt"_s);
        settle(); // the rows made again
        // Looked up only after the rows were made again; a field fetched before the pick would
        // belong to the old row.
        QLineEdit *quantity = shown.inForm<QLineEdit>(u"optionQty-0"_s);
        QVERIFY(quantity->isEnabled());
        // A decimal comma is accepted and goes out as the number 2.5.
        typeText(quantity, u"2,5"_s);
        QTRY_VERIFY(shown.inForm<QLineEdit>(u"optionMultiplier-0-ss-volume-400"_s));
        QLineEdit *big = shown.inForm<QLineEdit>(u"optionMultiplier-0-ss-volume-400"_s);
        // The field already holds 1, so its text is selected for the typing to replace it;
        // otherwise the new digits would join the old one.
        big->selectAll();
        typeText(big, u"1,5"_s);
        form->addOption();
        // A name of two spaces counts as blank, so this second option is missing from the expected
        // body.
        typeText(shown.inForm<QLineEdit>(u"optionName-1"_s), u"  "_s);
        // Neither limit is left as a whole number: "2.5" for the least and nothing for the most.
        // The body carries 0 and 1, the same values a blank form opens with.
        form->minEdit()->setText(u"2.5"_s);
        form->maxEdit()->clear();
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        // Only the multiplier that differs from 1 is sent, so the body names ss-volume-400 and
        // none of the other sizes.
        QCOMPARE(groupDumped(sent("POST")[0].json()),
                 groupDumped(Json::parse(
                     R"({"userId":"u-owner","name":"Сыр","minSelect":0,"maxSelect":1,"modifiers":[)"
                     R"({"name":"Чеддер","priceDelta":150000,"componentId":"st-salt",)"
                     R"("componentQty":2.5,"sizeMultipliers":{"ss-volume-400":1.5}}]})")));
        QTRY_COMPARE(shown.rows().last(), u"Сыр | 1 вариантов · 0–1"_s);
        // Waits for the reload to finish, so a menu read set off by the save would already have
        // been counted.
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        QCOMPARE(m_service.count("GET", u"/api/pos/loc-center/menu"_s), menus);
    }

    // A stored group saved with its component cleared: PATCH with the id
    // first; the quantity goes with the component, the multipliers stay;
    // the options' own ids are not sent.
    void clearedComponent()
    {
        ShownModifiers shown;
        shown.openForm(0);
        ModifierGroupForm *form = shown.form();
        // Option 0 has a component to clear and option 1 has none, so only the first button is on.
        QVERIFY(shown.inForm<QAbstractButton>(u"optionClear-0"_s)->isEnabled());
        QVERIFY(!shown.inForm<QAbstractButton>(u"optionClear-1"_s)->isEnabled());
        shown.inForm<QAbstractButton>(u"optionClear-0"_s)->click();
        settle(); // the rows made again
        QTRY_VERIFY(!shown.inForm<QLineEdit>(u"optionQty-0"_s)->isEnabled());
        QCOMPARE(shown.inForm<QLineEdit>(u"optionQty-0"_s)->text(), QString());
        QVERIFY(shown.multiplierFields(0).isEmpty());
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("PATCH").size(), 1);
        // The multiplier fields have gone from the form by now, yet 0.8 and 1.5 are still in the
        // body: they come from the draft and not from what is on screen.
        QCOMPARE(
            groupDumped(sent("PATCH")[0].json()),
            groupDumped(Json::parse(
                R"({"userId":"u-owner","id":"mg-milk","name":"Молоко","minSelect":0,"maxSelect":1,)"
                R"("modifiers":[{"name":"Коровье","priceDelta":0,"componentId":null,"componentQty":null,)"
                R"("sizeMultipliers":{"ss-volume-230":0.8,"ss-volume-400":1.5}},)"
                R"({"name":"Без молока","priceDelta":0,"componentId":null,"componentQty":null,)"
                R"("sizeMultipliers":{}}]})")));
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        // One read when the page opened and one after the accepted change.
        QCOMPARE(m_service.count("GET", kGroupsPath), 2);
    }

    // The Part's rules on a stored group: a name typed with spaces goes as
    // typed, a cleared surcharge is 0, removing every option stops saving
    // and a cancelled delete question changes nothing.
    void editingRules()
    {
        ShownModifiers shown;
        shown.openForm(0);
        ModifierGroupForm *form = shown.form();
        QLineEdit *name = shown.inForm<QLineEdit>(u"optionName-1"_s);
        name->clear();
        // The spaces on both sides are kept, as the draft shows further down. They matter only
        // when they are all the name consists of, as with the blank option of a new group.
        typeText(name, u"  Соус "_s);
        QLineEdit *price = shown.inForm<QLineEdit>(u"optionPrice-1"_s);
        typeText(price, u"5000"_s);
        QCOMPARE(price->text(), u"5 000"_s);
        QCOMPARE(groupDumped(form->draft().fields()["modifiers"][1]["priceDelta"]), u"500000"_s);
        // The clear button has no name to find it by, so it is reached as the button that shares
        // the price field's parent.
        auto *clear = price->parentWidget()->findChild<QAbstractButton *>();
        QVERIFY(clear);
        clear->click();
        QCOMPARE(price->text(), QString());
        QCOMPARE(
            groupDumped(form->draft().fields()["modifiers"][1]),
            uR"({"name":"  Соус ","priceDelta":0,"componentId":null,"componentQty":null,"sizeMultipliers":{}})"_s);

        // Taken just before the question opens, so it includes the edits above: cancelling must
        // keep them, not go back to the stored group.
        const QString before = groupDumped(form->draft().fields());
        // A question is pushed on the navigator like a page, so its opening and closing show as a
        // depth of one more and then the old depth.
        const int depth = shown.navigator->depth();
        shown.tap(form->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        shown.confirm(u"Отмена"_s);
        QTRY_COMPARE(shown.navigator->depth(), depth);
        // The same object, so the question was laid over the form and the form was not made again.
        QCOMPARE(shown.form(), form);
        QCOMPARE(groupDumped(form->draft().fields()), before);
        QCOMPARE(sent("DELETE").size(), 0);

        // Removed from the end, so index 0 still names the first option when its turn comes.
        form->removeOption(1);
        form->removeOption(0);
        QVERIFY(!form->saveButton()->isActive());
    }

    // A form left without saving leaves the loaded group as it was.
    void leftUnsaved()
    {
        ShownModifiers shown;
        shown.openForm(0);
        // The page's own copy of the group. If the form edited it directly, the changes below
        // would show in this text after leaving.
        const QString before = groupDumped(shown.screen->groups()[0]);
        shown.form()->removeOption(1);
        shown.form()->clearComponent(0);
        settle(); // the rows made again
        typeText(shown.inForm<QLineEdit>(u"optionName-0"_s), u"!"_s);
        const int depth = shown.navigator->depth();
        shown.tap(shown.form()->backButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        // Going back with changes made opens a question first, and the form is left only through
        // its leaving button.
        shown.navigator->top()->findChild<QAbstractButton *>(u"unsavedLeave"_s)->click();
        QTRY_VERIFY(!shown.form());
        QCOMPARE(groupDumped(shown.screen->groups()[0]), before);
        // Opened a second time to show that the form is filled from the unchanged group: two
        // options, and the quantity back at 0.15.
        shown.openForm(0);
        QCOMPARE(shown.form()->optionRows().size(), 2);
        QCOMPARE(shown.inForm<QLineEdit>(u"optionQty-0"_s)->text(), u"0.15"_s);
    }

    // Deleting says how many dishes lost the group, and only when some did.
    void deleteGroup_data()
    {
        QTest::addColumn<int>("dishes");
        QTest::addColumn<QString>("toast");
        QTest::newRow("on no dish") << 0 << QString();
        QTest::newRow("on three") << 3 << u"Группа снята с 3 позиций меню"_s;
    }
    void deleteGroup()
    {
        QFETCH(int, dishes);
        QFETCH(QString, toast);
        // Four dishes all use mg-syrup, and the first ones also use mg-milk. With dishes = 3 these
        // are p-0 to p-2, so counting every dish that has some group would give 4, not the 3 the
        // toast must name.
        Json products = Json::array();
        for (int i = 0; i < 4; ++i) {
            Json groups = i < dishes ? Json::array({"mg-syrup", "mg-milk"}) : Json::array({"mg-syrup"});
            products.push_back(
                {{"id", "p-" + std::to_string(i)}, {"name", "Кофе"}, {"modifierGroupIds", groups}});
        }
        m_service.state()["store"]["loc-center"]["products"] = products;
        ShownModifiers shown;
        shown.openForm(0);
        // Typed but not saved: the question uses the name in the field, while the request goes by
        // the stored id.
        shown.form()->nameEdit()->setText(u"Молочное"_s);
        const int depth = shown.navigator->depth();
        shown.tap(shown.form()->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        bool asked = false;
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            asked = asked || label->text() == u"Удалить «Молочное»?"_s;
        QVERIFY(asked);
        QCOMPARE(shown.navigator->top()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                 u"Группа уберётся с блюд, которые её используют, сами блюда не тронуты."_s);
        shown.confirm(u"Удалить"_s);
        QTRY_COMPARE(sent("DELETE").size(), 1);
        // The group and the user travel in the query string, unlike the other writes, which carry
        // them in the body.
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/modifier-groups?id=mg-milk&userId=u-owner"));
        QTRY_COMPARE(shown.rows(), QStringList{u"Сироп | 1 вариантов · 0–2"_s});
        // The toast is checked once the work is done, because the first data row expects none and
        // an earlier look would pass too soon.
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        QCOMPARE(shown.toast(), toast);
    }

    // A refused change: the service's text, no reload.
    void refusedChange()
    {
        m_service.script("PATCH", kGroupsPath, {.status = 422, .body = R"({"error":"Группа занята"})"});
        ShownModifiers shown;
        shown.openForm(1);
        // The form is saved untouched, so a stored group can be saved without a change.
        shown.tap(shown.form()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Группа занята"_s);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        // The single read is the one from opening the page; the accepted change in
        // clearedComponent() gives two.
        QCOMPARE(m_service.count("GET", kGroupsPath), 1);
        QCOMPARE(shown.rows().size(), 2);
    }
};

VELK_TEST(MenuModifiersScreenTest)

#include "menu_modifiers_screen_test.moc"
