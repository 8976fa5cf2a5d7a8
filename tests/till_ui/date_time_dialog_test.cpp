/*
 * Walks the date and time picking dialogs by tapping their widgets and checks the moment they give
 * back. A pick is started first and returns a handle with a done flag and an optional value.
 * Tapping a day on the date page leads to the time page, whose confirm button finishes the pick,
 * while dismissing a page finishes it with no value. Each test, and each data row, runs on its own
 * stage, made in init and dropped in cleanup, so no open dialog carries over.
 */
#include "test_main.h"
#include "till_dialog_fixture.h"

#include "kit/till/date_page.h"
#include "kit/till/primary_button.h"
#include "kit/till/time_page.h"
#include "platform/clock.h"
#include "till/ui/dialogs/till_dialogs.h"

#include <QLabel>

using namespace velk;
using namespace velk::platform;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// Seconds are left out of the QTime and so are 0, which lets results be compared for equality with
// what the pages yield.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

} // namespace

// The two pages of the date-time entry, in local time under every zone the
// suite runs them in.
class DateTimeDialogTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DialogStage> m_stage;
    DialogStage &stage() { return *m_stage; }

    DatePage *datePage() { return stage().find<DatePage>(); }
    TimePage *waitForTimePage()
    {
        TimePage *page = nullptr;
        // QTRY_VERIFY leaves the enclosing function with a bare return when it fails, which a
        // function returning a pointer can't have, so it sits in a lambda. On a timeout the
        // failure is recorded and the caller gets null.
        [&] { QTRY_VERIFY((page = stage().find<TimePage>()) != nullptr); }();
        return page;
    }

private slots:
    void init() { m_stage = std::make_unique<DialogStage>(); }
    void cleanup()
    {
        m_stage.reset();
        settle();
    }

    // A day, then an hour and a minute: the local moment, seconds 0.
    void picksDayThenTime()
    {
        auto picked = start(pickDateTime(stage().navigator(), at(2025, 3, 5, 9, 7), at(2025, 3, 4, 9, 7),
                                         at(2026, 3, 4, 9, 7)));
        DatePage *dates = datePage();
        QVERIFY(dates);
        QVERIFY(dates->dayButton(QDate(2025, 3, 5))->isEnabled());
        QVERIFY(!dates->dayButton(QDate(2025, 3, 3))->isEnabled());
        // The first bound, 4 March, lies in the month shown, so there is no earlier month to go
        // to.
        QVERIFY(!dates->previousMonth()->isEnabled());
        stage().tap(dates->nextMonth());
        QCOMPARE(dates->monthTitle()->text(), u"Апрель 2025"_s);
        stage().tap(dates->previousMonth());
        QCOMPARE(dates->monthTitle()->text(), u"Март 2025"_s);
        stage().tap(dates->dayButton(QDate(2025, 3, 31)));
        TimePage *time = waitForTimePage();
        QCOMPARE(time->hourLabel()->text(), u"09"_s);
        QCOMPARE(time->minuteLabel()->text(), u"07"_s);
        // Fifteen steps up from 09 reach 24, which wraps to 00. The wrap must not carry into the
        // date: the result below is still 31 March. Two steps down take the minute from 07 to 05.
        for (int i = 0; i < 15; ++i)
            stage().tap(time->hourUp());
        stage().tap(time->minuteDown());
        stage().tap(time->minuteDown());
        QCOMPARE(time->hourLabel()->text(), u"00"_s);
        QCOMPARE(time->minuteLabel()->text(), u"05"_s);
        stage().tap(time->confirm());
        QTRY_VERIFY(picked->done);
        QCOMPARE(picked->value, std::optional<QDateTime>(at(2025, 3, 31, 0, 5)));
        QCOMPARE(picked->value->time().second(), 0);
    }

    // An initial moment outside the bounds starts at the nearer bound.
    void clampsTheInitialMoment_data()
    {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDateTime>("result");
        // Here 20:00 must give way to 09:07 as well: the bound replaces the whole moment, not just
        // its date.
        QTest::newRow("before the first") << at(2024, 12, 31, 20, 0) << at(2025, 3, 4, 9, 7);
        QTest::newRow("after the last") << at(2027, 1, 1, 0, 0) << at(2026, 3, 4, 9, 7);
        QTest::newRow("new year's midnight inside") << at(2026, 1, 1, 0, 0) << at(2026, 1, 1, 0, 0);
    }
    void clampsTheInitialMoment()
    {
        QFETCH(QDateTime, initial);
        QFETCH(QDateTime, result);
        auto picked =
            start(pickDateTime(stage().navigator(), initial, at(2025, 3, 4, 9, 7), at(2026, 3, 4, 9, 7)));
        // The calendar isn't paged and the time is confirmed untouched, so the value shows what
        // the pages started with.
        auto *day = datePage()->dayButton(result.date());
        QVERIFY(day);
        stage().tap(day);
        stage().tap(waitForTimePage()->confirm());
        QTRY_VERIFY(picked->done);
        QCOMPARE(picked->value, std::optional<QDateTime>(result));
    }

    // Cancelling either page gives nothing, and so does the asking page
    // closing while the date is chosen.
    void givesNothing_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("date page closed") << 0;
        QTest::newRow("time page closed") << 1;
        QTest::newRow("asking page gone") << 2;
    }
    void givesNothing()
    {
        QFETCH(int, step);
        auto *form = new QWidget;
        stage().navigator()->push(form);
        auto picked = start(pickTillDateTime(form, Clock::instance().now().toLocalTime()));
        QVERIFY(datePage());
        if (step == 0) {
            stage().dismiss(Dismissal::CloseButton);
        } else if (step == 1) {
            stage().tap(datePage()->dayButton(Clock::instance().now().toLocalTime().date()));
            waitForTimePage();
            stage().dismiss(Dismissal::BarrierTap);
        } else {
            // The form goes from under the open date page (replaced), then a day is tapped.
            QPointer<DatePage> dates = datePage();
            stage().navigator()->replaceAll(new QWidget);
            settle();
            QVERIFY(!dates);
        }
        // Waiting for done first tells a pick that ended with nothing from one still running,
        // since both would hold an empty value.
        QTRY_VERIFY(picked->done);
        QCOMPARE(picked->value, std::nullopt);
        QVERIFY(!stage().find<TimePage>());
    }

    // The till's bounds: 24 hours back, 365 days ahead of the clock.
    void tillBounds()
    {
        // With the clock at 5 March 2025, 09:07, the bounds fall on 4 March 2025 and 5 March 2026.
        // The days just outside, 3 March and 6 March, must be disabled.
        TestClock clock(at(2025, 3, 5, 9, 7).toUTC());
        Clock::setInstance(&clock);
        auto picked = start(pickTillDateTime(stage().navigator(), at(2025, 3, 5, 9, 7)));
        DatePage *dates = datePage();
        QVERIFY(dates->dayButton(QDate(2025, 3, 4))->isEnabled());
        QVERIFY(!dates->dayButton(QDate(2025, 3, 3))->isEnabled());
        stage().dismiss(Dismissal::Escape);
        QTRY_VERIFY(picked->done);
        // Starting on 4 March 2026 brings up the month that holds the last bound, so both days
        // around it can be checked without paging through a year.
        auto late = start(pickTillDateTime(stage().navigator(), at(2026, 3, 4, 12, 0)));
        QVERIFY(datePage()->dayButton(QDate(2026, 3, 5))->isEnabled());
        QVERIFY(!datePage()->dayButton(QDate(2026, 3, 6))->isEnabled());
        stage().dismiss(Dismissal::Escape);
        QTRY_VERIFY(late->done);
        Clock::setInstance(nullptr);
    }
};

VELK_TEST(DateTimeDialogTest)
#include "date_time_dialog_test.moc"
