#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/menu/menu.h"
#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_field.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_segments.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/toast_host.h"
#include "kit/toggle_switch.h"
#include "office/editor_list.h"
#include "office/ui/discount_form.h"
#include "office/ui/menu_discounts_screen.h"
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

const QString kDiscountsLocation = u"loc-center"_s;
const QString kDiscountsPath = u"/api/pos/loc-center/discount-presets"_s;

RosterUser discountsManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser discountsManager()
{
    return discountsManager({u"promotions.manage"_s});
}

struct ShownDiscounts
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<MenuDiscountsScreen> screen;

    explicit ShownDiscounts(RosterUser user = discountsManager())
    {
        window.resize(1024, 700);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new MenuDiscountsScreen(ServiceClient(kDiscountsLocation), std::move(user), u"Скидки"_s);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    DiscountForm *form() const { return qobject_cast<DiscountForm *>(navigator->top()); }
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_COMPARE(screen->showing(), u"list"_s);
        screen->edit(index);
        QTRY_VERIFY(form());
    }
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < screen->rows()->rowCount(); ++i)
            out.append(screen->rows()->shown(i).cells[0].text);
        return out;
    }
    // The text of a label in the top route.
    bool showsText(const QString &text) const
    {
        for (QLabel *label : navigator->top()->findChildren<QLabel *>()) {
            if (label->text() == text && label->isVisibleTo(navigator->top()))
                return true;
        }
        return false;
    }
    void tap(BarButton *button) const { QTest::mouseClick(button->ink(), Qt::LeftButton); }
};

} // namespace

// The discount presets page against the stand-in: the editor pattern's
// states and writes, and the form's rules as a person meets them.
class MenuDiscountsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    QList<standin::Request> sent(const QByteArray &method) const
    {
        return m_service.logFor(method, kDiscountsPath);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kDiscountsLocation);
    }
    void cleanup() { m_location.reset(); }

    // An owner without the permission: the text, no retry, no add, nothing asked.
    void ownerWithoutThePermission()
    {
        ShownDiscounts shown(discountsManager({u"menu.manage"_s, u"settings.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к скидкам"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        QCOMPARE(sent("GET").size(), 0);
    }

    void failedList_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << 403;
        QTest::newRow("failing") << 500;
    }

    // Any failed list is no connection, with a retry that loads again.
    void failedList()
    {
        QFETCH(int, status);
        m_service.script("GET", kDiscountsPath, {.status = status, .body = R"({"error":"Нет"})", .times = 1});
        ShownDiscounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        QVERIFY(shown.screen->loadError()->retryButton());
        auto *retry = qobject_cast<QAbstractButton *>(shown.screen->loadError()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
    }

    // Rows in the service's order with their value labels, inactive ones
    // greyed; the search narrows by name.
    void listAndSearch()
    {
        m_service.script(
            "GET", kDiscountsPath,
            {.body = R"({"discounts":[{"id":"a","name":"Сотрудник","kind":"percent","value":20},)"
                     R"({"id":"b","name":"Гость","kind":"amount","value":1500000,"isActive":false}]})"});
        ShownDiscounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.names(), (QStringList{u"Сотрудник"_s, u"Гость"_s}));
        QCOMPARE(shown.screen->rows()->shown(0).cells[1].text, u"20%"_s);
        QCOMPARE(shown.screen->rows()->shown(1).cells[1].text, u"15 000"_s);
        QVERIFY(shown.screen->rows()->shown(0).options.colors.isEmpty());
        QVERIFY(!shown.screen->rows()->shown(1).options.colors.isEmpty());
        QVERIFY(shown.screen->addButton()->isActive());
        shown.screen->listBody()->searchField()->editor()->setText(u"ГОСТ"_s);
        QTRY_COMPARE(shown.names(), QStringList{u"Гость"_s});
    }

    // A new preset goes out as typed; the till's snapshot gets it and the
    // list shows it.
    void newAmountPreset()
    {
        // The start's own sync ends first: the write's is one of its own.
        velktest::await(sync::OfflineStore::instance().sync());
        const int menus = m_service.count("GET", u"/api/pos/loc-center/menu"_s);
        ShownDiscounts shown;
        shown.openForm(std::nullopt);
        DiscountForm *form = shown.form();
        QVERIFY(!form->deleteButton());
        typeText(form->nameEdit(), u"Студент "_s);
        form->setKind(DiscountPresetDraft::Kind::Amount);
        QCOMPARE(form->valueField()->label(), u"Сумма скидки"_s);
        typeText(form->valueEdit(), u"1500"_s);
        QCOMPARE(form->valueEdit()->text(), u"1 500"_s);
        QVERIFY(form->saveButton()->isActive());
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        QVERIFY(
            sent("POST")[0].json() ==
            Json::parse(
                R"({"userId":"u-owner","name":"Студент","kind":"amount","value":150000,"isActive":true})"));
        QTRY_COMPARE(shown.names().last(), u"Студент"_s);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        // The till's snapshot is asked for again after the write.
        QTRY_VERIFY(m_service.count("GET", u"/api/pos/loc-center/menu"_s) >= 2);
        QVERIFY(m_service.count("GET", u"/api/pos/loc-center/menu"_s) > menus);
    }

    void percentBounds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("0") << u"0"_s << false;
        QTest::newRow("101") << u"101"_s << false;
        QTest::newRow("100") << u"100"_s << true;
        QTest::newRow("letters are not taken") << u"1a0"_s << true;
    }

    void percentBounds()
    {
        QFETCH(QString, typed);
        QFETCH(bool, canSave);
        ShownDiscounts shown;
        shown.openForm(std::nullopt);
        DiscountForm *form = shown.form();
        typeText(form->nameEdit(), u"Студент"_s);
        QCOMPARE(form->valueField()->label(), u"Процент, %"_s);
        typeText(form->valueEdit(), typed);
        QCOMPARE(form->saveButton()->isActive(), canSave);
    }

    // A stored row saved untouched goes back as it was, its id after the
    // user; a row without isActive or kind opens active and as a percentage.
    void untouchedRowsGoBackAsStored_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::newRow("an amount with cents")
            << QByteArray(R"({"id":"dp-9","name":"Гость","kind":"amount","value":15050,"isActive":true})")
            << QByteArray(
                   R"({"userId":"u-owner","id":"dp-9","name":"Гость","kind":"amount","value":15050,"isActive":true})")
            << int(DiscountPresetDraft::Kind::Amount);
        QTest::newRow("no kind, no switch")
            << QByteArray(R"({"id":"dp-9","name":"Гость","value":10})")
            << QByteArray(
                   R"({"userId":"u-owner","id":"dp-9","name":"Гость","kind":"percent","value":10,"isActive":true})")
            << int(DiscountPresetDraft::Kind::Percent);
    }

    void untouchedRowsGoBackAsStored()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        m_service.script("GET", kDiscountsPath, {.body = "{\"discounts\":[" + stored + "]}"});
        ShownDiscounts shown;
        shown.openForm(0);
        DiscountForm *form = shown.form();
        QCOMPARE(form->kindChoice()->selected().toInt(), kind);
        QVERIFY(form->activeSwitch()->isChecked());
        QVERIFY(form->saveButton()->isActive());
        shown.tap(form->saveButton());
        QTRY_COMPARE(sent("POST").size(), 1);
        QVERIFY(sent("POST")[0].json() == Json::parse(body.toStdString()));
    }

    // Another kind empties the value and Save waits for a new one.
    void switchingTheKind()
    {
        ShownDiscounts shown;
        shown.openForm(0);
        DiscountForm *form = shown.form();
        QVERIFY(form->saveButton()->isActive());
        form->setKind(DiscountPresetDraft::Kind::Amount);
        QVERIFY(form->valueEdit()->text().isEmpty());
        QVERIFY(!form->saveButton()->isActive());
    }

    // A refused save: its text in a toast, the rows as they were, no reload.
    void refusedSave()
    {
        m_service.script("POST", kDiscountsPath, {.status = 422, .body = R"({"error":"Имя занято"})"});
        ShownDiscounts shown;
        shown.openForm(0);
        const QStringList before = shown.names();
        shown.tap(shown.form()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Имя занято"_s);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        QCOMPARE(shown.names(), before);
        QCOMPARE(sent("GET").size(), 1);
    }

    // The page closed while its list loads: the late answer leaves no toast
    // and no error behind.
    void closedWhileLoading()
    {
        m_service.script("GET", kDiscountsPath, {.times = 1, .held = true});
        auto shown = std::make_unique<ShownDiscounts>();
        QTRY_COMPARE(sent("GET").size(), 1);
        QCOMPARE(shown->screen->showing(), u"loading"_s);
        QPointer<MenuDiscountsScreen> screen = shown->screen;
        shown->navigator->pop();
        QTRY_VERIFY(!screen);
        QCOMPARE(m_service.releaseHeld(), 1);
        // A page opened after it gets its answer after the held one.
        ShownDiscounts again;
        QTRY_COMPARE(again.screen->showing(), u"list"_s);
        QVERIFY(shown->toast().isEmpty());
        QVERIFY(again.toast().isEmpty());
    }

    // Two saves whose reloads answer in reverse order: the list stays as the
    // second one's reload gave it.
    void reloadsAnsweredInReverse()
    {
        ShownDiscounts shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // The first save's reload is held back until the second has ended.
        m_service.script("GET", kDiscountsPath, {.times = 1, .applyFirst = true, .held = true});
        const auto save = [&shown](const QString &name) {
            shown.openForm(std::nullopt);
            typeText(shown.form()->nameEdit(), name);
            typeText(shown.form()->valueEdit(), u"10"_s);
            shown.tap(shown.form()->saveButton());
        };
        save(u"Студент"_s);
        QTRY_COMPARE(sent("GET").size(), 2);
        save(u"Пенсионер"_s);
        QTRY_COMPARE(sent("GET").size(), 3);
        QTRY_COMPARE(shown.names().last(), u"Пенсионер"_s);
        QVERIFY(shown.screen->list()->isBusy());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.screen->list()->isBusy());
        QCOMPARE(shown.names(),
                 (QStringList{u"Сотрудник"_s, u"Постоянный гость"_s, u"Студент"_s, u"Пенсионер"_s}));
    }

    // The delete question names the preset as typed; yes deletes the row.
    void deleteAsksWithTheTypedName()
    {
        ShownDiscounts shown;
        shown.openForm(0);
        DiscountForm *form = shown.form();
        form->nameEdit()->setText(u"Новое имя"_s);
        const int depth = shown.navigator->depth();
        shown.tap(form->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QVERIFY(shown.showsText(u"Удалить «Новое имя»?"_s));
        KitButton *confirm = nullptr;
        for (KitButton *button : shown.navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == u"Удалить"_s)
                confirm = button;
        }
        QVERIFY(confirm);
        confirm->click();
        QTRY_COMPARE(sent("DELETE").size(), 1);
        QCOMPARE(sent("DELETE")[0].target,
                 QByteArray("/api/pos/loc-center/discount-presets?id=dp-staff&userId=u-owner"));
        QTRY_COMPARE(shown.names(), QStringList{u"Постоянный гость"_s});
    }

    // Back from a changed form asks; from an untouched one it leaves at once.
    void leavingTheForm()
    {
        ShownDiscounts shown;
        shown.openForm(0);
        const int depth = shown.navigator->depth();
        shown.tap(shown.form()->backButton());
        QTRY_COMPARE(shown.navigator->depth(), depth - 1);
        shown.openForm(0);
        typeText(shown.form()->nameEdit(), u"!"_s);
        shown.tap(shown.form()->backButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QCOMPARE(sent("POST").size(), 0);
    }

    void leavingOffersSaveOnlyWhileValid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("a valid change") << u"Сотрудники"_s << true;
        QTest::newRow("a blank name") << u"  "_s << false;
    }

    // The question on leaving a changed form offers to save only while the
    // form could be saved; staying keeps the form as typed.
    void leavingOffersSaveOnlyWhileValid()
    {
        QFETCH(QString, name);
        QFETCH(bool, canSave);
        ShownDiscounts shown;
        shown.openForm(0);
        DiscountForm *form = shown.form();
        form->nameEdit()->setText(name);
        const int depth = shown.navigator->depth();
        shown.tap(form->backButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QWidget *question = shown.navigator->top();
        QVERIFY(question->findChild<QWidget *>(u"unsavedStay"_s));
        QVERIFY(question->findChild<QWidget *>(u"unsavedLeave"_s));
        QCOMPARE(question->findChild<QWidget *>(u"unsavedSave"_s) != nullptr, canSave);
    }
};

VELK_TEST(MenuDiscountsScreenTest)

#include "menu_discounts_screen_test.moc"
