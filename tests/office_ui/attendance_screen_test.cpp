#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/month_grid.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_picker_field.h"
#include "kit/office_dialog_button_row.h"
#include "kit/press_ink.h"
#include "kit/till/date_page.h"
#include "office/ui/attendance_entry_form.h"
#include "office/ui/attendance_row.h"
#include "office/ui/attendance_screen.h"
#include "office/ui/new_attendance_form.h"
#include "platform/clock.h"
#include "standin.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kAttendanceLocation = u"loc-center"_s;
const QString kAttendancePath = u"/api/staff/attendance"_s;

// The permission is the same for whatever id is given, so the page itself has no reason to refuse.
// When loadFailures() passes the cashier's id, it is the service that looks up the actor and says
// no.
RosterUser timesheetUser(const QString &id)
{
    return {.id = id, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = {u"staff.manage"_s}};
}

// A local moment of the zone the test runs in.
QDateTime localAt(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

struct ShownTimesheet : velktest::ShownPage<AttendanceScreen>
{
    explicit ShownTimesheet(const QString &userId = u"u-owner"_s)
        : ShownPage(new AttendanceScreen(ServiceClient(kAttendanceLocation), timesheetUser(userId)),
                    QSize(1024, 760))
    {}
    AttendanceScreen *screen() const { return page; }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Each row as a person reads it: name, position, times, and what stands at its end.
    QStringList rows() const
    {
        QStringList out;
        for (AttendanceRow *row : page->rows()) {
            QStringList parts{row->nameLabel()->text()};
            if (row->positionLabel()->isVisibleTo(row))
                parts.append(row->positionLabel()->text());
            parts.append(row->timesLabel()->text());
            // Only this exact blue is recognised, and any other colour is written as grey. In an
            // expected row "grey" therefore means no more than "not blue".
            const bool blue = row->timesLabel()->palette().color(QPalette::WindowText) == QColor(0xFF0A84FF);
            parts.append(blue ? u"blue"_s : u"grey"_s);
            if (row->closeButton())
                parts.append(u"close"_s);
            out.append(parts.join(u" | "_s));
        }
        return out;
    }
    template <typename Form> Form *form() const
    {
        return navigator->top() ? navigator->top()->findChild<Form *>() : nullptr;
    }
};

} // namespace

// The timesheet against the stand-in over loopback, on the test clock: the
// day shown, its entries, and every change the manager makes to them.
class AttendanceScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<platform::TestClock> m_clock;

    void useClock(const QDateTime &now)
    {
        // The clock is handed over as a raw pointer while m_clock keeps ownership, so it has to
        // stay alive as long as it is the instance in use.
        m_clock = std::make_unique<platform::TestClock>(now.toUTC());
        platform::Clock::setInstance(m_clock.get());
    }
    // Writes past the service's checks, which lets refusedChange() plant an entry that ends before
    // it starts. An entry without an end is stored with a null under `clockedOutAt`, not without
    // the key.
    void addEntry(const char *id, const char *userId, const QDateTime &in,
                  const std::optional<QDateTime> &out)
    {
        // Local time with milliseconds and no zone mark, the form the page sends too: 09:05 on 7
        // March 2025 becomes 2025-03-07T09:05:00.000.
        const auto iso = [](const QDateTime &at) {
            return at.toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s).toStdString();
        };
        m_service.state()["store"]["org"]["attendance"].push_back(
            {{"id", id},
             {"userId", userId},
             {"locationId", "loc-center"},
             {"clockedInAt", iso(in)},
             {"clockedOutAt", out ? standin::Json(iso(*out)) : standin::Json()}});
    }
    standin::Json lastBody(const QByteArray &method) const
    {
        // With nothing sent the result is null, so the comparison in the test fails and prints it,
        // where last() on an empty list would be invalid.
        const auto sent = m_service.logFor(method, kAttendancePath);
        return sent.isEmpty() ? standin::Json() : sent.last().json();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kAttendanceLocation);
        // Noon on 7 March 2025 is the present in every test that does not set its own clock; the
        // dates they expect are counted from it.
        useClock(localAt(2025, 3, 7, 12, 0));
    }
    void cleanup()
    {
        // The order matters: the location goes first, while the clock it may read still exists;
        // then the shared instance is cleared; only then is the clock freed. Freed earlier, it
        // would leave the instance pointing at a destroyed object.
        m_location.reset();
        platform::Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // The page asks for the local calendar day, not the UTC one, and the
    // arrows move by calendar days: in Berlin 30.03.2026 00:30 less 24
    // hours is still the 28th, yet the day before is the 29th.
    void localCalendarDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("move");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("label");
        // In a zone one hour ahead of UTC this moment is 23:30 on 6 March in UTC, so a page that
        // took the UTC date would ask for 2025-03-06. The last row crosses into a new year: 31
        // December plus one day is 2026-01-01.
        QTest::newRow("opened at 00:30")
            << localAt(2025, 3, 7, 0, 30) << 0 << u"2025-03-07"_s << u"07.03.2025"_s;
        QTest::newRow("back over the clocks going forward")
            << localAt(2026, 3, 30, 0, 30) << -1 << u"2026-03-29"_s << u"29.03.2026"_s;
        QTest::newRow("on over a year's end")
            << localAt(2025, 12, 31, 23, 30) << 1 << u"2026-01-01"_s << u"01.01.2026"_s;
    }
    void localCalendarDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, move);
        QFETCH(QString, asked);
        QFETCH(QString, label);
        useClock(now);
        ShownTimesheet shown;
        // The first load is waited for before any tap, so the order of the requests is known: with
        // a move there are two, and the last one is for the day moved to.
        QTRY_COMPARE(m_service.count("GET", kAttendancePath), 1);
        if (move)
            tapControl(move < 0 ? shown.screen()->previousButton() : shown.screen()->nextButton());
        QTRY_COMPARE(m_service.count("GET", kAttendancePath), move ? 2 : 1);
        const auto gets = m_service.logFor("GET", kAttendancePath);
        QCOMPARE(gets.last().queryValue(u"day"_s), asked);
        QCOMPARE(gets.last().queryValue(u"locationId"_s), kAttendanceLocation);
        QCOMPARE(gets.last().queryValue(u"actorUserId"_s), u"u-owner"_s);
        QCOMPARE(shown.screen()->dayLabel()->text(), label);
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        QCOMPARE(shown.screen()->emptyLabel()->text(), u"На этот день явок нет"_s);
    }

    // Open, closed and overnight entries show only their times; the next
    // day shows the spinner, then its own entries.
    void rowsOfTheDay()
    {
        addEntry("att-1", "u-cashier", localAt(2025, 3, 7, 9, 5), localAt(2025, 3, 7, 18, 0));
        // An entry belongs to the day it began. This one runs from 22:00 on the 6th to 06:00 on
        // the 7th, so it is missing from the first list, which is for the 7th, and appears after
        // one step back.
        addEntry("att-2", "u-cook", localAt(2025, 3, 6, 22, 0), localAt(2025, 3, 7, 6, 0));
        addEntry("att-3", "u-waiter", localAt(2025, 3, 7, 10, 30), std::nullopt);
        addEntry("att-4", "u-cashier", localAt(2025, 3, 8, 9, 0), std::nullopt);
        ShownTimesheet shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.rows(),
                 (QStringList{u"Тимур Юсупов | Кассир | 09:05 – 18:00 | grey"_s,
                              u"Нигора Саидова | Официант | 10:30 – Ещё не закрыта | blue | close"_s}));
        tapControl(shown.screen()->previousButton());
        // Compared without waiting: the old rows have to give way to the spinner within the tap
        // itself, before the answer for the new day can arrive.
        QCOMPARE(shown.screen()->showing(), u"loading"_s);
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.rows(), (QStringList{u"Дильшод Рахимов | Повар | 22:00 – 06:00 | grey"_s}));
        // Two taps go from the 6th over the 7th to the 8th without waiting for the 7th to load.
        // The label is checked before the list, so the rows read are those of the 8th.
        tapControl(shown.screen()->nextButton());
        tapControl(shown.screen()->nextButton());
        QTRY_COMPARE(shown.screen()->dayLabel()->text(), u"08.03.2025"_s);
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.rows(),
                 (QStringList{u"Тимур Юсупов | Кассир | 09:00 – Ещё не закрыта | blue | close"_s}));
        tapControl(shown.screen()->nextButton());
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
    }

    // A day's answer that comes after the page moved on is dropped.
    void lateAnswerOfAnEarlierDay()
    {
        // This entry makes a mistake visible: the late answer for the 7th holds one row, so if it
        // were applied the page would turn from "empty" to "list".
        addEntry("att-1", "u-cashier", localAt(2025, 3, 7, 9, 5), localAt(2025, 3, 7, 18, 0));
        m_service.script("GET", kAttendancePath, {.times = 1, .applyFirst = true, .held = true});
        ShownTimesheet shown;
        QTRY_COMPARE(m_service.count("GET", kAttendancePath), 1);
        tapControl(shown.screen()->nextButton());
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        // The late answer is on its way before this request goes out, so it
        // has been read when this one's answer is in.
        velktest::await(
            ShiftRequests(ServiceClient(kAttendanceLocation)).fetchAttendance(u"u-owner"_s, u"2025-03-07"_s));
        QCOMPARE(shown.screen()->showing(), u"empty"_s);
        QCOMPARE(shown.screen()->dayLabel()->text(), u"08.03.2025"_s);
    }

    // The service's refusal or the page's own no-connection text, with a
    // retry that loads again.
    void loadFailures_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("text");
        QTest::newRow("no staff.manage: the service's text")
            << u"u-cashier"_s << false << u"Недостаточно прав"_s;
        QTest::newRow("no connection")
            << u"u-owner"_s << true << u"Нет связи с сервером, личная смена работает только онлайн"_s;
    }
    void loadFailures()
    {
        QFETCH(QString, user);
        QFETCH(bool, down);
        QFETCH(QString, text);
        m_service.setDown(down);
        ShownTimesheet shown(user);
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), text);
        QVERIFY(shown.screen()->loadError()->retryButton());
        // The arrows stay above the failure.
        QVERIFY(shown.screen()->nextButton()->isVisible());
        if (down) {
            m_service.setDown(false);
            tapControl(shown.screen()->loadError()->retryButton());
            QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        }
    }

    // The form starts with the first member at 09:00 of the day shown, the
    // clock-out unset; the entry goes without `clockedOutAt` and comes back
    // in the day's list.
    void addAnEntry()
    {
        ShownTimesheet shown;
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        // Add becomes active once the roster is in, so this wait makes sure that the form has
        // members to offer.
        QTRY_VERIFY(shown.screen()->addButton()->isActive());
        tapControl(shown.screen()->previousButton());
        // Add is tapped without waiting for the earlier day's list. The form takes its day from
        // the page, not from the clock: the 7th less one day gives the 06.03.2025 09:00 expected
        // below.
        tapControl(shown.screen()->addButton());
        QTRY_VERIFY(shown.form<NewAttendanceForm>());
        NewAttendanceForm *form = shown.form<NewAttendanceForm>();
        const standin::Json staff = m_service.state()["staff"];
        QCOMPARE(form->employeeBox()->currentText(),
                 QString::fromStdString(staff[0]["name"].get<std::string>()));
        QCOMPARE(form->clockInField()->text(), u"06.03.2025 09:00"_s);
        QCOMPARE(form->clockOutField()->text(), u"Ещё не закрыта"_s);
        // Looked up by the member's id, because the box opens on the first of the roster and that
        // need not be the cashier.
        const int cashier = form->employeeBox()->findData(u"u-cashier"_s);
        QVERIFY(cashier >= 0);
        form->employeeBox()->setCurrentIndex(cashier);
        tapControl(form->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("POST", kAttendancePath), 1);
        const standin::Json body = lastBody("POST");
        // The whole object is compared, so an extra key fails just as a wrong value does. This is
        // what shows that `clockedOutAt` is absent, and not sent as null.
        QVERIFY2(body == (standin::Json{{"actorUserId", "u-owner"},
                                        {"userId", "u-cashier"},
                                        {"locationId", "loc-center"},
                                        {"clockedInAt", "2025-03-06T09:00:00.000"}}),
                 (body).dump().c_str());
        QTRY_COMPARE(shown.toast(), u"Явка добавлена"_s);
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.rows(),
                 (QStringList{u"Тимур Юсупов | Кассир | 09:00 – Ещё не закрыта | blue | close"_s}));
        QTRY_VERIFY(!shown.screen()->busy());
    }

    // Nothing to choose from: Add does nothing; no roster: Add stays off.
    void rosterMissing_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("an empty roster") << false;
        QTest::newRow("a failed roster") << true;
    }
    void rosterMissing()
    {
        QFETCH(bool, fails);
        const QString staffPath = u"/api/pos/loc-center/staff"_s;
        if (fails)
            m_service.script("GET", staffPath, {.status = 500});
        else
            m_service.script("GET", staffPath, {.body = R"({"staff":[]})"});
        ShownTimesheet shown;
        QTRY_COMPARE(m_service.count("GET", staffPath), 1);
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
        // An empty roster is still an answer, so Add is active and finds nobody to offer; a failed
        // one leaves it off.
        QTRY_COMPARE(shown.screen()->addButton()->isActive(), !fails);
        // Called directly, since the button may be off, and awaited to its end: a missing form
        // then means that none is coming, not that it has yet to open.
        velktest::await(shown.screen()->add());
        QVERIFY(!shown.form<NewAttendanceForm>());
    }

    // The date picker offers a year back and a day ahead of now.
    void pickerBounds()
    {
        ShownTimesheet shown;
        QTRY_VERIFY(shown.screen()->addButton()->isActive());
        tapControl(shown.screen()->addButton());
        QTRY_VERIFY(shown.form<NewAttendanceForm>());
        shown.form<NewAttendanceForm>()->clockInField()->tapArea()->setFocus();
        tapControl(shown.form<NewAttendanceForm>()->clockInField());
        QTRY_VERIFY(shown.navigator->top()->findChild<DatePage *>());
        // A DatePage is itself a MonthGrid, so the limits can be read from its pages. Counted from
        // 7 March 2025, they are 7 March 2024 and 8 March 2025, both included; one day further on
        // either side cannot be chosen.
        const MonthGrid *grid = shown.navigator->top()->findChild<DatePage *>();
        QCOMPARE(grid->pages().firstDate(), QDate(2024, 3, 7));
        QCOMPARE(grid->pages().lastDate(), QDate(2025, 3, 8));
        QVERIFY(!grid->pages().isSelectable(QDate(2025, 3, 9)));
        QVERIFY(!grid->pages().isSelectable(QDate(2024, 3, 6)));
    }

    // Close now sends the entry and the present moment, and nothing else.
    void closeNow()
    {
        addEntry("att-3", "u-waiter", localAt(2025, 3, 7, 10, 30), std::nullopt);
        ShownTimesheet shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        tapControl(shown.screen()->rows().first()->closeButton());
        QTRY_COMPARE(m_service.count("PATCH", kAttendancePath), 1);
        // The clock stands still at noon, so the moment sent can be compared to the millisecond.
        // Full equality also rules out a `clockedInAt`, which the form in reopenAnEntry() does
        // send.
        QVERIFY2(lastBody("PATCH") == (standin::Json{{"actorUserId", "u-owner"},
                                                     {"id", "att-3"},
                                                     {"clockedOutAt", "2025-03-07T12:00:00.000"}}),
                 (lastBody("PATCH")).dump().c_str());
        QTRY_COMPARE(shown.toast(), u"Сохранено"_s);
        QTRY_COMPARE(shown.rows(), (QStringList{u"Нигора Саидова | Официант | 10:30 – 12:00 | grey"_s}));
    }

    // Clearing the clock-out reopens the entry: both keys go, the end as null.
    void reopenAnEntry()
    {
        addEntry("att-1", "u-cashier", localAt(2025, 3, 7, 9, 5), localAt(2025, 3, 7, 18, 0));
        ShownTimesheet shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        tapControl(shown.screen()->rows().first());
        QTRY_VERIFY(shown.form<AttendanceEntryForm>());
        AttendanceEntryForm *form = shown.form<AttendanceEntryForm>();
        QCOMPARE(form->clockOutField()->text(), u"07.03.2025 18:00"_s);
        tapControl(form->clockOutField()->clearButton());
        QCOMPARE(form->clockOutField()->text(), u"Ещё не закрыта"_s);
        QVERIFY(!form->clockOutField()->clearButton()->isVisible());
        tapControl(form->buttons()->saveButton());
        QTRY_COMPARE(m_service.count("PATCH", kAttendancePath), 1);
        // The null has to be there as a value: a body that merely left `clockedOutAt` out would
        // not be equal to this one.
        QVERIFY2(lastBody("PATCH") == (standin::Json{{"actorUserId", "u-owner"},
                                                     {"id", "att-1"},
                                                     {"clockedInAt", "2025-03-07T09:05:00.000"},
                                                     {"clockedOutAt", nullptr}}),
                 (lastBody("PATCH")).dump().c_str());
        QTRY_COMPARE(shown.rows(),
                     (QStringList{u"Тимур Юсупов | Кассир | 09:05 – Ещё не закрыта | blue | close"_s}));
        QTRY_COMPARE(shown.toast(), u"Сохранено"_s);
    }

    // Impossible times are the service's to refuse: its text in a toast,
    // and the day is not loaded again.
    void refusedChange()
    {
        // The end, 08:00, is before the start, 09:05. Because the entry is planted in that state,
        // saving the form untouched is enough to get the refusal, and it shows that the form sends
        // such times without stopping them.
        addEntry("att-1", "u-cashier", localAt(2025, 3, 7, 9, 5), localAt(2025, 3, 7, 8, 0));
        ShownTimesheet shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        tapControl(shown.screen()->rows().first());
        QTRY_VERIFY(shown.form<AttendanceEntryForm>());
        tapControl(shown.form<AttendanceEntryForm>()->buttons()->saveButton());
        QTRY_COMPARE(shown.toast(), u"Окончание смены раньше её начала"_s);
        // The requests are counted only after the page is no longer busy with the change, when a
        // reload would have been asked for; the single GET is the first load.
        QTRY_VERIFY(!shown.screen()->busy());
        QCOMPARE(m_service.count("GET", kAttendancePath), 1);
    }

    // Delete asks first; only a confirmation deletes.
    void deleteAnEntry()
    {
        addEntry("att-1", "u-cashier", localAt(2025, 3, 7, 9, 5), localAt(2025, 3, 7, 18, 0));
        ShownTimesheet shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        tapControl(shown.screen()->rows().first()->deleteButton());
        QTRY_VERIFY(shown.topButton(u"Удалить"_s));
        tapControl(shown.topButton(u"Отмена"_s));
        // Waiting for the dialog to go comes before the count, so that the cancelled answer has
        // been taken. The row is still there afterwards, and the second attempt starts from it.
        QTRY_VERIFY(!shown.topButton(u"Удалить"_s));
        QCOMPARE(m_service.count("DELETE", kAttendancePath), 0);
        tapControl(shown.screen()->rows().first()->deleteButton());
        QTRY_VERIFY(shown.topButton(u"Удалить"_s));
        tapControl(shown.topButton(u"Удалить"_s));
        QTRY_COMPARE(m_service.count("DELETE", kAttendancePath), 1);
        QCOMPARE(m_service.logFor("DELETE", kAttendancePath).last().queryValue(u"id"_s), u"att-1"_s);
        QTRY_COMPARE(shown.toast(), u"Явка удалена"_s);
        QTRY_COMPARE(shown.screen()->showing(), u"empty"_s);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the .moc generated from it has to be included
// after the definition; without it the meta-object code would be missing at link time.
VELK_TEST(AttendanceScreenTest)

#include "attendance_screen_test.moc"
