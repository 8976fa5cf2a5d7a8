#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_app_bar.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_form_page.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_rows.h"
#include "kit/toggle_switch.h"
#include "office/ui/payroll_detail_screen.h"
#include "office/ui/payroll_entry_form.h"
#include "office/ui/payroll_screen.h"
#include "office/ui/payroll_table_view.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kPayrollLocation = u"loc-center"_s;
const QString kPayrollPath = u"/api/pos/loc-center/payroll"_s;
const QString kPayrollCashier = u"Тимур Юсупов"_s;

// The role stays owner whatever is passed, so a test that changes the list changes the permissions
// alone.
RosterUser payrollManager(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser payrollManager()
{
    return payrollManager({u"payroll.manage"_s});
}

// A month answer of the page's own making, for what the stand-in does not
// hold (negative balances, fractions).
QByteArray payrollMonthAnswer(const char *name, qint64 balance)
{
    // The name goes into the JSON as it stands, so it must need no escaping. The balance is set
    // for u-1 only. u-2 leaves out commission, fines and advances, which the pages must read as
    // zero. Its balance of 10000 does not follow from its other figures, so a page that worked out
    // the balance itself would fail. The entries mix both employees, so the detail has to pick its
    // own.
    return QByteArray(R"({"rows":[{"userId":"u-1","name":")") + name +
           R"(","minutes":125,"wage":1000.5,"commission":0.5,"bonuses":0,"fines":5000,"payouts":0,)"
           R"("advances":20000,"balance":)" +
           QByteArray::number(balance) +
           R"(},{"userId":"u-2","name":"Нигора Саидова","minutes":60,"wage":600000,"bonuses":10000,)"
           R"("payouts":100000,"balance":10000}],)"
           R"("entries":[{"id":"e-2","userId":"u-2","kind":"bonus","amount":10000},)"
           R"({"id":"e-1","userId":"u-1","kind":"fine","amount":5000},)"
           R"({"id":"e-3","userId":"u-1","kind":"advance","amount":20000,"fromCash":true}]})";
}

struct ShownPayroll : velktest::ShownPage<PayrollScreen>
{
    // At 1100 the table takes its wide form, with the currency in the cells; tests that compare
    // whole lines without resizing rely on that.
    explicit ShownPayroll(RosterUser user = payrollManager())
        : ShownPage(new PayrollScreen(ServiceClient(kPayrollLocation), std::move(user)), QSize(1100, 760))
    {}
    PayrollScreen *screen() const { return page; }
    QString toast() const { return velktest::shownToastText(navigator); }
    // Null whenever another page is on top, such as the entry form or a question, so a test must
    // wait for those to close before it uses the detail again.
    PayrollDetailScreen *detail() const { return qobject_cast<PayrollDetailScreen *>(navigator->top()); }
    PayrollEntryForm *form() const
    {
        // Searches below the top page, as the form sits inside an OfficeFormPage; null once that
        // page is gone, which is how addEntry sees that it closed.
        return navigator->top() ? navigator->top()->findChild<PayrollEntryForm *>() : nullptr;
    }
    OfficeFormPage *formPage() const { return qobject_cast<OfficeFormPage *>(navigator->top()); }
    const QList<OfficeTableRow> &rows() const { return page->table()->rows()->all(); }
    // Each table line's cells and the colour of its last, as text.
    QStringList lines() const
    {
        QStringList out;
        for (const OfficeTableRow &row : rows()) {
            QStringList cells;
            for (const OfficeCell &cell : row.cells)
                cells.append(cell.text);
            // Colours are kept by cell index, so the last cell is looked up at size - 1. A cell
            // without a colour of its own gets no "(red)" mark.
            const bool red = row.options.colors.value(int(row.cells.size()) - 1) == 0xFFFF453A;
            out.append(cells.join(u" | "_s) + (red ? u" (red)"_s : QString()));
        }
        return out;
    }
    // Opens the employee as a tap on their line does; `opened` runs until
    // the detail closed and the month page did what its answer asks.
    void openEmployee(const QString &name)
    {
        QTRY_COMPARE(page->showing(), u"list"_s);
        for (int i = 0; i < rows().size(); ++i) {
            if (rows()[i].cells[0].text == name) {
                // The tap is only checked to be there. The page is then opened by a direct call,
                // because that returns the task a test can await.
                QVERIFY(rows()[i].options.onTap);
                // Kept in the struct because the task outlives this helper: it ends only after the
                // detail closes. Tests that must see what happened on closing move it out and
                // await it.
                opened.emplace(page->open(i));
                QTRY_VERIFY(detail());
                return;
            }
        }
        QFAIL("no such employee");
    }
    std::optional<QCoro::Task<>> opened;
    // Fills the entry form and saves it.
    void addEntry(const QString &kind, const QString &amount, bool fromCash, const QString &note = {})
    {
        // The detail must be on top and idle here; tests that add a second entry wait for isBusy()
        // to clear first.
        detail()->add();
        QTRY_VERIFY(form());
        PayrollEntryForm *entry = form();
        // Chips are matched by their visible label, and a label that matches none leaves the
        // form's default kind. The kind is chosen before the switch is touched, since the switch
        // is shown only for some kinds.
        for (OfficeChip *chip : entry->kindChips()->chips()) {
            if (chip->text() == kind)
                chip->click();
        }
        QTest::keyClicks(entry->amountEdit(), amount);
        // A click flips the switch, so this turns it on only because a new form opens with it off.
        if (fromCash)
            entry->fromCashSwitch()->click();
        entry->noteEdit()->setPlainText(note);
        tapControl(formPage()->saveButton());
        // The form being gone does not mean the request and the reload are over; callers wait for
        // the entry, the toast or isBusy() themselves.
        QTRY_VERIFY(!form());
    }
    // The confirm button of the question on top.
    KitButton *confirmButton(const QString &label) const
    {
        for (KitButton *button : navigator->top()->findChildren<KitButton *>()) {
            if (button->text() == label)
                return button;
        }
        // Null while no such button is there, so a test can poll with QTRY_VERIFY until the
        // question appears.
        return nullptr;
    }
};

Json lastPayrollPost(const standin::StandIn &service)
{
    const auto posts = service.logFor("POST", kPayrollPath);
    // With nothing posted yet this is an empty Json, so a comparison fails instead of reading past
    // an empty log.
    return posts.isEmpty() ? Json() : posts.last().json();
}

} // namespace

// The payroll pages against the stand-in over loopback: the month, one
// employee's month, and entries paid from the till's shift.
class PayrollScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Started anew in init() against the reset service and dropped in cleanup(), so nothing loaded
    // by one test reaches the next.
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<platform::TestClock> m_clock;

    // Call it before the page is built, since the page picks its month when it loads. The clock is
    // owned here and Clock gets a bare pointer, so it has to live until cleanup() takes it back.
    void useClock(const QDateTime &now)
    {
        m_clock = std::make_unique<platform::TestClock>(now);
        platform::Clock::setInstance(m_clock.get());
    }
    void openShift()
    {
        // The id is the one shiftOps() looks for. The operations start as an empty array, so
        // whatever is counted there later came from the test's own payments.
        m_service.state()["shifts"].push_back({{"id", "shift-now"},
                                               {"locationId", "loc-center"},
                                               {"status", "open"},
                                               {"openingCash", 100000000},
                                               {"cashOps", standin::Json::array()}});
    }
    // Returns a copy: after a further payment or a delete it has to be called again to see the
    // change.
    standin::Json shiftOps()
    {
        for (const standin::Json &shift : m_service.state()["shifts"]) {
            if (shift.value("id", std::string()) == "shift-now")
                return shift["cashOps"];
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // The order matters: the service is cleared first, the location starts against the clean
        // state, and the sync comes last because it needs the started location.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kPayrollLocation);
        velktest::await(sync::OfflineStore::instance().syncNow()); // the menu's currency
    }
    void cleanup()
    {
        m_location.reset();
        // The pointer is taken back before the clock is destroyed, or Clock would be left pointing
        // at freed memory.
        platform::Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // The permission is the user's own: an owner without it is refused,
    // and nothing is asked.
    void noAccess()
    {
        // The role is still owner here, so a page that judged by the role instead of the
        // permission list would load the month and fail the request count.
        ShownPayroll shown(payrollManager({u"staff.manage"_s}));
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), u"У вашей роли нет доступа к зарплате"_s);
        QVERIFY(!shown.screen()->loadError()->retryButton());
        QCOMPARE(m_service.count("GET", kPayrollPath), 0);
    }

    void loadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The service's own message is shown for the 403 only. The 500 row gets the same body and
        // must still show the connection text.
        QTest::newRow("refused with its text") << 403 << u"Нет доступа к зарплате точки"_s;
        QTest::newRow("server error") << 500 << u"Нет связи с сервером"_s;
        // Status 0 is not sent by anyone; it tells the test to take the service down instead of
        // scripting an answer.
        QTest::newRow("service down") << 0 << u"Нет связи с сервером"_s;
    }
    void loadFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        if (status)
            m_service.script(
                "GET", kPayrollPath,
                {.status = status, .body = R"({"message":"Нет доступа к зарплате точки"})", .times = 1});
        else
            m_service.setDown(true);
        ShownPayroll shown;
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), text);
        // Neither the switcher nor the search stand over a failure.
        QVERIFY(!shown.screen()->listBody()->isVisible());
        m_service.setDown(false);
        QVERIFY(shown.screen()->loadError()->retryButton());
        tapControl(shown.screen()->loadError()->retryButton());
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QVERIFY(shown.lines().join(u'\n').contains(kPayrollCashier));
    }

    // The service's own figures for its staff: the page shows what it is told.
    void monthFromTheService()
    {
        // The demo data has to be in place before the page is built, as it asks for the month once
        // on opening.
        m_service.addPastShift();
        m_service.addPayrollDemo();
        ShownPayroll shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        const QStringList lines = shown.lines();
        // The owner, cashier, cook and waiter of the location, then the totals.
        QCOMPARE(lines.size(), 5);
        // value(0) gives an empty string when no line matches, so the check below fails with a
        // message instead of indexing an empty list.
        const QString cashier = lines.filter(kPayrollCashier).value(0);
        // The demo's bonus 50 000, fine 10 000 and advance 200 000.
        QVERIFY2(cashier.contains(u" | 50 000 UZS | 10 000 UZS |  | 200 000 UZS | "_s), qPrintable(cashier));
        QVERIFY(lines.last().startsWith(u"Итого"_s));
        const auto asked = m_service.logFor("GET", kPayrollPath);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].queryValue(u"userId"_s), u"u-owner"_s);
        // This test sets no clock, so the expected month comes from the real time.
        QCOMPARE(asked[0].queryValue(u"month"_s), currentPayrollMonthText());
    }

    // Laid out by its own width: 760 and more wide, less narrow (the edge
    // itself is PayrollRulesTest's).
    void tableByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // The wide cells are name, earned, bonuses, fines, payouts, advances and balance. Тимур
        // earned 1000.5 + 0.5 = 1001 hundredths, shown as 10, and his balance of -23998 rounds to
        // -240. The totals add the raw figures before rounding: 601001 gives 6 010 and -23998 +
        // 10000 = -13998 gives -140.
        QTest::newRow("a wide window: wide, currency, empty zeros")
            << 1100
            << QStringList{u"Тимур Юсупов | 10 UZS |  | 50 UZS |  | 200 UZS | -240 UZS (red)"_s,
                           u"Нигора Саидова | 6 000 UZS | 100 UZS |  | 1 000 UZS |  | 100 UZS"_s,
                           u"Итого | 6 010 UZS | 100 UZS | 50 UZS | 1 000 UZS | 200 UZS | -140 UZS (red)"_s};
        // Bonuses and fines have no column here, and payouts and advances share one: 200 for
        // Тимур, 1 000 for Нигора, 1 200 together.
        QTest::newRow("a narrow window: narrow, paid together, no currency")
            << 720
            << QStringList{u"Тимур Юсупов | 10 | 200 | -240 (red)"_s,
                           u"Нигора Саидова | 6 000 | 1 000 | 100"_s,
                           u"Итого | 6 010 | 1 200 | -140 (red)"_s};
    }
    void tableByWidth()
    {
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        m_service.script("GET", kPayrollPath, {.body = payrollMonthAnswer("Тимур Юсупов", -23998)});
        ShownPayroll shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        PayrollTableView *table = shown.screen()->table();
        shown.window.resize(width, 760);
        // The navigator is given the window's new size explicitly, so that the table is laid out
        // again at the width under test.
        shown.navigator->resize(shown.window.size());
        // The table's own width decides (760 and more: wide).
        QTRY_COMPARE(table->isWide(), width > 1000);
        // The row's width is the window's; this second check ties the form to the width the table
        // itself ended up with.
        QCOMPARE(table->isWide(), table->width() >= 760);
        QCOMPARE(shown.lines(), lines);
        QVERIFY(table->panel()->isVisibleTo(table));
        // One header widget for each column: seven in the wide form, four in the narrow one.
        QCOMPARE(table->panel()->header()->findChildren<QWidget *>().size(), width > 1000 ? 7 : 4);
        // The totals line cannot be tapped; every employee's can.
        QVERIFY(!shown.rows().last().options.onTap);
        QVERIFY(shown.rows().first().options.onTap);
        QVERIFY(shown.screen()->hintLabel()->isVisible());
    }

    void searchAndEmpty()
    {
        m_service.script("GET", kPayrollPath,
                         {.body = payrollMonthAnswer("Тимур Юсупов", -23998), .times = 1});
        ShownPayroll shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QLineEdit *search = shown.screen()->listBody()->searchField()->editor();
        // Typed in lower case to show that case does not matter. The totals follow the lines
        // found: earned falls from 6 010 to 6 000 once Тимур is filtered out.
        search->setText(u"нигора"_s);
        QCOMPARE(shown.lines(),
                 (QStringList{u"Нигора Саидова | 6 000 UZS | 100 UZS |  | 1 000 UZS |  | 100 UZS"_s,
                              u"Итого | 6 000 UZS | 100 UZS |  | 1 000 UZS |  | 100 UZS"_s}));
        // The signed-in owner's name, which is not among the two scripted employees, so nothing is
        // found. The month switcher has to stay, or there would be no way on to another month.
        search->setText(u"Азиза"_s);
        QVERIFY(shown.screen()->nothingFoundLabel()->isVisible());
        QCOMPARE(shown.screen()->nothingFoundLabel()->text(), u"Ничего не найдено"_s);
        QVERIFY(!shown.screen()->table()->isVisible());
        QVERIFY(!shown.screen()->hintLabel()->isVisible());
        QVERIFY(shown.screen()->monthLabel()->isVisible());

        // A month without staff says so under the switcher, with no table.
        m_service.script("GET", kPayrollPath, {.body = R"({"rows":[],"entries":[]})", .times = 1});
        // The search text is left in the field, so the checks below also show that an empty month
        // says there is no staff and not that nothing was found.
        shown.screen()->changeMonth(-1);
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QVERIFY(shown.screen()->noStaffLabel()->isVisible());
        QCOMPARE(shown.screen()->noStaffLabel()->text(), u"Нет сотрудников"_s);
        QVERIFY(!shown.screen()->table()->isVisible());
        QVERIFY(!shown.screen()->hintLabel()->isVisible());
        QVERIFY(!shown.screen()->nothingFoundLabel()->isVisible());
    }

    // Back freely, on only up to the business clock's month.
    void monthSwitcher()
    {
        // 19:00 UTC plus five hours is 00:00 on 1 February, so a page that took the month from the
        // UTC date would show January.
        useClock(QDateTime(QDate(2025, 1, 31), QTime(19, 0), Qt::UTC)); // February in UTC+5
        ShownPayroll shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.screen()->monthLabel()->text(), u"Февраль 2025"_s);
        QVERIFY(!shown.screen()->nextButton()->isEnabled());
        QVERIFY(shown.screen()->previousButton()->isEnabled());
        QCOMPARE(shown.screen()->previousButton()->toolTip(), u"Январь 2025"_s);
        tapControl(shown.screen()->previousButton());
        // The month's data goes at once: the spinner until it comes.
        QCOMPARE(shown.screen()->showing(), u"loading"_s);
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        QCOMPARE(shown.screen()->monthLabel()->text(), u"Январь 2025"_s);
        QVERIFY(shown.screen()->nextButton()->isEnabled());
        // Checks the step over the year: the month before January 2025 is December 2024.
        QCOMPARE(shown.screen()->previousButton()->toolTip(), u"Декабрь 2024"_s);
        QCOMPARE(m_service.logFor("GET", kPayrollPath).last().queryValue(u"month"_s), u"2025-01"_s);
    }

    // The latest request's answer stands: January's, held back past
    // February's, does not land under February's label.
    void latestMonthWins()
    {
        useClock(QDateTime(QDate(2025, 2, 10), QTime(9, 0), Qt::UTC));
        ShownPayroll shown;
        QTRY_COMPARE(shown.screen()->showing(), u"list"_s);
        // Scripts are taken in the order they are set, so the first request after this gets the
        // held January answer and the second gets February's.
        m_service.script("GET", kPayrollPath,
                         {.body = payrollMonthAnswer("Январский", 100), .times = 1, .held = true});
        m_service.script("GET", kPayrollPath, {.body = payrollMonthAnswer("Февральский", 200), .times = 1});
        QCoro::Task<> january = shown.screen()->changeMonth(-1);
        // Two requests are the opening one and January's. Waiting for it here makes sure January
        // has taken the held script before February is asked for.
        QTRY_COMPARE(m_service.count("GET", kPayrollPath), 2);
        velktest::await(shown.screen()->changeMonth(1));
        QCOMPARE(shown.screen()->showing(), u"list"_s);
        // The late answer arrives and is dropped.
        QCOMPARE(m_service.releaseHeld(), 1);
        // The held answer has to be fully handled before the checks, otherwise they would pass
        // simply because it had not arrived yet.
        velktest::await(std::move(january));
        QCOMPARE(shown.screen()->monthLabel()->text(), u"Февраль 2025"_s);
        QVERIFY(shown.lines().join(u'\n').contains(u"Февральский"_s));
        QVERIFY(!shown.lines().join(u'\n').contains(u"Январский"_s));
    }

    // The detail shows the employee's row and entries in the answer's order.
    void detail()
    {
        useClock(QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC));
        m_service.script("GET", kPayrollPath,
                         {.body = payrollMonthAnswer("Тимур Юсупов", -23998), .times = 1});
        ShownPayroll shown;
        shown.openEmployee(u"Тимур Юсупов"_s);
        PayrollDetailScreen *detail = shown.detail();
        QCOMPARE(detail->appBar()->title(), u"Тимур Юсупов · Март 2025"_s);
        QStringList figures;
        for (QLabel *value : detail->figures())
            figures.append(value->text());
        // In order: hours, wage, commission, earned, bonuses, fines, payouts, advances, balance.
        // 125 minutes is 2 h 5 min, and a zero is written out here where the wide table leaves it
        // empty. Other tests read fines at index 5 and advances at index 7.
        QCOMPARE(figures, (QStringList{u"2 ч 5 мин"_s, u"10 UZS"_s, u"0 UZS"_s, u"10 UZS"_s, u"0 UZS"_s,
                                       u"50 UZS"_s, u"0 UZS"_s, u"200 UZS"_s, u"-240 UZS"_s}));
        QCOMPARE(detail->figures().last()->palette().color(QPalette::WindowText),
                 QColor::fromRgba(0xFFFF453A));
        const QList<OfficeTableRow> &entries = detail->entryRows()->all();
        // The answer holds three entries; the bonus e-2 belongs to the other employee and is left
        // out, so the fine e-1 comes first and the advance e-3 second.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].cells[0].text, u"Штраф"_s);
        QCOMPARE(entries[0].cells[1].text, u"−50 UZS"_s);
        QCOMPARE(entries[0].options.colors.value(1), QRgb(0xFFFF453A));
        QCOMPARE(entries[1].cells[0].text, u"Аванс"_s);
        QCOMPARE(*entries[1].options.sub, u"из кассы"_s);
        QVERIFY(!detail->noEntriesLabel()->isVisible());

        // Left without a change: the month is not asked again.
        tapControl(detail->backButton());
        // The task ends only after the month page has acted on the detail's answer, so a wrong
        // reload would already be counted in the check below.
        velktest::await(std::move(*shown.opened));
        QCOMPARE(shown.navigator->top(), shown.screen());
        QCOMPARE(m_service.count("GET", kPayrollPath), 1);
    }

    // What the form sends: the amount times 100, the note trimmed or null,
    // the till only for money paid out.
    void createSends_data()
    {
        // "sent" is the whole request body, with %1 standing for the current month. It is compared
        // as text, so the order of the keys counts as well as their values.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("sent");
        QTest::newRow("bonus, note trimmed")
            << u"Премия"_s << u"1500"_s << u" бонус "_s
            << uR"({"userId":"u-owner","employeeId":"u-cashier","kind":"bonus","amount":150000,"periodMonth":"%1","note":"бонус","fromCash":false})"_s;
        QTest::newRow("fine, a note of spaces is null")
            << u"Штраф"_s << u"500"_s << u"   "_s
            << uR"({"userId":"u-owner","employeeId":"u-cashier","kind":"fine","amount":50000,"periodMonth":"%1","note":null,"fromCash":false})"_s;
    }
    void createSends()
    {
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        QFETCH(QString, sent);
        ShownPayroll shown;
        shown.openEmployee(kPayrollCashier);
        shown.addEntry(kind, amount, false, note);
        // The entry shows up only after the post was taken and the month was read again, so from
        // here on the log holds the request to check.
        QTRY_COMPARE(shown.detail()->entryRows()->all().size(), 1);
        QCOMPARE(QString::fromStdString(lastPayrollPost(m_service).dump()),
                 sent.arg(currentPayrollMonthText()));
        QVERIFY(shown.detail()->changed());
        // A fine is money taken off: its line carries a minus sign and the red colour, and the
        // fines figure at index 5 rises to 500.
        if (kind == u"Штраф"_s) {
            const OfficeTableRow &line = shown.detail()->entryRows()->all().first();
            QCOMPARE(line.cells[1].text, u"−500 UZS"_s);
            QCOMPARE(line.options.colors.value(1), QRgb(0xFFFF453A));
            QCOMPARE(shown.detail()->figures()[5]->text(), u"500 UZS"_s);
        }
        // Closing after a change reloads the month.
        const int asked = m_service.count("GET", kPayrollPath);
        tapControl(shown.detail()->backButton());
        QTRY_COMPARE(m_service.count("GET", kPayrollPath), asked + 1);
    }

    // The switch turned on for a payout is not sent for a bonus, and is
    // still on when the payout comes back.
    void switchFollowsTheKind()
    {
        ShownPayroll shown;
        shown.openEmployee(kPayrollCashier);
        shown.detail()->add();
        QTRY_VERIFY(shown.form());
        PayrollEntryForm *form = shown.form();
        QTRY_VERIFY(form->amountEdit()->hasFocus());
        // With no amount typed there is nothing to save, so the button stays inactive until the
        // first digits arrive.
        QVERIFY(!shown.formPage()->saveButton()->isActive());
        QTest::keyClicks(form->amountEdit(), u"1500"_s);
        // The field groups the digits as they are typed; createSends shows that the same input
        // still goes out as the number 150000.
        QCOMPARE(form->amountEdit()->text(), u"1 500"_s);
        QVERIFY(shown.formPage()->saveButton()->isActive());
        // No chip has been tapped yet: the form opens on a kind that is paid out, so the till's
        // switch is there from the start.
        QVERIFY(form->fromCashBlock()->isVisible());
        form->fromCashSwitch()->click();
        const auto chip = [&](int i) { return form->kindChips()->chips()[i]; };
        chip(2)->click(); // bonus
        QVERIFY(!form->fromCashBlock()->isVisible());
        chip(0)->click(); // payout
        QVERIFY(form->fromCashBlock()->isVisible());
        QVERIFY(form->fromCashSwitch()->isChecked());
        // Saved with the switch still on but hidden. The request must go by the kind as well as by
        // the switch, or a bonus would be sent as paid from the till.
        chip(2)->click();
        tapControl(shown.formPage()->saveButton());
        QTRY_COMPARE(m_service.count("POST", kPayrollPath), 1);
        QVERIFY(lastPayrollPost(m_service)["fromCash"] == false);
        QVERIFY(lastPayrollPost(m_service)["kind"] == "bonus");
    }

    // From the till: refused without an open shift, a withdrawal of the
    // shift with one, given back by the delete, and kept once it closed.
    void paidFromTheTill()
    {
        ShownPayroll shown;
        shown.openEmployee(kPayrollCashier);
        shown.addEntry(u"Аванс"_s, u"200"_s, true);
        QTRY_COMPARE(shown.toast(),
                     u"На этой точке нет открытой смены. Откройте смену или выплатите не из кассы."_s);
        // The refusal is shown before the detail is necessarily free again; the next entry can be
        // added only once it is.
        QTRY_VERIFY(!shown.detail()->isBusy());
        QVERIFY(!shown.detail()->changed());
        QCOMPARE(shown.detail()->entryRows()->all().size(), 0);

        // The shift is opened straight in the service's state, with the detail still open, so the
        // same entry that was just refused now goes through.
        openShift();
        shown.addEntry(u"Аванс"_s, u"200"_s, true);
        QTRY_COMPARE(shown.detail()->entryRows()->all().size(), 1);
        const standin::Json ops = shiftOps();
        QCOMPARE(ops.size(), size_t(1));
        QVERIFY(ops[0]["type"] == "withdrawal");
        // 200 typed in the form is 20000 in the shift, the same hundredths as in the request.
        QVERIFY(ops[0]["amount"] == 20000);
        QCOMPARE(shown.detail()->figures()[7]->text(), u"200 UZS"_s);

        // Deleting it puts the money back.
        QTRY_VERIFY(!shown.detail()->isBusy());
        // Tapping an entry's line asks whether to delete it; nothing is deleted until the
        // question's own button is clicked.
        shown.detail()->entryRows()->all().first().options.onTap();
        QTRY_VERIFY(shown.confirmButton(u"Удалить"_s));
        shown.confirmButton(u"Удалить"_s)->click();
        QTRY_COMPARE(shown.detail()->entryRows()->all().size(), 0);
        QVERIFY(shown.detail()->noEntriesLabel()->isVisible());
        // Read from the service again, as the copy taken above still holds the withdrawal.
        QCOMPARE(shiftOps().size(), size_t(0));

        // Once the shift is closed the payment stays.
        shown.addEntry(u"Выплата"_s, u"100"_s, true);
        QTRY_COMPARE(shown.detail()->entryRows()->all().size(), 1);
        // Taken by reference so that the service's own shifts change. This happens after the
        // payment was made, so the payment belongs to a shift that is now closed.
        for (standin::Json &shift : m_service.state()["shifts"])
            shift["status"] = "closed";
        QTRY_VERIFY(!shown.detail()->isBusy());
        shown.detail()->entryRows()->all().first().options.onTap();
        QTRY_VERIFY(shown.confirmButton(u"Удалить"_s));
        shown.confirmButton(u"Удалить"_s)->click();
        QTRY_COMPARE(shown.toast(), u"Смена уже закрыта, выплату из кассы удалить нельзя."_s);
        QTRY_VERIFY(!shown.detail()->isBusy());
        QCOMPARE(shown.detail()->entryRows()->all().size(), 1);
    }

    // A change that was made is never reported as failed: the reload's
    // failure has its own toast, and the month still reloads on closing.
    void reloadFailsAfterCreate()
    {
        ShownPayroll shown;
        shown.openEmployee(kPayrollCashier);
        // Scripted after the detail has opened, so the single failure hits the reload that follows
        // the save and not the first load of the month.
        m_service.script("GET", kPayrollPath, {.status = 500, .times = 1});
        shown.addEntry(u"Премия"_s, u"100"_s, false);
        QTRY_COMPARE(shown.toast(), u"Сохранено, но обновить данные не удалось"_s);
        QVERIFY(shown.detail()->changed());
        QTRY_VERIFY(!shown.detail()->isBusy());
        const int asked = m_service.count("GET", kPayrollPath);
        // The system's back answers as the footer's does.
        QVERIFY(!shown.navigator->maybePop());
        QTRY_COMPARE(shown.navigator->top(), shown.screen());
        QTRY_COMPARE(m_service.count("GET", kPayrollPath), asked + 1);
    }

    // Closing after failures only answers false: the month is not asked again.
    void closingAfterFailuresOnly()
    {
        ShownPayroll shown;
        shown.openEmployee(kPayrollCashier);
        // One refusal only. The service's message is toasted and changed() stays false, which is
        // what keeps the month from being asked for again.
        m_service.script("POST", kPayrollPath,
                         {.status = 400, .body = R"({"message":"Неверная запись"})", .times = 1});
        shown.addEntry(u"Премия"_s, u"100"_s, false);
        QTRY_COMPARE(shown.toast(), u"Неверная запись"_s);
        QTRY_VERIFY(!shown.detail()->isBusy());
        QVERIFY(!shown.detail()->changed());
        const int asked = m_service.count("GET", kPayrollPath);
        QVERIFY(shown.navigator->maybePop());
        // Awaited to the end before counting, because a reload started on closing could otherwise
        // come after the check.
        velktest::await(std::move(*shown.opened));
        QCOMPARE(shown.navigator->top(), shown.screen());
        QCOMPARE(m_service.count("GET", kPayrollPath), asked);
    }

private:
    static QString currentPayrollMonthText()
    {
        // 18000 seconds are the five hours of UTC+5, and the first seven characters of the ISO
        // text are year and month: 2025-01-31T19:00 UTC becomes 2025-02-01T00:00 and gives
        // "2025-02". It reads the real time, so it fits only tests that do not call useClock().
        return QDateTime::currentDateTimeUtc().addSecs(18000).toString(Qt::ISODate).left(7);
    }
};

VELK_TEST(PayrollScreenTest)

#include "payroll_screen_test.moc"
