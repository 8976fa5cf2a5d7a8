#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_picker_field.h"
#include "kit/office_dialog_button_row.h"
#include "kit/press_ink.h"
#include "kit/till/primary_button.h"
#include "kit/till/time_page.h"
#include "office/schedule_load.h"
#include "office/ui/schedule_cell.h"
#include "office/ui/schedule_grid.h"
#include "office/ui/schedule_screen.h"
#include "office/ui/shift_chip.h"
#include "office/ui/shift_dialog.h"
#include "platform/clock.h"
#include "standin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kScheduleScreenLocation = u"loc-center"_s;
// The service logs and scripts requests by method and path, so this has to match what the page
// asks for; a mismatch would let the checks for zero requests pass without proving anything.
const QString kScheduleScreenPath = u"/api/pos/loc-center/schedule"_s;

// Rows of the demo location's staff, in the answer's order.
enum ScheduleStaffRow { OwnerRow = 0, CashierRow = 1, CookRow = 2, WaiterRow = 3 };

// Owns the page on show for one test. It is a local of the test, so the page is gone before
// cleanup() drops the location and the clock.
struct ShownSchedule : velktest::ShownPage<ScheduleScreen>
{
    // The default width of 1200 is what the column widths checked in week() are worked out from.
    explicit ShownSchedule(RosterUser user, QSize size = QSize(1200, 760))
        : ShownPage(new ScheduleScreen(ServiceClient(kScheduleScreenLocation), std::move(user)), size)
    {}
    ScheduleGrid *grid() const { return page->grid(); }
    // Days count from Monday, so 0 is Monday and 6 is Sunday.
    ScheduleCell *cell(int row, int day) const { return grid()->cell(row, day); }
    // The chip texts of one cell in display order; an empty list means that no shift is shown
    // there.
    QStringList chipsOf(int row, int day) const
    {
        QStringList out;
        for (ShiftChip *chip : cell(row, day)->chips())
            out.append(chip->text());
        return out;
    }
    // Null until such a dialog is on top, so tests poll it before use. Keep the pointer if a time
    // page is to open above the dialog.
    ShiftDialog *dialog() const { return onTop<ShiftDialog>(); }
    TimePage *timePage() const { return onTop<TimePage>(); }
    // Waits for the first answer of either kind, then for running work to end. An error page also
    // counts as settled, so a test that needs the grid checks showing() itself. The QTRY macros
    // leave the function with a plain return, so this has to stay void.
    void settled() const
    {
        QTRY_VERIFY(page->showing() != u"loading"_s);
        QTRY_VERIFY(!page->load()->isBusy());
    }
    // Steps a time field's picker and takes its answer, which the field
    // then shows.
    void pickTime(OfficePickerField *field, int hours, const QString &shows)
    {
        tapControl(field->tapArea());
        QTRY_VERIFY(timePage());
        // This loop runs for negative steps too, and the one below takes back twice as many, which
        // nets to the wanted step. For -12 from 18:00, twelve ups wrap past midnight to 06:00 and
        // twenty-four downs go once round to 06:00 again.
        for (int i = 0; i < std::abs(hours); ++i)
            timePage()->hourUp()->click();
        if (hours < 0) {
            for (int i = 0; i < 2 * std::abs(hours); ++i)
                timePage()->hourDown()->click();
        }
        // The field takes the time after the page is confirmed, so its text is polled rather than
        // read at once.
        tapControl(timePage()->confirm());
        QTRY_COMPARE(field->text(), shows);
    }
};

// The id stays the same whatever the role, so requests sent by a manager here also carry u-owner
// as the acting user.
RosterUser scheduleUser(QString role, QStringList permissions)
{
    return {.id = u"u-owner"_s, .role = std::move(role), .permissions = std::move(permissions)};
}

} // namespace

// The schedule page against the stand-in over loopback, on a test clock on
// Wednesday 9 December 2026 (the week of Monday 7 December).
class ScheduleScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    // Has to outlive its use as the global clock instance. cleanup() unsets the instance first, so
    // replacing the object in the next init() leaves no dangling pointer behind.
    std::unique_ptr<platform::TestClock> m_clock;

    // A reference into the service's live state: writing through it changes what the next load
    // answers, and reading it shows what a request has stored.
    Json &stored() { return m_service.state()["store"]["loc-center"]["schedule"]; }
    // Adds a shift straight to the stored state, with no request and no log entry, so call it
    // before the page loads. The times are UTC. startAt is a Json value so that a test can pass
    // null for it.
    void plan(const char *id, const char *userId, Json startAt, const char *endAt, Json note = Json())
    {
        stored().push_back(
            {{"id", id}, {"userId", userId}, {"startAt", startAt}, {"endAt", endAt}, {"note", note}});
    }
    // Needs at least one logged request of this method, because last() on an empty list is
    // invalid. Callers wait for the count first.
    Json lastBody(const QByteArray &method) const
    {
        return Json::parse(m_service.logFor(method, kScheduleScreenPath).last().body.toStdString());
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // Runs before each test, and before each data row of widths().
    void init()
    {
        m_service.reset();
        // Empties the schedule after the reset, so the tests see just the shifts they plan, and
        // stored()[0] is the first of those.
        stored() = Json::array();
        // 07:00 UTC is noon on the page's clock, so both agree that the day is Wednesday the 9th.
        m_clock = std::make_unique<platform::TestClock>(QDateTime(QDate(2026, 12, 9), QTime(7, 0), Qt::UTC));
        platform::Clock::setInstance(m_clock.get());
        // Started last, so that it already runs on the test clock and the emptied schedule.
        m_location = std::make_unique<StartedLocation>(m_service, kScheduleScreenLocation);
    }
    void cleanup()
    {
        // The location goes before the clock instance is unset, so it does not outlive the clock
        // it was started under.
        m_location.reset();
        platform::Clock::setInstance(nullptr);
    }

    // Without staff.manage (and not the owner): the no-right page, no
    // retry, nothing asked.
    void withoutTheRight()
    {
        ShownSchedule shown(scheduleUser(u"manager"_s, {u"reports.view"_s}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"У вашей роли нет доступа к персоналу"_s);
        QVERIFY(!shown.page->loadError()->retryButton());
        // The error is shown by now, so a count of zero means that the page decided from the
        // user's permissions without asking.
        QCOMPARE(m_service.count("GET", kScheduleScreenPath), 0);
    }

    // The week of today: today's head marked, each row as tall as its
    // busiest day, shifts on their start day only; strangers' shifts and
    // shifts without a start are not shown.
    void week()
    {
        // 22:00 on Monday to 06:00 on Tuesday by the page's clock, so it crosses midnight and
        // tests the start day rule.
        plan("night", "u-cashier", "2026-12-07T17:00:00.000Z", "2026-12-08T01:00:00.000Z");
        plan("w-1", "u-waiter", "2026-12-08T03:00:00.000Z", "2026-12-08T07:00:00.000Z", "Подменяет Дильшода");
        plan("w-2", "u-waiter", "2026-12-08T08:00:00.000Z", "2026-12-08T11:00:00.000Z");
        plan("w-3", "u-waiter", "2026-12-08T12:00:00.000Z", "2026-12-08T17:00:00.000Z");
        // This user is not among the staff, so the shift must not add a fifth row.
        plan("stranger", "u-nobody", "2026-12-09T04:00:00.000Z", "2026-12-09T13:00:00.000Z");
        // Its end falls on Wednesday; the cook's row must stay empty, which shows that the end is
        // not used to place a shift.
        plan("no-start", "u-cook", Json(), "2026-12-09T13:00:00.000Z");
        ShownSchedule shown(scheduleUser(u"owner"_s, {}));
        shown.settled();
        QCOMPARE(shown.page->showing(), u"grid"_s);
        QCOMPARE(shown.page->rangeLabel()->text(), u"07.12 – 13.12.2026"_s);
        QCOMPARE(shown.grid()->dayHead(0), u"Пн 07.12"_s);
        QCOMPARE(shown.grid()->dayHead(6), u"Вс 13.12"_s);
        for (int day = 0; day < 7; ++day)
            QCOMPARE(shown.grid()->headIsToday(day), day == 2);
        QCOMPARE(shown.grid()->rowCount(), 4);
        QCOMPARE(shown.chipsOf(CashierRow, 0), QStringList({u"22:00–06:00"_s}));
        QCOMPARE(shown.chipsOf(CashierRow, 1), QStringList());
        QCOMPARE(shown.chipsOf(WaiterRow, 1),
                 QStringList({u"08:00–12:00"_s, u"13:00–16:00"_s, u"17:00–22:00"_s}));
        QCOMPARE(shown.cell(WaiterRow, 1)->chips().first()->toolTip(), u"Подменяет Дильшода"_s);
        QCOMPARE(shown.cell(WaiterRow, 1)->addButton()->toolTip(), u"Ещё смена"_s);
        // Three chips make 130 and one makes 70, so each further chip adds 30. A row without chips
        // is 52.
        QCOMPARE(shown.grid()->rowHeight(WaiterRow), 130);
        QCOMPARE(shown.cell(WaiterRow, 1)->height(), 130);
        QCOMPARE(shown.grid()->rowHeight(CashierRow), 70);
        QCOMPARE(shown.grid()->rowHeight(CookRow), 52);
        QCOMPARE(shown.grid()->rowHeight(OwnerRow), 52);
        for (int day = 0; day < 7; ++day)
            QCOMPARE(shown.chipsOf(CookRow, day), QStringList());
        // (1200 − 32 − 168) / 7 = 142.
        QCOMPARE(shown.grid()->nameWidth(), 168);
        QCOMPARE(shown.grid()->dayWidth(), 142);
    }

    // Qt Test runs widths() once for each row here, matching the columns by name.
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("day");
        QTest::newRow("a phone keeps days 92 wide") << 420 << 112 << 92;
        // An even share would be (800 − 32 − 168) / 7, about 85, so the minimum of 104 applies and
        // the seven days are wider than the window.
        QTest::newRow("a tablet keeps them 104 wide") << 800 << 168 << 104;
        // An even share would be (1900 − 32 − 168) / 7, about 242, so the maximum of 220 applies.
        QTest::newRow("a wide screen stops at 220") << 1900 << 168 << 220;
    }
    void widths()
    {
        QFETCH(int, width);
        QFETCH(int, name);
        QFETCH(int, day);
        ShownSchedule shown(scheduleUser(u"owner"_s, {}), QSize(width, 700));
        shown.settled();
        // The expected columns assume that the grid gets the whole window width, so that is
        // checked first.
        QCOMPARE(shown.grid()->width(), width);
        QCOMPARE(shown.grid()->nameWidth(), name);
        QCOMPARE(shown.grid()->dayWidth(), day);
    }

    // 22:00 to 06:00 on Monday for the cashier, picked on the time pages:
    // the end goes out the next day and the chip shows on Monday only. A
    // cancelled picker changes nothing.
    void addOvernight()
    {
        // A manager with staff.manage, so this also shows that the permission is enough without
        // the owner role.
        ShownSchedule shown(scheduleUser(u"manager"_s, {u"staff.manage"_s}));
        shown.settled();
        tapControl(shown.cell(CashierRow, 0)->addButton());
        QTRY_VERIFY(shown.dialog());
        ShiftDialog *dialog = shown.dialog();
        QCOMPARE(dialog->startField()->text(), u"09:00"_s);
        QCOMPARE(dialog->endField()->text(), u"18:00"_s);
        QVERIFY(!dialog->overnightHint()->isVisible());
        // A new shift has nothing to delete, so the button does not exist.
        QVERIFY(!dialog->buttons()->deleteButton());

        tapControl(dialog->startField()->tapArea());
        QTRY_VERIFY(shown.timePage());
        shown.timePage()->hourUp()->click();
        // The guarded pointer turns null when the page is destroyed, which proves the picker is
        // really gone before the field is read.
        QPointer<TimePage> cancelled = shown.timePage();
        shown.navigator->maybePop();
        QTRY_VERIFY(!cancelled);
        settle();
        QCOMPARE(dialog->startField()->text(), u"09:00"_s);

        // 9 + 13 = 22, counted from the unchanged 09:00; the hour stepped in the cancelled picker
        // must not carry over.
        shown.pickTime(dialog->startField(), 13, u"22:00"_s);
        shown.pickTime(dialog->endField(), -12, u"06:00"_s);
        QVERIFY(dialog->overnightHint()->isVisible());
        tapControl(dialog->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("POST", kScheduleScreenPath), 1);
        const Json sent = lastBody("POST");
        // userId is the one who acts and staffId the one who works. 22:00 on Monday goes out as
        // 17:00Z on the 7th, and 06:00, being earlier than the start, as 01:00Z on the 8th.
        // Parsing and dumping the expected text removes its line breaks.
        QCOMPARE(QString::fromStdString(sent.dump()),
                 QString::fromStdString(Json::parse(R"({"userId":"u-owner","staffId":"u-cashier",
                   "startAt":"2026-12-07T17:00:00.000Z","endAt":"2026-12-08T01:00:00.000Z","note":null})")
                                            .dump()));
        QTRY_COMPARE(shown.chipsOf(CashierRow, 0), QStringList({u"22:00–06:00"_s}));
        shown.settled();
        QCOMPARE(shown.chipsOf(CashierRow, 1), QStringList());
        QCOMPARE(shown.grid()->rowHeight(CashierRow), 70);
    }

    // Equal times are a whole day: the hint shows while they are equal.
    void equalTimes()
    {
        // Needs no page or service: the hint follows from the two times alone.
        ShiftDialog dialog(std::nullopt);
        dialog.show();
        QVERIFY(!dialog.overnightHint()->isVisibleTo(&dialog));
        dialog.setTimes(QTime(8, 0), QTime(8, 0));
        QVERIFY(dialog.overnightHint()->isVisibleTo(&dialog));
        // One minute past the start is already an ordinary shift within the day, so the hint goes
        // away.
        dialog.setTimes(QTime(8, 0), QTime(8, 1));
        QVERIFY(!dialog.overnightHint()->isVisibleTo(&dialog));
    }

    // A chip opens its shift with its times and note; a note of spaces goes
    // as null and the shift stays on its day. Delete asks first.
    void editThenDelete()
    {
        plan("w-1", "u-waiter", "2026-12-08T03:00:00.000Z", "2026-12-08T07:00:00.000Z", "Подменяет Дильшода");
        ShownSchedule shown(scheduleUser(u"owner"_s, {}));
        shown.settled();
        tapControl(shown.cell(WaiterRow, 1)->chips().first());
        QTRY_VERIFY(shown.dialog());
        ShiftDialog *dialog = shown.dialog();
        QCOMPARE(dialog->startField()->text(), u"08:00"_s);
        QCOMPARE(dialog->endField()->text(), u"12:00"_s);
        QCOMPARE(dialog->noteEdit()->text(), u"Подменяет Дильшода"_s);
        dialog->noteEdit()->setText(u"   "_s);
        dialog->setTimes(QTime(10, 0), QTime(19, 30));
        tapControl(dialog->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kScheduleScreenPath), 1);
        QVERIFY(lastBody("PATCH")["note"].is_null());
        QTRY_COMPARE(shown.chipsOf(WaiterRow, 1), QStringList({u"10:00–19:30"_s}));
        // 10:00 on the page's clock is 05:00Z, still on the 8th: editing the times keeps the date.
        QVERIFY(stored()[0]["startAt"] == Json("2026-12-08T05:00:00.000Z"));
        QVERIFY(stored()[0]["note"].is_null());

        // Waits for the work after saving to end, and the chip is then looked up afresh rather
        // than reused.
        shown.settled();
        tapControl(shown.cell(WaiterRow, 1)->chips().first());
        QTRY_VERIFY(shown.dialog());
        tapControl(shown.dialog()->buttons()->deleteButton());
        // Waits for the confirming button and for the shift dialog to leave the top, so the next
        // tap lands on the question and not on the dialog's own delete button.
        QTRY_VERIFY(shown.topButton(u"Удалить"_s) && !shown.dialog());
        tapControl(shown.topButton(u"Удалить"_s));
        QTRY_COMPARE(m_service.count("DELETE", kScheduleScreenPath), 1);
        QTRY_COMPARE(shown.chipsOf(WaiterRow, 1), QStringList());
        QCOMPARE(stored().size(), size_t(0));
    }

    // No staff: the toolbar stays above the empty text.
    void noStaff()
    {
        // The scripted answer replaces the demo staff, which the stored state would otherwise
        // supply.
        m_service.script("GET", kScheduleScreenPath, {.body = R"({"staff": [], "shifts": []})"});
        ShownSchedule shown(scheduleUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"no-staff"_s);
        QVERIFY(shown.page->toolbar()->isVisible());
        QCOMPARE(shown.page->rangeLabel()->text(), u"07.12 – 13.12.2026"_s);
        auto *empty = shown.page->findChild<QLabel *>(u"scheduleNoStaff"_s);
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->text(), u"На этой точке пока нет сотрудников"_s);
    }

    // The first load failing covers the page with a retry; a later one
    // after a week change is a toast, the toolbar on the new week and the
    // staff kept. While a load runs the grid is dimmed, and still usable.
    void failures()
    {
        // Limited to one answer, so the retry below gets the normal one. There is no message in
        // it, so the page shows its own text.
        m_service.script("GET", kScheduleScreenPath, {.status = 503, .times = 1});
        ShownSchedule shown(scheduleUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->loadError()->message(), u"Нет связи с сервером"_s);
        tapControl(shown.page->loadError()->retryButton());
        shown.settled();
        QCOMPARE(shown.page->showing(), u"grid"_s);

        // This failure carries a message, and the toast shows that text instead of the page's own.
        m_service.script("GET", kScheduleScreenPath,
                         {.status = 403, .body = R"({"message":"Нет доступа к графику"})", .times = 1});
        tapControl(shown.page->nextButton());
        QTRY_COMPARE(velktest::shownToastText(shown.navigator), u"Нет доступа к графику"_s);
        shown.settled();
        QCOMPARE(shown.page->showing(), u"grid"_s);
        QCOMPARE(shown.page->rangeLabel()->text(), u"14.12 – 20.12.2026"_s);
        QCOMPARE(shown.grid()->dayHead(0), u"Пн 14.12"_s);
        // The failed answer brought no staff, so these four rows are the ones from the load
        // before.
        QCOMPARE(shown.grid()->rowCount(), 4);

        // A request that hangs keeps the load running, so the dimmed state can be checked without
        // a race.
        m_service.script("GET", kScheduleScreenPath, {.hang = true, .times = 1});
        tapControl(shown.page->todayButton());
        QTRY_VERIFY(shown.page->gridDimmed());
        // Either form is accepted while loading: the button hidden or disabled.
        QVERIFY(!shown.page->refreshButton()->isVisible() || !shown.page->refreshButton()->isEnabled());
        QCOMPARE(shown.page->rangeLabel()->text(), u"07.12 – 13.12.2026"_s);
        // The load is still hanging here, so an opened dialog proves that dimming does not block
        // input.
        tapControl(shown.cell(OwnerRow, 0)->addButton());
        QTRY_VERIFY(shown.dialog());
    }
};

VELK_TEST(ScheduleScreenTest)
#include "schedule_screen_test.moc"
