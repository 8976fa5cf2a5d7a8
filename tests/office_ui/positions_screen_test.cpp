#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_check_row.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_toggle_chips.h"
#include "kit/toast_host.h"
#include "office/ui/position_dialog.h"
#include "office/ui/positions_screen.h"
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

// JSON as text, to compare with its key order.
QString positionsJson(const Json &value)
{
    return QString::fromStdString(value.dump());
}

const QString kPositionsPath = u"/api/pos/loc-center/positions"_s;

// The id comes back as "userId" in the bodies that the tests expect. Access to the page follows
// from the permissions and not from the owner role, so tests vary only that list.
RosterUser positionsManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser positionsManager()
{
    return positionsManager({u"staff.manage"_s});
}

// Clicks the innermost widget under the button's centre, as a real press would. QTest::mouseClick
// delivers to exactly the widget it is given, so clicking the button itself would not show whether
// a press on one of its children gets through.
void tapFooterCommand(QWidget *button)
{
    QVERIFY(button);
    QTRY_VERIFY(button->isVisible());
    const QPoint middle = button->rect().center();
    QWidget *target = button;
    // The point stays in the button's coordinates and is mapped anew for each level; the loop ends
    // when no child lies under it.
    while (QWidget *child = target->childAt(target->mapFrom(button, middle)))
        target = child;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(button, middle));
}

struct ShownPositions
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<PositionsScreen> screen;

    explicit ShownPositions(RosterUser user = positionsManager())
    {
        window.resize(1100, 760);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QWidget);
        screen = new PositionsScreen(ServiceClient(u"loc-center"_s), std::move(user), u"Роли доступа"_s);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Null when the top page holds no position form, which openForm uses to wait for the form to
    // appear.
    PositionDialog *dialog() const { return navigator->top()->findChild<PositionDialog *>(); }
    OfficeFormPage *form() const { return qobject_cast<OfficeFormPage *>(navigator->top()); }
    // An index opens that row's position and nullopt a blank form for a new one. The list is
    // awaited first because the index refers to loaded rows.
    void openForm(std::optional<qsizetype> index)
    {
        QTRY_COMPARE(screen->showing(), u"list"_s);
        screen->openForm(index);
        QTRY_VERIFY(dialog());
    }
    // Compares the whole text of the first cell and returns the first match. The -1 for a missing
    // name lets a test poll until a row appears.
    int rowOf(const QString &name) const
    {
        for (int i = 0; i < screen->rows()->rowCount(); ++i) {
            if (screen->rows()->shown(i).cells[0].text == name)
                return i;
        }
        return -1;
    }
    // Rows are found by object name, "permission:" followed by the key. The result is null for a
    // permission the form does not offer.
    OfficeCheckRow *permissionRow(const QString &key) const
    {
        return dialog()->findChild<OfficeCheckRow *>(u"permission:"_s + key);
    }
    // A click toggles the chip, so a second call with the same label takes the access away again.
    // A label that matches no chip changes nothing.
    void tickAccess(const QString &label) const
    {
        for (OfficeChip *chip : dialog()->accessChips()->chips()) {
            if (chip->text() == label)
                chip->click();
        }
    }
    // The confirm button of the question on top.
    KitButton *confirmButton(const QString &label) const
    {
        // Only the top page is searched, so a button with the same label on the form underneath is
        // not picked up. Null means the question is not there yet, and the caller polls for that.
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == label)
                return button;
        }
        return nullptr;
    }
};

} // namespace

// The positions page and its form against the stand-in over loopback.
class PositionsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;

    Json lastBody(const QByteArray &method) const
    {
        const QList<standin::Request> writes = m_service.logFor(method, kPositionsPath);
        // With no such request logged the result is a null Json, so a comparison with an expected
        // body fails instead of reading from an empty list.
        return writes.isEmpty() ? Json() : writes.last().json();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Clearing the scripts and the log first makes the request counts in each test cover that
        // test alone.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, u"loc-center"_s);
    }
    void cleanup() { m_location.reset(); }

    void ownerWithoutThePermission()
    {
        // The role is still owner; only staff.manage is missing, which shows that the role by
        // itself does not open the page.
        ShownPositions shown(positionsManager({u"reports.view"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к персоналу"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        // No request at all means the page refuses by itself, before asking the service. A retry
        // would meet the same refusal, and none is offered.
        QCOMPARE(m_service.count("GET", kPositionsPath), 0);
    }

    void failedLoadOffersRetry()
    {
        m_service.script("GET", kPositionsPath, {.status = 503, .body = "{}", .times = 1});
        ShownPositions shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"Нет связи с сервером"_s);
        QTest::mouseClick(shown.screen->loadError()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
    }

    void rowsWithoutSearch()
    {
        ShownPositions shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QVERIFY(!shown.screen->listBody()->searchField());
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Владелец"_s);
        // The second line of a row joins the names of the access types and the number of
        // permissions; a position without permissions still shows its 0.
        QCOMPARE(*shown.screen->rows()->shown(0).options.sub, u"Кабинет, Касса · 17 прав"_s);
        QCOMPARE(*shown.screen->rows()->shown(shown.rowOf(u"Повар"_s)).options.sub, u"KDS · 0 прав"_s);
        // The empty answer is scripted after the first load, so the same screen is seen going from
        // a filled list to the empty state.
        m_service.script("GET", kPositionsPath, {.body = R"({"positions":[]})"});
        shown.screen->load();
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), u"Должностей пока нет"_s);
    }

    // A new position: the name saved trimmed, the access and permissions in
    // the order ticked; blank names and no access keep save off.
    void newPosition()
    {
        ShownPositions shown;
        shown.openForm(std::nullopt);
        PositionDialog *dialog = shown.dialog();
        // focusWidget() of the window names the field that was given focus even when the window is
        // not the active one, so this does not rely on the desktop activating it.
        QTRY_COMPARE(dialog->window()->focusWidget(), static_cast<QWidget *>(dialog->nameEdit()));
        QVERIFY(!shown.form()->deleteButton());
        // Spaces alone count as no name. The reminder about access stays hidden until there is a
        // name, so a form just opened does not complain.
        QTest::keyClicks(dialog->nameEdit(), u"   "_s);
        QVERIFY(!shown.form()->saveButton()->isActive());
        QVERIFY(!dialog->accessRequiredLabel()->isVisibleTo(dialog));
        // The text goes in after the three spaces, so the field holds "   Стажёр " and the saved
        // name must lose spaces at both ends.
        dialog->nameEdit()->insert(u"Стажёр "_s);
        QVERIFY(dialog->accessRequiredLabel()->isVisibleTo(dialog));
        QVERIFY(!shown.form()->saveButton()->isActive());
        shown.tickAccess(u"Касса"_s);
        shown.tickAccess(u"KDS"_s);
        shown.tickAccess(u"Кабинет"_s);
        // The second tick removes KDS, leaving till and office in the order they were ticked. That
        // is the order the body must have.
        shown.tickAccess(u"KDS"_s);
        QVERIFY(!dialog->accessRequiredLabel()->isVisibleTo(dialog));
        shown.permissionRow(u"order.discount"_s)->click();
        shown.permissionRow(u"stock.count.reopen"_s)->click();
        // A permission the page has no label for shows its key, while a known one shows its name.
        QCOMPARE(shown.permissionRow(u"stock.count.reopen"_s)->text(), u"stock.count.reopen"_s);
        QCOMPARE(shown.permissionRow(u"order.discount"_s)->text(), u"Скидка на чек"_s);
        QVERIFY(shown.form()->saveButton()->isActive());
        tapFooterCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("POST", kPositionsPath), 1);
        QCOMPARE(positionsJson(lastBody("POST")),
                 positionsJson(json::parse(R"({"userId":"u-owner","name":"Стажёр",
            "accessTypes":["till","office"],"permissions":["order.discount","stock.count.reopen"]})")));
        // The new row is awaited because the list is loaded again after the change.
        QTRY_VERIFY(shown.rowOf(u"Стажёр"_s) >= 0);
        QVERIFY(!shown.screen->isBusy());
    }

    // An unknown permission and access type are kept, unseen, and sent back;
    // an empty list of every permission shows an empty box and keeps them.
    void unknownValuesGoBack_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("service's list") << true;
        QTest::newRow("no list") << false;
    }
    void unknownValuesGoBack()
    {
        QFETCH(bool, offered);
        QByteArray answer = R"({"positions":[{"id":"pos-x","name":"Бар","accessTypes":["bar","till"],
            "permissions":["legacy.key","order.pay"]}]})";
        // The insert goes before the last character, the closing brace, so allPermissions becomes
        // a second key of the same object.
        if (offered)
            answer.insert(answer.size() - 1, R"(,"allPermissions":["order.pay","order.discount"])");
        m_service.script("GET", kPositionsPath, {.body = answer, .times = 1});
        ShownPositions shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // The unknown access type is shown as it came, and the 2 counts legacy.key as well as
        // order.pay.
        QCOMPARE(*shown.screen->rows()->shown(0).options.sub, u"bar, Касса · 2 прав"_s);
        shown.openForm(0);
        PositionDialog *dialog = shown.dialog();
        // Rows are built from allPermissions alone: two when the service sends the list, none when
        // it does not. In neither case does legacy.key get a row.
        QCOMPARE(dialog->permissionRows().size(), offered ? 2 : 0);
        QVERIFY(shown.form()->deleteButton());
        if (offered) {
            QVERIFY(dialog->permissionRows()[0]->isChecked());
            // Ticking order.discount appends it, so the body reads legacy.key, order.pay,
            // order.discount: what the position had keeps its place.
            dialog->permissionRows()[1]->click();
        }
        // In the "no list" case nothing was touched, so this also shows that an unchanged form can
        // be saved.
        QCOMPARE(shown.form()->saveButton()->isActive(), true);
        tapFooterCommand(shown.form()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kPositionsPath), 1);
        const Json expected = offered ? json::parse(R"({"userId":"u-owner","id":"pos-x","name":"Бар",
            "accessTypes":["bar","till"],"permissions":["legacy.key","order.pay","order.discount"]})")
                                      : json::parse(R"({"userId":"u-owner","id":"pos-x","name":"Бар",
            "accessTypes":["bar","till"],"permissions":["legacy.key","order.pay"]})");
        QCOMPARE(positionsJson(lastBody("PATCH")), positionsJson(expected));
        // The acting user, then the position's id, then its fields.
        const Json sent = lastBody("PATCH");
        // Walking the keys gives the order they were sent in because Json keeps it; a container
        // sorted by key would start with accessTypes.
        QStringList keys;
        for (auto it = sent.begin(); it != sent.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, (QStringList{u"userId"_s, u"id"_s, u"name"_s, u"accessTypes"_s, u"permissions"_s}));
    }

    // Deleting a position someone holds: the question, then the service's
    // refusal in a toast; the row stays.
    void deletingAHeldPosition()
    {
        ShownPositions shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        const int cashier = shown.rowOf(u"Кассир"_s);
        const int rows = shown.screen->rows()->rowCount();
        shown.openForm(cashier);
        // The trailing space tells the field's text apart from both the saved name and a trimmed
        // one when the title is checked.
        shown.dialog()->nameEdit()->setText(u"Кассир "_s);
        // Taken with the form already open, so one more level means the question lies on top of
        // it.
        const int depth = shown.navigator->depth();
        tapFooterCommand(shown.form()->deleteButton());
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QTRY_VERIFY(shown.confirmButton(u"Удалить"_s));
        // The title names the field's text as it stands.
        QVERIFY(!shown.navigator->top()->findChildren<QLabel *>().isEmpty());
        bool titled = false;
        for (QLabel *label : shown.navigator->top()->findChildren<QLabel *>())
            titled = titled || label->text() == u"Удалить «Кассир »?"_s;
        QVERIFY(titled);
        shown.confirmButton(u"Удалить"_s)->click();
        QTRY_COMPARE(shown.toast(), u"Должность занята сотрудниками"_s);
        // One logged DELETE shows that the refusal came from the service and that the page did not
        // decide it by itself.
        QCOMPARE(m_service.count("DELETE", kPositionsPath), 1);
        QVERIFY(!shown.screen->isBusy());
        QCOMPARE(shown.screen->rows()->rowCount(), rows);
        // The form is closed too, although the deletion was refused.
        QCOMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.screen.data()));
    }

    // A change the service fails: the form is gone, the list as before.
    void failedChange()
    {
        // With no limit on its use, this answer meets every PATCH of the test.
        m_service.script("PATCH", kPositionsPath, {.status = 500, .body = "{}"});
        ShownPositions shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // Counted after the first load, so an equal number at the end shows that a failed change
        // does not load the list again.
        const int gets = m_service.count("GET", kPositionsPath);
        shown.openForm(0);
        shown.dialog()->nameEdit()->setText(u"Хозяин"_s);
        tapFooterCommand(shown.form()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Нет связи с сервером"_s);
        QCOMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.screen.data()));
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Владелец"_s);
        QCOMPARE(m_service.count("GET", kPositionsPath), gets);
        QVERIFY(!shown.screen->isBusy());
        QVERIFY(shown.screen->addButton()->isActive());
    }

    // A load overtaken by a newer one changes nothing when its answer
    // comes: rows stay tappable while a change reloads, so a second change's
    // reload can overtake the first one's.
    void lateAnswerIsDropped()
    {
        ShownPositions shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        m_service.script(
            "GET", kPositionsPath,
            {.body = R"({"positions":[{"id":"old","name":"Старый ответ"}]})", .times = 1, .held = true});
        shown.screen->load();
        // Count 2 is the first load and the held one. Waiting for it makes sure the held answer is
        // taken by this load and not by the next.
        QTRY_COMPARE(m_service.count("GET", kPositionsPath), 2);
        QVERIFY(!shown.screen->addButton()->isActive());
        shown.screen->load();
        // The page stops being busy while the older answer is still held, so the busy state
        // follows the newest load only.
        QTRY_VERIFY(!shown.screen->isBusy());
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Владелец"_s);
        // The late answer goes out before the next load is asked for; that
        // load fails, and its retry, held, shows the rows applied last.
        m_service.script("GET", kPositionsPath, {.status = 500, .body = "{}", .times = 1});
        QCOMPARE(m_service.releaseHeld(), 1);
        shown.screen->load();
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        m_service.script("GET", kPositionsPath, {.times = 1, .held = true});
        QTest::mouseClick(shown.screen->loadError()->retryButton(), Qt::LeftButton);
        // The list is back while the retry is still unanswered, so these rows come from memory.
        // Had the late answer been applied, the first row would read "Старый ответ".
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QVERIFY(shown.screen->isBusy());
        QCOMPARE(shown.screen->rows()->shown(0).cells[0].text, u"Владелец"_s);
        // The five are the first load, the held one, the one that overtook it, the failed one and
        // the retry.
        QTRY_COMPARE(m_service.count("GET", kPositionsPath), 5);
        // Letting the retry's answer go shows that the newest load does end the busy state.
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.screen->isBusy());
    }

    void leavingAfterAChangeAsks()
    {
        ShownPositions shown;
        shown.openForm(0);
        QVERIFY(!shown.form()->guard()->isDirty());
        // The guard compares the form with its starting values instead of noting that something
        // was touched: one click makes it dirty, and a second click on the same row makes it clean
        // again.
        shown.dialog()->permissionRows()[0]->click();
        QVERIFY(shown.form()->guard()->isDirty());
        shown.dialog()->permissionRows()[0]->click();
        QVERIFY(!shown.form()->guard()->isDirty());
        // This change is left in place, so going back has something to lose.
        shown.tickAccess(u"Официант"_s);
        const int depth = shown.navigator->depth();
        tapFooterCommand(shown.form()->backButton());
        // One level more, not one less: the question is put on top and the form has not been left.
        // The missing PATCH below shows that asking saves nothing.
        QTRY_COMPARE(shown.navigator->depth(), depth + 1);
        QCOMPARE(m_service.count("PATCH", kPositionsPath), 0);
    }
};

VELK_TEST(PositionsScreenTest)

#include "positions_screen_test.moc"
