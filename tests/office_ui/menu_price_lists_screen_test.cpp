#include "await.h"
#include "core/menu/menu.h"
#include "kit/toggle_switch.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_picker_field.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_search_picker.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/press_ink.h"
#include "kit/text_block.h"
#include "kit/till/primary_button.h"
#include "kit/till/time_page.h"
#include "office/editor_list.h"
#include "office/ui/menu_price_lists_screen.h"
#include "office/ui/price_list_form.h"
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

const QString kPriceListsLocation = u"loc-center"_s;
const QString kPriceListsPath = u"/api/pos/loc-center/price-lists"_s;

// Adds to the shared page fixture what this page needs: opening the form, reading the rows and
// pressing bar buttons. The page, the navigator and the lookups on top of it come from the base.
struct ShownPriceLists : velktest::ShownPage<MenuPriceListsScreen>
{
    // Delegates with the one permission that opens the page, so only noAccess() has to name its
    // own.
    ShownPriceLists()
        : ShownPriceLists(QStringList(u"pricing.manage"_s))
    {}
    explicit ShownPriceLists(QStringList permissions)
        : ShownPage(
              new MenuPriceListsScreen(
                  ServiceClient(kPriceListsLocation),
                  RosterUser{.id = u"u-owner"_s, .role = u"owner"_s, .permissions = std::move(permissions)},
                  u"Прайс-листы"_s),
              QSize(1200, 800))
    {}
    // Null while the list, a time picker or a question is on top, so tests keep the pointer before
    // opening one of those.
    PriceListForm *form() const { return qobject_cast<PriceListForm *>(navigator->top()); }
    // Also waits until the list is not busy, because a form may be opened again in the same test
    // after earlier work. The index is a row of the list, and nullopt starts a new one.
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_COMPARE(page->showing(), u"list"_s);
        QTRY_VERIFY(!page->list()->isBusy());
        page->edit(index);
        QTRY_VERIFY(form());
    }
    // Each row as "name | count | second line".
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < page->rows()->rowCount(); ++i) {
            const OfficeTableRow row = page->rows()->shown(i);
            out.append(row.cells[0].text + u" | "_s + row.cells[1].text + u" | "_s +
                       row.options.sub.value_or(QString()));
        }
        return out;
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    void tap(BarButton *button) const { QTest::mouseClick(button->ink(), Qt::LeftButton); }
};

// Compact text with the keys in their stored order, so comparing it with a literal checks the
// order as well. Its name must stay distinct from the other test files' helpers for unity builds.
QString priceListDumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

// The price lists page and its form against the stand-in: the rows'
// captions, the form's fields as a person fills them, and the one write
// each change sends.
class MenuPriceListsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Started anew for each test and dropped in cleanup(), before the next init() resets the
    // service it talks to.
    std::unique_ptr<StartedLocation> m_location;

    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kPriceListsPath);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The forms' product pickers and chips read the till's menu: it is in
    // hand before a page opens.
    void init()
    {
        // The order matters: the service is reset, then the location is started against it, and
        // only then can the sync fetch the menu.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kPriceListsLocation);
        velktest::await(sync::OfflineStore::instance().sync());
        QVERIFY(sync::OfflineStore::instance().menu());
    }
    void cleanup() { m_location.reset(); }

    // The seed's lists: when and where each applies, the inactive one grey.
    void rows()
    {
        ShownPriceLists shown;
        QTRY_COMPARE(shown.page->showing(), u"list"_s);
        // The second line is made of days, hours and place. No days reads as "каждый день" and no
        // hours as "весь день", so the last list, with neither, applies all the time.
        QCOMPARE(shown.rows(),
                 (QStringList{
                     u"Бизнес-ланч | 1 товаров | Пн, Вт, Ср, Чт, Пт · 10:00–18:00 · Только на этой точке"_s,
                     u"Выходные | 1 товаров | Сб, Вс · весь день · На всех точках"_s,
                     u"Осеннее меню | 3 товаров | каждый день · весь день · Только на этой точке"_s}));
        // The grey is a color set for cell 0 of the row; the two active lists have no such entry.
        QVERIFY(!shown.page->rows()->shown(0).options.colors.contains(0));
        QVERIFY(!shown.page->rows()->shown(1).options.colors.contains(0));
        QVERIFY(shown.page->rows()->shown(2).options.colors.contains(0));
        QVERIFY(shown.page->addButton()->isVisibleTo(shown.page));
        // A search without a match shows its own label. "ВЫХ" then finds "Выходные" whatever the
        // case.
        shown.page->listBody()->searchField()->editor()->setText(u"ночь"_s);
        QTRY_VERIFY(shown.page->listBody()->noMatchesLabel()->isVisibleTo(shown.page));
        shown.page->listBody()->searchField()->editor()->setText(u"ВЫХ"_s);
        QTRY_COMPARE(shown.page->rows()->rowCount(), 1);
    }

    // Without pricing.manage: the text, no retry, no add, nothing asked.
    void noAccess()
    {
        // Neighbouring permissions do not open this page. It settles that by itself, before a
        // request goes out.
        ShownPriceLists shown({u"menu.manage"_s, u"promotions.manage"_s});
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QVERIFY(!shown.page->addButton()->isVisibleTo(shown.page));
        QCOMPARE(sent("GET").size(), 0);
    }

    // A new list: its defaults, then a name, Friday and Monday, a window
    // over midnight and one product at 1 500; the list shows it after.
    void newList()
    {
        ShownPriceLists shown;
        shown.openForm(std::nullopt);
        PriceListForm *form = shown.form();
        QVERIFY(!form->deleteButton());
        QTRY_VERIFY(form->nameEdit()->hasFocus());
        // True stands for every location and is sent as a null locationId; false stands for this
        // one.
        QCOMPARE(form->placeChoice()->selected(), QVariant(true));
        QVERIFY(form->activeSwitch()->isChecked());
        // No day chosen is a valid choice and not a gap to fill: it means the list applies every
        // day.
        for (OfficeChip *chip : form->dayChips()->chips())
            QVERIFY(!chip->isSelected());
        // An unset time shows the field's caption in place of a time, and the clear button stays
        // hidden until one of the two is set.
        QCOMPARE(form->startField()->text(), u"С"_s);
        QCOMPARE(form->endField()->text(), u"До"_s);
        QVERIFY(!form->clearTimesButton()->isVisibleTo(form));
        QCOMPARE(form->priorityEdit()->text(), u"0"_s);
        QVERIFY(form->lineRows().isEmpty());
        QVERIFY(!form->linesHint()->isVisibleTo(form));
        QVERIFY(!form->saveButton()->isActive());

        // The trailing space is dropped on saving: the body below has "Ночь".
        typeText(form->nameEdit(), u"Ночь "_s);
        // Friday is toggled before Monday, yet the body has [1,5]: the days go out in week order,
        // with Monday as 1.
        form->toggleDay(5);
        form->toggleDay(1);
        // Times are minutes from midnight, so 22:00 is 1320 and 06:00 is 360. An end before the
        // start is accepted and stands for a window that runs past midnight.
        form->setStart(22 * 60);
        form->setEnd(6 * 60);
        QCOMPARE(form->startField()->text(), u"22:00"_s);
        QCOMPARE(form->endField()->text(), u"06:00"_s);
        QVERIFY(form->clearTimesButton()->isVisibleTo(form));
        // An unfinished line brings up the hint and keeps saving off, even though the list already
        // has a name. Both change once the line has a product and a price.
        form->addLine();
        QVERIFY(form->linesHint()->isVisibleTo(form));
        QVERIFY(!form->saveButton()->isActive());
        form->pickProduct(0, u"p-tea"_s);
        auto *price = form->findChild<QLineEdit *>(u"priceLinePrice-0"_s);
        QVERIFY(price);
        // 1500 typed is shown as "1 500" and sent as 150000, a hundred times the typed amount.
        typeText(price, u"1500"_s);
        QCOMPARE(price->text(), u"1 500"_s);
        QVERIFY(!form->linesHint()->isVisibleTo(form));
        QVERIFY(form->saveButton()->isActive());
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        // A new list has no id key at all; the stored one in storedList() carries its id right
        // after the user.
        QCOMPARE(
            priceListDumped(sent("POST")[0].json()),
            uR"({"userId":"u-owner","name":"Ночь","locationId":null,"isActive":true,"daysOfWeek":[1,5],)"
            uR"("startMinute":1320,"endMinute":360,"priority":0,"items":[{"productId":"p-tea","price":150000}]})"_s);
        // Three seeded lists and the new one, which comes last.
        QTRY_COMPARE(shown.rows().size(), 4);
        QCOMPARE(shown.rows().last(), u"Ночь | 1 товаров | Пн, Пт · 22:00–06:00 · На всех точках"_s);
        QTRY_VERIFY(!shown.page->list()->isBusy());
        QVERIFY(shown.page->addButton()->isActive());
    }

    // The time pickers: a cancelled one changes nothing; the start opens at
    // 00:00 and the end at 23:59 while unset; the clear unsets both.
    void times()
    {
        ShownPriceLists shown;
        shown.openForm(std::nullopt);
        PriceListForm *form = shown.form();
        // With no end set, the picker opens on the last minute of the day, so confirming it at
        // once would mean "until the day ends".
        tapControl(form->endField()->tapArea());
        QTRY_VERIFY(shown.onTop<TimePage>());
        QCOMPARE(shown.onTop<TimePage>()->hourLabel()->text(), u"23"_s);
        QCOMPARE(shown.onTop<TimePage>()->minuteLabel()->text(), u"59"_s);
        // Held by a QPointer, so the wait below can tell when the page has really been destroyed.
        QPointer<TimePage> cancelled = shown.onTop<TimePage>();
        // Moves the hour first, so that cancelling has a changed value to throw away.
        shown.onTop<TimePage>()->hourDown()->click();
        shown.navigator->maybePop();
        QTRY_VERIFY(!cancelled);
        // Lets the events still queued after the picker's closing run, so a late write to the
        // field would show in the next check.
        settle();
        QCOMPARE(form->endField()->text(), u"До"_s);

        tapControl(form->startField()->tapArea());
        QTRY_VERIFY(shown.onTop<TimePage>());
        QCOMPARE(shown.onTop<TimePage>()->hourLabel()->text(), u"00"_s);
        // One step up from 00:00 gives 01:00, which the draft holds as 60.
        shown.onTop<TimePage>()->hourUp()->click();
        tapControl(shown.onTop<TimePage>()->confirm());
        QTRY_COMPARE(form->startField()->text(), u"01:00"_s);
        QCOMPARE(priceListDumped(form->draft().fields()["startMinute"]), u"60"_s);
        // A start without an end is allowed: the other side stays null, and the clear button shows
        // for the one that is set.
        QCOMPARE(priceListDumped(form->draft().fields()["endMinute"]), u"null"_s);
        QVERIFY(form->clearTimesButton()->isVisibleTo(form));
        form->clearTimesButton()->click();
        QCOMPARE(form->startField()->text(), u"С"_s);
        QVERIFY(!form->clearTimesButton()->isVisibleTo(form));
        QCOMPARE(priceListDumped(form->draft().fields()["startMinute"]), u"null"_s);
    }

    // A stored list saved untouched: its id first, its exact prices; the
    // place switch gives the location or none.
    void storedList()
    {
        ShownPriceLists shown;
        shown.openForm(2);
        PriceListForm *form = shown.form();
        QVERIFY(form->deleteButton());
        QCOMPARE(form->placeChoice()->selected(), QVariant(false));
        QVERIFY(!form->activeSwitch()->isChecked());
        QCOMPARE(form->lineRows().size(), 3);
        // The field rounds what it shows and the body does not: 5200050 is 52 000.50, shown as "52
        // 001" and sent back as 5200050. Reading the price back from the text would change it on
        // an untouched save.
        QCOMPARE(form->findChild<QLineEdit *>(u"priceLinePrice-2"_s)->text(), u"52 001"_s);
        QCOMPARE(form->findChild<OfficeSearchPicker *>(u"priceLineProduct-2"_s)->shownText(),
                 u"Шашлык из баранины"_s);
        // Saving is open without any edit, and the body must give back the stored values,
        // including the empty days and the null times.
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        QCOMPARE(
            priceListDumped(sent("POST")[0].json()),
            uR"({"userId":"u-owner","id":"pl-autumn","name":"Осеннее меню","locationId":"loc-center",)"
            uR"("isActive":false,"daysOfWeek":[],"startMinute":null,"endMinute":null,"priority":0,)"
            uR"("items":[{"productId":"p-plov","price":4500000},{"productId":"p-lagman","price":3800000},)"
            uR"({"productId":"p-shashlik","price":5200050}]})"_s);
        QTRY_VERIFY(!shown.page->list()->isBusy());
    }

    // Edits left unsaved leave the row as stored: the form opens it again
    // as it was.
    void unsavedEditsLeaveTheRow()
    {
        ShownPriceLists shown;
        shown.openForm(0);
        PriceListForm *form = shown.form();
        // Touches a price, the lines and the days, so each kind of edit is shown to stay inside
        // the form's draft.
        typeText(form->findChild<QLineEdit *>(u"priceLinePrice-0"_s), u"9"_s);
        form->removeLine(0);
        form->toggleDay(1);
        // Pops the form straight off the navigator with an empty result, which the page must not
        // take for a save.
        shown.navigator->popFromWith(form, QVariant());
        QTRY_VERIFY(!shown.form());
        shown.openForm(0);
        // The first form is gone, so the pointer has to be fetched again before use.
        form = shown.form();
        QCOMPARE(form->lineRows().size(), 1);
        QCOMPARE(form->findChild<QLineEdit *>(u"priceLinePrice-0"_s)->text(), u"15 000"_s);
        QCOMPARE(form->draft().days(), (QList<int>{1, 2, 3, 4, 5}));
    }

    // The delete question names the list as typed; cancelled it changes
    // nothing, confirmed it deletes and the list loads again.
    void deleteList()
    {
        ShownPriceLists shown;
        shown.openForm(1);
        PriceListForm *form = shown.form();
        // The question repeats the field's text with its spaces inside the quotes, although saving
        // would drop the outer ones.
        form->nameEdit()->setText(u" Выходные "_s);
        const int depth = shown.navigator->depth();
        shown.tap(form->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        bool asked = false;
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            asked = asked || label->text() == u"Удалить « Выходные »?"_s;
        QVERIFY(asked);
        QCOMPARE(shown.navigator->top()->findChild<TextBlock *>(u"confirmMessage"_s)->text(),
                 u"Цены вернутся к обычным."_s);
        shown.topButton(u"Отмена"_s)->click();
        QTRY_COMPARE(shown.navigator->depth(), depth);
        // The same form is back on top after cancelling, so its delete button can be pressed a
        // second time.
        QCOMPARE(shown.form(), form);
        QCOMPARE(sent("DELETE").size(), 0);
        shown.tap(form->deleteButton());
        QTRY_VERIFY(shown.topButton(u"Удалить"_s));
        shown.topButton(u"Удалить"_s)->click();
        QTRY_COMPARE(sent("DELETE").size(), 1);
        // The list to delete is named by its stored id in the query, whatever the name field
        // holds.
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/price-lists?id=pl-weekend&userId=u-owner"));
        QTRY_COMPARE(shown.rows().size(), 2);
    }

    // A refused save: its text toasted, no reload, the rows as they were.
    void refusedSave()
    {
        // The service's own error text is what the user must see in the toast.
        m_service.script("POST", kPriceListsPath, {.status = 422, .body = R"({"error":"Имя занято"})"});
        ShownPriceLists shown;
        shown.openForm(0);
        const QStringList before = shown.rows();
        shown.tap(shown.form()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Имя занято"_s);
        QTRY_VERIFY(!shown.page->list()->isBusy());
        QVERIFY(shown.page->addButton()->isActive());
        QCOMPARE(shown.rows(), before);
        // Only the read from opening the page: a refused save does not load the list again.
        QCOMPARE(sent("GET").size(), 1);
    }

    // While a save runs "Добавить" is off; after the reload it is on.
    void busyWhileSaving()
    {
        // The request is logged but its reply is kept back until releaseHeld(), so the busy state
        // can be checked without racing the answer.
        m_service.script("POST", kPriceListsPath, {.times = 1, .held = true});
        ShownPriceLists shown;
        shown.openForm(0);
        shown.tap(shown.form()->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        // The form closes as soon as the save is sent and does not wait for the reply.
        QTRY_VERIFY(!shown.form());
        QVERIFY(!shown.page->addButton()->isActive());
        // Exactly one request was waiting, the POST; the reload after it is answered as usual.
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.page->list()->isBusy());
        QVERIFY(shown.page->addButton()->isActive());
    }

    // A saved list reaches the till's menu as a price rule.
    void savedListReachesTheSnapshot()
    {
        ShownPriceLists shown;
        shown.openForm(std::nullopt);
        PriceListForm *form = shown.form();
        typeText(form->nameEdit(), u"Весь день"_s);
        form->addLine();
        form->pickProduct(0, u"p-tea"_s);
        typeText(form->findChild<QLineEdit *>(u"priceLinePrice-0"_s), u"1500"_s);
        shown.tap(form->saveButton());
        // The fourth row shows that the save and the reload are through. Syncing earlier could
        // fetch a menu without the new list.
        QTRY_COMPARE(shown.rows().size(), 4);
        velktest::await(sync::OfflineStore::instance().sync());
        const auto menu = sync::OfflineStore::instance().menu();
        QVERIFY(menu);
        // Found by name, because the new list's id is not known to the test.
        const auto rule = std::find_if(menu->priceRules.begin(), menu->priceRules.end(),
                                       [](const MenuPriceRule &r) { return r.name == u"Весь день"_s; });
        QVERIFY(rule != menu->priceRules.end());
        QCOMPARE(rule->prices.value(u"p-tea"_s), qint64(150000));
        // No days chosen arrives as an empty list here too, meaning every day.
        QVERIFY(rule->daysOfWeek.isEmpty());
        // The inactive list stays out, the weekday one is there.
        QVERIFY(std::none_of(menu->priceRules.begin(), menu->priceRules.end(),
                             [](const MenuPriceRule &r) { return r.id == u"pl-autumn"_s; }));
        // The start of 600 minutes is the 10:00 that the row's caption shows for this list.
        QVERIFY(std::any_of(menu->priceRules.begin(), menu->priceRules.end(), [](const MenuPriceRule &r) {
            return r.id == u"pl-lunch"_s && r.startMinute == 600;
        }));
    }
};

VELK_TEST(MenuPriceListsScreenTest)
#include "menu_price_lists_screen_test.moc"
