#include "await.h"
#include "started_location.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/toast_host.h"
#include "office/ui/staff_dialog.h"
#include "office/ui/staff_screen.h"
#include "standin.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// JSON as text, to compare with its key order.
QString staffJson(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// In a unity build the unnamed namespaces of the joined files become one, so names here must
// differ from those in the other test files.
const QString kStaffPath = u"/api/pos/loc-center/staff"_s;

RosterUser staffManager(QStringList permissions)
{
    // The role is fixed to owner, so a refusal in a test can come only from the permissions passed
    // in.
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser staffManager()
{
    return staffManager({u"staff.manage"_s});
}

// A footer command tapped where it is drawn.
void tapCommand(QWidget *button)
{
    // These checks return from this helper, not from the test that called it; the test goes on
    // with the failure already recorded.
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const QPoint middle = button->rect().center();
    QWidget *target = button;
    // QTest hands the click to the widget it is given and does not look for what lies under the
    // point. The loop therefore goes down to the innermost child at the button's middle, as a real
    // click would, and stops when there is none.
    while (QWidget *child = target->childAt(target->mapFrom(button, middle)))
        target = child;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(button, middle));
}

struct ShownStaff
{
    // Declared first and so destroyed last among the members; the navigator inside it is only
    // pointed to. The screen is held by QPointer, which turns null if the screen is deleted.
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<StaffScreen> screen;

    explicit ShownStaff(RosterUser user = staffManager())
    {
        window.resize(1100, 760);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A blank page below the staff screen, so that the screen is not the navigator's bottom
        // page.
        navigator->push(new QWidget);
        screen = new StaffScreen(ServiceClient(u"loc-center"_s), std::move(user), u"Персонал"_s);
        navigator->push(screen);
        window.show();
        // Taps and isVisible() checks need a window that is really on the display, so the
        // constructor waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    OfficeListPanel *panel() const { return screen->findChild<OfficeListPanel *>(); }
    // Null when the top page holds no card, which is how the tests wait for one to open.
    StaffDialog *card() const { return navigator->top()->findChild<StaffDialog *>(); }
    OfficeFormPage *form() const { return qobject_cast<OfficeFormPage *>(navigator->top()); }
    // The card of the roster's row `index`, none for a new employee.
    void openCard(std::optional<qsizetype> index)
    {
        // An index means nothing before the roster has loaded, so the list is awaited even when a
        // new employee is wanted.
        QTRY_COMPARE(screen->showing(), u"list"_s);
        screen->openCard(index);
        QTRY_VERIFY(card());
        QTRY_VERIFY(card()->isVisible());
    }
    // The card of the employee with this name, once the list shows.
    void openCardOf(const QString &name)
    {
        QTRY_COMPARE(screen->showing(), u"list"_s);
        const int row = rowOf(name);
        QVERIFY(row >= 0);
        // The shown row's number serves as the roster's index. That holds because the tests come
        // here with an empty search, when both run in the same order.
        openCard(row);
    }
    // Gives the first row whose name cell equals the text exactly, or -1. It reads the rows anew
    // at each call, so it can be polled until a saved employee appears.
    int rowOf(const QString &name) const
    {
        for (int i = 0; i < screen->rows()->rowCount(); ++i) {
            if (screen->rows()->shown(i).cells[0].text == name)
                return i;
        }
        return -1;
    }
    void tapPin(int row)
    {
        // The eye is painted by the panel and is no widget of its own, so it is hit by clicking
        // the panel in the middle of the action's rectangle. An empty rectangle means that the row
        // has no such action.
        const QRect eye = panel()->actionRect(row);
        QVERIFY(!eye.isEmpty());
        QTest::mouseClick(panel(), Qt::LeftButton, {}, eye.center());
    }
};

// Replaces a line edit's text as typing would: the field's own rule applies.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // Backspace on the selected text does the clearing, so an empty new text also works:
    // keyClicks() then sends nothing. With setText() the field would not report an edit by the
    // user.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

// The staff list and the staff card against the stand-in over loopback.
class StaffScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    standin::Request lastWrite(const QByteArray &method) const
    {
        const QList<standin::Request> writes = m_service.logFor(method, kStaffPath);
        // With no such request logged this returns an empty one, so tests first wait for the count
        // to reach 1.
        return writes.isEmpty() ? standin::Request() : writes.last();
    }
    Json &member(const char *id)
    {
        for (Json &m : m_service.state()["staff"]) {
            if (m.value("id", std::string()) == id)
                return m;
        }
        static Json none;
        return none;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    void cleanup() { m_location.reset(); }

    // No owner bypass: the page says so, offers nothing, asks nothing.
    void ownerWithoutThePermission()
    {
        // An owner with two other permissions, but not staff.manage.
        ShownStaff shown(staffManager({u"stock.manage"_s, u"reports.view"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к персоналу"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        QCOMPARE(m_service.count("GET", kStaffPath), 0);
    }

    void refusedLoadOffersRetry()
    {
        m_service.script("GET", kStaffPath,
                         {.status = 403, .body = R"({"message":"Недостаточно прав"})", .times = 1});
        ShownStaff shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Недостаточно прав"_s);
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        QVERIFY(shown.screen->loadError()->retryButton());
        QTest::mouseClick(shown.screen->loadError()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
    }

    // Rows in the service's order with their grey line; the search reads the
    // name, the phone and the position's name, never the role's label.
    void rowsAndSearch()
    {
        // Лола's position is not in the list, so her line starts with the role's label; Бобур's
        // is, and its name replaces his role of barista. His missing phone, zero percent and
        // missing rate are left out, so the position is all that remains.
        m_service.script("GET", kStaffPath, {.body = R"({"staff":[
            {"id":"u-1","name":"Лола","positionId":"pos-gone","role":"cashier","phone":"+998 90 111 22 33","pinCode":"1111","salesPercent":12.5,"hourlyRate":50000,"locationIds":[]},
            {"id":"u-2","name":"Бобур","positionId":"pos-c","role":"barista","phone":null,"pinCode":"2222","salesPercent":0,"hourlyRate":null,"locationIds":[]}],
            "positions":[{"id":"pos-c","name":"Старший кассир","baseRole":"cashier"}]})"});
        ShownStaff shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->rows()->rowCount(), 2);
        QCOMPARE(*shown.screen->rows()->shown(0).options.sub,
                 u"Кассир · +998 90 111 22 33 · 12.5% с продаж · 50 000/ч"_s);
        QCOMPARE(*shown.screen->rows()->shown(1).options.sub, u"Старший кассир"_s);
        QCOMPARE(shown.screen->rows()->shown(0).options.action->text, u"••••"_s);
        QVERIFY(shown.screen->addButton()->isActive());

        OfficeSearchField *search = shown.screen->listBody()->searchField();
        // Both lines contain this word, but Лола's is only the role's label and does not count.
        // Бобур is found through "Старший кассир".
        search->editor()->setText(u"кассир"_s);
        QTRY_COMPARE(shown.screen->rows()->rowCount(), 1);
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Бобур"_s);
        // Part of a phone number, with its space, as the row shows it.
        search->editor()->setText(u"111 22"_s);
        QTRY_COMPARE(shown.screen->rows()->rowCount(), 1);
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Лола"_s);
        search->editor()->setText(u"нет такого"_s);
        QTRY_VERIFY(shown.screen->listBody()->noMatchesLabel()->isVisibleTo(shown.screen));
    }

    void emptyRoster()
    {
        // The answer has no positions at all, and the page must still show as empty rather than as
        // failed.
        m_service.script("GET", kStaffPath, {.body = R"({"staff":[]})"});
        ShownStaff shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"Сотрудников пока нет"_s);
        QVERIFY(shown.screen->addButton()->isVisibleTo(shown.screen));
    }

    // The eye shows one row's PIN and hides it again, asking nothing; a
    // shown PIN stays shown after a save reloads the list.
    void revealedPinsSurviveASave()
    {
        ShownStaff shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const int cashier = shown.rowOf(u"Тимур Юсупов"_s);
        QVERIFY(cashier >= 0);
        // Counts requests of all kinds, so the PIN must already be in the loaded roster: showing
        // it may not ask the service.
        const int requests = m_service.log().size();
        shown.tapPin(cashier);
        QTRY_COMPARE(shown.screen->rows()->shown(cashier).options.action->text, u"2222"_s);
        QCOMPARE(m_service.log().size(), requests);
        // The tap on the eye must not also count as a tap on the row, which would open the card.
        QCOMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.screen.data()));

        // The rest of the row opens the card.
        QTest::mouseClick(shown.panel(), Qt::LeftButton, {},
                          shown.panel()->rowRect(cashier).topLeft() + QPoint(40, 20));
        QTRY_VERIFY(shown.card());
        shown.card()->commissionEdit()->setText(u"3"_s);
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.screen.data()));
        // The screen is on top again before its list has been reloaded; the new percent in the row
        // shows that the fresh roster has arrived, and only then is the PIN checked.
        QTRY_VERIFY(!shown.screen->isLoading());
        QTRY_COMPARE(*shown.screen->rows()->shown(cashier).options.sub,
                     u"Кассир · +998901234567 · 3% с продаж · 25 000/ч"_s);
        QCOMPARE(shown.screen->rows()->shown(cashier).options.action->text, u"2222"_s);
        shown.tapPin(cashier);
        QTRY_COMPARE(shown.screen->rows()->shown(cashier).options.action->text, u"••••"_s);
    }

    // What the stand-in receives for what was typed in the amount fields.
    void amountsSent_data()
    {
        QTest::addColumn<QString>("commission");
        QTest::addColumn<QString>("hourly");
        QTest::addColumn<QByteArray>("sent"); // salesPercent, hourlyRate
        // The same text is read differently by the two fields: a comma leaves the commission
        // without a value, while the hourly rate takes it as the decimal sign. The next row adds a
        // grouping space, so "1 250,5" becomes 1250.5.
        QTest::newRow("comma in both") << u"7,5"_s << u"7,5"_s << R"([null,7.5])"_ba;
        QTest::newRow("grouped hourly") << u"12.5"_s << u"1 250,5"_s << R"([12.5,1250.5])"_ba;
        QTest::newRow("emptied") << QString() << QString() << R"([null,null])"_ba;
    }
    void amountsSent()
    {
        QFETCH(QString, commission);
        QFETCH(QString, hourly);
        QFETCH(QByteArray, sent);
        ShownStaff shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.openCardOf(u"Тимур Юсупов"_s);
        StaffDialog *card = shown.card();
        QCOMPARE(card->hourlyRateEdit()->text(), u"25 000"_s);
        typeInto(card->commissionEdit(), commission);
        typeInto(card->hourlyRateEdit(), hourly);
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kStaffPath), 1);
        const Json body = lastWrite("PATCH").json();
        // Both amounts go into one array so that a single comparison covers them and tells null
        // from a number.
        QCOMPARE(staffJson(Json::array({body["salesPercent"], body["hourlyRate"]})),
                 staffJson(json::parse(sent)));
        QCOMPARE(staffJson(body["id"]), staffJson(Json("u-cashier")));
        // Neither the id nor the PIN was touched, yet both are in the request: the stored PIN goes
        // back with the amounts.
        QCOMPARE(staffJson(body["pinCode"]), staffJson(Json("2222")));
    }

    // An hourly rate of 0 opens empty and goes back as null.
    void zeroHourlyRate()
    {
        // Changed before the screen loads; the card must then treat 0 like no rate at all.
        member("u-cook")["hourlyRate"] = 0;
        ShownStaff shown;
        shown.openCardOf(u"Дильшод Рахимов"_s);
        QCOMPARE(shown.card()->hourlyRateEdit()->text(), QString());
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kStaffPath), 1);
        QVERIFY(lastWrite("PATCH").json()["hourlyRate"].is_null());
    }

    void pinDecidesSave_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("saves");
        // The spaces around the digits are dropped and "1234" is sent. Five digits must stay five:
        // a field that cut them to four would switch the button on and fail the next row.
        QTest::newRow("spaced four") << u" 1234 "_s << true;
        QTest::newRow("five") << u"12345"_s << false;
        QTest::newRow("three") << u"123"_s << false;
        QTest::newRow("letter") << u"12a4"_s << false;
    }
    void pinDecidesSave()
    {
        QFETCH(QString, pin);
        QFETCH(bool, saves);
        ShownStaff shown;
        shown.openCard(std::nullopt);
        StaffDialog *card = shown.card();
        // The focus arrives on its own after opening, so it is awaited before anything is typed.
        QTRY_COMPARE(card->window()->focusWidget(), static_cast<QWidget *>(card->nameEdit()));
        QCOMPARE(card->pinEdit()->echoMode(), QLineEdit::Password);
        card->nameEdit()->insert(u"Сардор"_s);
        QTest::keyClicks(card->phoneEdit(), u"+998 90 000 00 01"_s);
        QTest::keyClicks(card->pinEdit(), pin);
        // Name and phone are filled by now, which leaves the PIN alone to decide.
        QCOMPARE(shown.form()->saveButton()->isActive(), saves);
        if (!saves)
            return;
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("POST", kStaffPath), 1);
        const Json body = lastWrite("POST").json();
        QCOMPARE(staffJson(body["pinCode"]), staffJson(Json("1234")));
        // Two locations, none ticked: every location.
        QCOMPARE(staffJson(body["locationIds"]), staffJson(Json::array()));
        QTRY_VERIFY(shown.rowOf(u"Сардор"_s) >= 0);
    }

    // The card's eye shows the PIN and hides it again.
    void cardPinEye()
    {
        ShownStaff shown;
        shown.openCardOf(u"Тимур Юсупов"_s);
        StaffDialog *card = shown.card();
        QCOMPARE(card->pinEdit()->echoMode(), QLineEdit::Password);
        card->pinEye()->click();
        QCOMPARE(card->pinEdit()->echoMode(), QLineEdit::Normal);
        card->pinEye()->click();
        QCOMPARE(card->pinEdit()->echoMode(), QLineEdit::Password);
    }

    // An unknown position: the role's label in the row, "no position" and no
    // password in the card, the same id back.
    void unknownPosition()
    {
        // The id stays stored with the employee although no position has it. Saving without
        // touching the box must send this id and not null, or the card would wipe what it could
        // not show.
        member("u-waiter")["positionId"] = "pos-gone";
        ShownStaff shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const int waiter = shown.rowOf(u"Нигора Саидова"_s);
        QVERIFY(shown.screen->rows()->shown(waiter).options.sub->startsWith(u"Официант · "_s));
        shown.openCard(waiter);
        StaffDialog *card = shown.card();
        QCOMPARE(card->positionBox()->currentText(), u"Без должности"_s);
        QVERIFY(!card->passwordBlock()->isVisibleTo(card));
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kStaffPath), 1);
        QCOMPARE(staffJson(lastWrite("PATCH").json()["positionId"]), staffJson(Json("pos-gone")));
    }

    // A password typed for an admin goes out even after a cashier's position
    // is chosen; the stand-in then holds the new administrator's password.
    void passwordStaysAfterThePositionChanges()
    {
        ShownStaff shown;
        shown.openCardOf(u"Тимур Юсупов"_s);
        StaffDialog *card = shown.card();
        QVERIFY(!card->passwordBlock()->isVisibleTo(card));
        // Setting the index from code does not emit activated(), which a user's choice does, so it
        // is emitted by hand. The check refuses a name that is not found (-1) and the first entry
        // (0).
        const auto choose = [card](const QString &name) {
            const int index = card->positionBox()->findText(name);
            QVERIFY(index > 0);
            card->positionBox()->setCurrentIndex(index);
            emit card->positionBox()->activated(index);
        };
        choose(u"Администратор"_s);
        QVERIFY(card->passwordBlock()->isVisibleTo(card));
        // The space at the end belongs to the password and must arrive with it; the PIN, by
        // contrast, loses its spaces.
        QTest::keyClicks(card->passwordEdit(), u"secret-7 "_s);
        choose(u"Кассир"_s);
        // Hiding the block does not clear the field, so the password still goes out with the
        // cashier's position.
        QVERIFY(!card->passwordBlock()->isVisibleTo(card));
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kStaffPath), 1);
        QCOMPARE(staffJson(lastWrite("PATCH").json()["password"]), staffJson(Json("secret-7 ")));
        QCOMPARE(staffJson(lastWrite("PATCH").json()["positionId"]), staffJson(Json("pos-cashier")));
    }

    // One location: no chips, the stored locations go back unchanged.
    void oneLocation()
    {
        // Removes the second of the two locations before the load, so the card has nothing to
        // choose between.
        m_service.state()["locations"].erase(1);
        ShownStaff shown;
        shown.openCardOf(u"Тимур Юсупов"_s);
        QVERIFY(!shown.card()->locationChips());
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kStaffPath), 1);
        QCOMPARE(staffJson(lastWrite("PATCH").json()["locationIds"]),
                 staffJson(json::parse(R"(["loc-center"])")));
    }

    // Two locations: the chips keep the stored ones first, then the ticked.
    void locationChips()
    {
        // Only the second chip starts ticked. Ticking the first sends loc-park, loc-center: the
        // stored one keeps its place and the new one is added behind it, against the order of the
        // chips.
        member("u-cashier")["locationIds"] = Json::array({"loc-park"});
        ShownStaff shown;
        shown.openCardOf(u"Тимур Юсупов"_s);
        OfficeToggleChips *chips = shown.card()->locationChips();
        QVERIFY(chips);
        QCOMPARE(chips->chips().size(), 2);
        QVERIFY(!chips->chips()[0]->property("selected").toBool());
        QVERIFY(chips->chips()[1]->property("selected").toBool());
        chips->chips()[0]->click();
        QVERIFY(chips->chips()[0]->property("selected").toBool());
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kStaffPath), 1);
        QCOMPARE(staffJson(lastWrite("PATCH").json()["locationIds"]),
                 staffJson(json::parse(R"(["loc-park","loc-center"])")));
    }

    // A PIN another employee has: the stand-in's message in red on the card,
    // which keeps everything typed; a new administrator needs a password.
    void refusalsKeepTheCard_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("error");
        // 2222 is the PIN of the stock cashier. The other row uses 5555, so that the missing
        // password is the reason for its refusal.
        QTest::newRow("PIN taken") << u"2222"_s << u"Кассир"_s << u"Этот PIN уже у другого сотрудника"_s;
        QTest::newRow("admin without a password")
            << u"5555"_s << u"Администратор"_s
            << u"Для владельца и администратора нужен пароль от 6 символов"_s;
    }
    void refusalsKeepTheCard()
    {
        QFETCH(QString, pin);
        QFETCH(QString, position);
        QFETCH(QString, error);
        ShownStaff shown;
        shown.openCard(std::nullopt);
        StaffDialog *card = shown.card();
        card->nameEdit()->insert(u"Сардор"_s);
        QTest::keyClicks(card->phoneEdit(), u"+998 90 000 00 01"_s);
        QTest::keyClicks(card->pinEdit(), pin);
        const int index = card->positionBox()->findText(position);
        card->positionBox()->setCurrentIndex(index);
        // Same step as a user's choice: the index alone would not tell the card that a position
        // was picked.
        emit card->positionBox()->activated(index);
        tapCommand(shown.form()->saveButton());
        QTRY_COMPARE(card->errorLabel()->text(), error);
        QVERIFY(card->errorLabel()->isVisibleTo(card));
        // The very same card must still be there, not a new one filled with the same values.
        QCOMPARE(shown.card(), card);
        QCOMPARE(card->nameEdit()->text(), u"Сардор"_s);
        QCOMPARE(card->pinEdit()->text(), pin);
        QCOMPARE(card->positionBox()->currentText(), position);
        QVERIFY(!card->isSaving());
        QVERIFY(shown.form()->saveButton()->isActive());
    }

    // Typing a password alone makes leaving ask.
    void passwordMakesLeavingAsk()
    {
        ShownStaff shown;
        shown.openCardOf(u"Азиза Каримова"_s);
        StaffDialog *card = shown.card();
        QVERIFY(card->passwordBlock()->isVisibleTo(card));
        // Filling the card from the roster must not count as a change; otherwise the question
        // would come up without any typing.
        QVERIFY(!shown.form()->guard()->isDirty());
        QTest::keyClicks(card->passwordEdit(), u"x"_s);
        QVERIFY(shown.form()->guard()->isDirty());
        const int depth = shown.navigator->depth();
        tapCommand(shown.form()->backButton());
        // Leaving puts a question on top instead of taking the card away, so the depth grows by
        // one, and nothing has been saved.
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QCOMPARE(m_service.count("PATCH", kStaffPath), 0);
    }
};

VELK_TEST(StaffScreenTest)

#include "staff_screen_test.moc"
