#include "await.h"
#include "device_zone.h"
#include "pdf_words.h"
#include "report_page_service.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"

#include "core/roster_user.h"
#include "core/service/shift_requests.h"
#include "i18n/current_language.h"
#include "i18n/reports_l.h"
#include "kit/navigator.h"
#include "kit/paper/print_destination_chooser.h"
#include "kit/till/chip.h"
#include "kit/till/keypad.h"
#include "kit/till/number_pad_panel.h"
#include "kit/till/option_chooser.h"
#include "kit/till/primary_button.h"
#include "office/reports/report_figures.h"
#include "office/reports/report_kit.h"
#include "office/reports/report_period.h"
#include "office/reports/shift_action_plan.h"
#include "office/reports/shifts_tab.h"
#include "office/ui/reports/report_rows_panel.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace shift_report_tabs_test {

const QString kCashLocation = u"loc-center"_s;
const QString kDocPath = u"/api/pos/loc-center/reports"_s;
const QString kAcceptance = u"/api/pos/loc-center/shift-acceptance"_s;

// Positions in the page's tab bar, counted from zero: 11, 12 and 13. They are also passed to the
// page's constructor, to setCurrentIndex and to printing, so a tab added before them shifts all
// three.
enum CashTab { Shifts = 11, CashCollection, CashBook };

// The second permission is what makes a closed shift's row react to a tap; the first alone does
// not.
const QStringList kAccepter{u"reports.view"_s, u"shift.accept"_s};

// The role stays "owner" and only the permissions vary, which lets a row show that the role by
// itself does not grant accepting. The name is the one expected later as the shift's accepter.
RosterUser shiftOwner(QStringList permissions)
{
    return {.id = u"u-owner"_s,
            .name = u"Азиза Каримова"_s,
            .role = u"owner"_s,
            .permissions = std::move(permissions)};
}

// A colour outside the three known ones still gives a word, so an unexpected colour fails the
// compare instead of passing unseen.
QString cashColourName(QRgb colour)
{
    if (colour == kReportRed)
        return u"red"_s;
    if (colour == ShiftsTab::kAmber)
        return u"amber"_s;
    if (colour == kReportGrey)
        return u"grey"_s;
    return u"colour"_s;
}

// One item as the page lays it out: "label | value | sub", the value's sub
// after "/", the colours, a strong line, a row that reacts to a tap.
QString cashItemLine(const ReportItem &item)
{
    switch (item.kind) {
    case ReportItem::Kind::Stats: {
        QStringList tiles;
        for (const auto &[label, value] : item.stats)
            tiles.append(label + u": "_s + value);
        return tiles.join(u"; "_s);
    }
    case ReportItem::Kind::Section:
        // std::get throws if the first block is of another type: a section must begin with a
        // heading and a row with a line.
        return u"# "_s + std::get<ReportHeading>(item.blocks.front()).text;
    case ReportItem::Kind::Row: {
        const ReportLine &line = std::get<ReportLine>(item.blocks.front());
        // An absent sub leaves out its bar too, so a closed drawer reads "7 | смена закрыта" with
        // nothing after it.
        QString text = line.label + u" | "_s + line.value + (line.sub ? u" | "_s + *line.sub : QString());
        if (line.valueSub)
            text += u" / "_s + *line.valueSub;
        // The marks are added in a fixed order: value colour, sub colour, strong, tap. Expected
        // strings must keep to it, as in "[red] >".
        if (line.colour)
            text += u" ["_s + cashColourName(*line.colour) + u']';
        if (item.subColour)
            text += u" [sub "_s + cashColourName(*item.subColour) + u']';
        if (line.strong)
            text += u" [strong]"_s;
        if (item.onTap)
            text += u" >"_s;
        return text;
    }
    // Other kinds of item are not spelled out, but still take up a line, so an unexpected one
    // shows in the compare.
    default:
        return u"?"_s;
    }
}

QStringList cashItemLines(const ReportTab &tab)
{
    // The notice replaces the whole list, whatever items the tab holds.
    if (tab.needsNewerServer)
        return {u"update the server"_s};
    QStringList lines;
    for (const ReportItem &item : madeReportItems(tab.items))
        lines.append(cashItemLine(item));
    return lines;
}

// Hosts the reports page in a real window, so that rows have geometry to click and overlays have
// somewhere to open. The window owns the navigator as its child. The page is held by QPointer,
// which turns null when the page is deleted, and one test relies on that.
struct ShiftsPage
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<ReportsScreen> screen;

    ShiftsPage(int tab, QStringList permissions)
    {
        window.resize(1280, 800);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A blank page goes in first, so the reports page lies above another one in the navigator
        // and not at the bottom.
        navigator->push(new QWidget);
        screen = new ReportsScreen(ServiceClient(kCashLocation), shiftOwner(std::move(permissions)), tab);
        navigator->push(screen);
        window.show();
    }
    QStringList lines() const { return cashItemLines(screen->shownTab()); }
    // Entries may have been deleted since they were placed. qobject_cast turns a null into null,
    // so they are passed over, and the first rows panel found is returned, or null if there is
    // none.
    ReportRowsPanel *panel() const
    {
        for (const QPointer<QWidget> &placed : screen->tabView()->placed()) {
            if (auto *panel = qobject_cast<ReportRowsPanel *>(placed.data()))
                return panel;
        }
        return nullptr;
    }
    QString toast() const { return velktest::shownToastText(screen); }
    // The search covers the whole window, not just the page, so the chooser is found wherever in
    // the window it is placed. Null until it opens.
    OptionChooser *chooser() const { return window.findChild<OptionChooser *>(); }
    NumberPadPanel *keypad() const { return window.findChild<NumberPadPanel *>(); }
    // Gives an empty list while no chooser is open, so tests can poll it until the options appear.
    QStringList options() const
    {
        QStringList labels;
        if (OptionChooser *shown = chooser()) {
            for (Chip *chip : shown->chips())
                labels.append(chip->text());
        }
        return labels;
    }
    // Needs an open chooser, and the option is an index into options(). Wait for options() to be
    // filled before calling this.
    void choose(int option) const { chooser()->chips().at(option)->click(); }
    // Types whole currency units, not minor ones: 1500 presses 1, 5, 0, 0 and then confirms. The
    // keypad must already be open, and the number must not be negative, since each character is
    // looked up as a digit key.
    void typeNumber(qint64 units) const
    {
        for (QChar digit : QString::number(units))
            keypad()->keypad()->key(QString(digit))->click();
        keypad()->confirm()->click();
    }
    // A real click at the middle of the row's rectangle, so hit-testing is exercised too. Rows
    // count from zero within the panel, which must exist, so wait for the lines first.
    void tapRow(int row) const
    {
        ReportRowsPanel *rows = panel();
        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(row).center());
    }
};

} // namespace shift_report_tabs_test

using namespace shift_report_tabs_test;

// The shifts, cash collection and cash book tabs of the reports page, the
// shift's actions sent to the stand-in, and the stand-in's own cash parts.
class ShiftReportTabsTest : public QObject
{
    Q_OBJECT

    ReportPageService m_report;
    // Refers into m_report and so must stay declared after it, as members are initialised in order
    // of declaration.
    standin::StandIn &m_service = m_report.service;

    // Shared by the three layout tests. The document is scripted before the page exists, and the
    // lines are read only once the page shows its tabs.
    void lay(int tab, const QByteArray &document, const QStringList &permissions, const QStringList &expected)
    {
        m_service.script("GET", kDocPath, {.body = document});
        ShiftsPage page(tab, permissions);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        QCOMPARE(page.lines(), expected);
        ReportPageService::checkEmptyText(page.screen, expected);
    }

    // The three layout tests share these columns. Call it before the first newRow, as the row's
    // values are matched to columns by position.
    static void addColumns()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("permissions");
        QTest::addColumn<QStringList>("lines");
    }

    // Yesterday's shifts of the stand-in's own document on the shifts tab.
    std::unique_ptr<ShiftsPage> yesterdaysShifts()
    {
        // Added before the page is built, so that the first load already knows the shift.
        m_service.addPastShift();
        auto page = std::make_unique<ShiftsPage>(Shifts, kAccepter);
        // The QTRY macros return without a value when they fail, which a function with a result
        // cannot do. The plain wait is used here, and each caller then checks that exactly one row
        // came.
        QTest::qWaitFor([&page] { return page->screen->showing() == u"tabs"_s; });
        // Awaited, so the lines a caller reads belong to yesterday and not to the period the page
        // opened with.
        velktest::await(page->screen->choose(ReportPeriod::Yesterday));
        return page;
    }

    Json *storedShift(const char *id)
    {
        for (Json &shift : m_service.state()["shifts"]) {
            if (shift.value("id", std::string()) == id)
                return &shift;
        }
        return nullptr;
    }

private Q_SLOTS:
    // One listener serves the whole class, while each test or data row gets its own start and stop
    // around it.
    void initTestCase() { m_report.listen(); }
    void init() { m_report.start(kCashLocation); }
    void cleanup() { m_report.stop(); }

    void shifts_data()
    {
        addColumns();
        QTest::newRow("no shifts") << QByteArray(R"({"sales":{}})") << kAccepter << QStringList();
        // The first drawer holds 150000 against 152000 expected: 2000 minor units short, shown as
        // 20 UZS in red. The third has no expected sum, so its check count takes the place of the
        // difference, and its null accepter leaves an empty name. The fourth has a fractional
        // surplus of 250.2, which rounds to 3 UZS, and its 1250.6 rounds to 13 UZS. All four can
        // be tapped, since each still lacks acceptance or a closed day.
        QTest::newRow("short red, balanced plain, not counted: its checks; accepted and its day closed")
            << QByteArray(R"({"sales":{},"closedDays":["2026-03-05"],"shifts":[
                 {"id":7,"openedAt":"2026-03-05T04:00:00Z","closedAt":"2026-03-05T18:10:00Z","expectedCash":152000,
                  "closingCash":150000,"orders":48,"openedBy":"Тимур"},
                 {"id":"s-8","openedAt":"2026-03-06T04:00:00Z","closedAt":"2026-03-06T18:00:00Z","expectedCash":70000,
                  "closingCash":70000,"orders":5,"acceptedAt":"2026-03-07T05:00:00Z","acceptedBy":"Азиза Каримова"},
                 {"id":9,"openedAt":"2026-03-07T04:00:00Z","closedAt":"2026-03-07T18:00:00Z","expectedCash":null,
                  "closingCash":90000,"orders":3,"acceptedAt":"2026-03-08T05:00:00Z","acceptedBy":null},
                 {"id":10,"openedAt":"2026-03-08T04:00:00Z","closedAt":"2026-03-08T18:00:00Z","expectedCash":1000.4,
                  "closingCash":1250.6,"orders":2}]})")
            << kAccepter
            << QStringList{
                   u"05.03.2026 09:00 - 05.03.2026 23:10 | недостача 20 UZS | Тимур · 48 чеков · в кассе "
                   "1 500 UZS · день закрыт [red] >"_s,
                   u"06.03.2026 09:00 - 06.03.2026 23:00 | сошлось | 5 чеков · в кассе 700 UZS · принята: "
                   "Азиза Каримова >"_s,
                   u"07.03.2026 09:00 - 07.03.2026 23:00 | 3 чеков | 3 чеков · в кассе 900 UZS · принята:  >"_s,
                   u"08.03.2026 09:00 - 08.03.2026 23:00 | излишек 3 UZS | 2 чеков · в кассе 13 UZS "
                   "[amber] >"_s};
        // Without a readable opening there is no business day, so the first shift gets neither the
        // closed-day mark nor a tap, though its cash is still compared. An unreadable closing time
        // counts as none, just like null: both later shifts read as open, yet bear the mark
        // because their opening day is closed.
        QTest::newRow("unreadable times: open, no mark, no tap; an open shift no tap")
            << QByteArray(R"({"sales":{},"closedDays":["2026-03-05"],"shifts":[
                 {"id":1,"openedAt":"вчера","closedAt":"2026-03-05T18:00:00Z","expectedCash":100,"closingCash":100,
                  "orders":1},
                 {"id":2,"openedAt":"2026-03-05T04:00:00Z","closedAt":"потом","orders":4},
                 {"id":3,"openedAt":"2026-03-05T04:00:00Z","closedAt":null,"orders":0}]})")
            << kAccepter
            << QStringList{u" - 05.03.2026 23:00 | сошлось | 1 чеков · в кассе 1 UZS"_s,
                           u"05.03.2026 09:00 - открыта | 4 чеков | 4 чеков · день закрыт"_s,
                           u"05.03.2026 09:00 - открыта | 0 чеков | 0 чеков · день закрыт"_s};
        // The shift is closed and not accepted, so only the missing permission keeps the ">" away.
        // Zero expected and zero counted is a balanced drawer, not an uncounted one.
        QTest::newRow("an owner without shift.accept: no row reacts")
            << QByteArray(R"({"sales":{},"shifts":[{"id":7,"openedAt":"2026-03-05T04:00:00Z",
                 "closedAt":"2026-03-05T18:10:00Z","expectedCash":0,"closingCash":0,"orders":1}]})")
            << QStringList{u"reports.view"_s, u"shift.manage"_s}
            << QStringList{u"05.03.2026 09:00 - 05.03.2026 23:10 | сошлось | 1 чеков · в кассе 0 UZS"_s};
    }
    void shifts()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, lines);
        lay(Shifts, document, permissions, lines);
    }

    // Builds the plan straight from JSON, with no page, to pin down which actions a tap may offer
    // and in what order.
    void shiftOptions_data()
    {
        QTest::addColumn<QByteArray>("shift");
        QTest::addColumn<QByteArray>("closedDays");
        QTest::addColumn<QStringList>("options");
        // Left without its closing brace, so that each row can add its own acceptedAt before
        // closing the object.
        const QByteArray shift =
            R"({"id":7,"openedAt":"2026-03-05T04:00:00Z","closedAt":"2026-03-05T18:00:00Z")";
        QTest::newRow("neither done: both, accept first")
            << shift + "}" << QByteArray("null")
            << QStringList{u"Принять смену (пересчёт кассы)"_s, u"Закрыть день 05.03.2026"_s};
        // A closed day counts only if it is the shift's own: 4 March is closed here, but the shift
        // opened on the 5th, so closing is still offered.
        QTest::newRow("accepted: the day only")
            << shift + R"(,"acceptedAt":"2026-03-06T00:00:00Z"})" << QByteArray(R"(["2026-03-04"])")
            << QStringList{u"Закрыть день 05.03.2026"_s};
        // A null acceptedAt means not accepted, the same as a missing one.
        QTest::newRow("its day closed: accepting only")
            << shift + R"(,"acceptedAt":null})" << QByteArray(R"(["2026-03-05"])")
            << QStringList{u"Принять смену (пересчёт кассы)"_s};
        // A bare true counts as accepted although it is no time. The plan exists here but holds no
        // actions, which differs from having no plan.
        QTest::newRow("both done: nothing")
            << shift + R"(,"acceptedAt":true})" << QByteArray(R"(["2026-03-05"])") << QStringList();
        QTest::newRow("still open: no plan") << QByteArray(R"({"id":7,"openedAt":"2026-03-05T04:00:00Z"})")
                                             << QByteArray("null") << QStringList{u"none"_s};
        // The day to close is taken from the opening time, so a number in its place leaves nothing
        // to plan, even for a closed shift.
        QTest::newRow("opening unreadable: no plan")
            << QByteArray(R"({"id":7,"openedAt":5,"closedAt":"2026-03-05T18:00:00Z"})") << QByteArray("null")
            << QStringList{u"none"_s};
    }
    void shiftOptions()
    {
        QFETCH(QByteArray, shift);
        QFETCH(QByteArray, closedDays);
        QFETCH(QStringList, options);
        const std::optional<ShiftActionPlan> plan =
            ShiftActionPlan::of(Json::parse(shift.toStdString()), Json::parse(closedDays.toStdString()));
        QStringList labels;
        // The word "none" keeps a missing plan apart from a plan with no actions, which gives an
        // empty list.
        if (!plan)
            labels.append(u"none"_s);
        else
            for (ShiftActionPlan::Action action : plan->actions)
                labels.append(plan->label(action, i18n::reportsL()));
        QCOMPARE(labels, options);
        // The id is a number in the document but text in the plan.
        if (plan)
            QCOMPARE(plan->shiftId, u"7"_s);
    }

    // 21:30 UTC on 31 March is 1 April on the business clock (UTC+5): the
    // day closed, the day looked up and the day named are that one, on a
    // device in any zone (the local date differs in some).
    void businessDayWhateverTheZone_data()
    {
        // At 21:30 UTC Moscow, three hours ahead, is already at 00:30 on 1 April, while New York,
        // four hours behind in summer time, is at 17:30 on 31 March. The local date thus agrees
        // with the business date in one row and not in the other two.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("localDate");
        QTest::newRow("UTC") << QByteArray("UTC") << u"31.03.2025"_s;
        QTest::newRow("Moscow") << QByteArray("Europe/Moscow") << u"01.04.2025"_s;
        QTest::newRow("New York") << QByteArray("America/New_York") << u"31.03.2025"_s;
    }
    void businessDayWhateverTheZone()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, localDate);
        // Set before the page is built and kept as a named local, so it lasts for the whole test.
        // An unnamed temporary would be gone at the end of its statement.
        const velktest::DeviceZone set(zone);
        const Json shift = Json::parse(R"({"id":"s-1","openedAt":"2025-03-31T21:30:00.000Z",
            "closedAt":"2025-04-01T10:00:00.000Z","expectedCash":0,"closingCash":0,"orders":1})");
        // Proves that the zone really took effect. Otherwise the rows could all run in the
        // machine's own zone and pass without testing anything.
        QCOMPARE(QDateTime::fromString(u"2025-03-31T21:30:00Z"_s, Qt::ISODate)
                     .toLocalTime()
                     .date()
                     .toString(u"dd.MM.yyyy"_s),
                 localDate);
        m_service.script("GET", kDocPath,
                         {.body = QByteArray(R"({"sales":{},"closedDays":[],"shifts":[)") +
                                  QByteArray::fromStdString(shift.dump()) + "]}"});
        ShiftsPage page(Shifts, kAccepter);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        page.tapRow(0);
        QTRY_COMPARE(page.options(),
                     (QStringList{u"Принять смену (пересчёт кассы)"_s, u"Закрыть день 01.04.2025"_s}));
        // Option 1 is closing the day, as accepting comes first when both are open.
        page.choose(1);
        QTRY_COMPARE(page.toast(), u"День закрыт"_s);
        const QList<standin::Request> sent = m_service.logFor("POST", kAcceptance);
        QCOMPARE(sent.size(), 1);
        // Compared as parsed JSON, so key order and spacing in the body do not matter, but an
        // extra or missing field does.
        QVERIFY(Json::parse(sent[0].body.toStdString()) ==
                Json::parse(R"({"userId":"u-owner","action":"close_day","businessDate":"2025-04-01"})"));
        QVERIFY(m_service.state()["closedDays"].back().value("businessDate", std::string()) == "2025-04-01");
    }

    // 1 500 typed on the keypad is a recount of 150 000 minor units; the
    // reloaded row then bears who accepted it.
    void acceptWithRecount()
    {
        std::unique_ptr<ShiftsPage> page = yesterdaysShifts();
        QTRY_COMPARE(page->lines().size(), 1);
        QVERIFY2(page->lines()[0].endsWith(u"[red] >"_s) || page->lines()[0].endsWith(u" >"_s),
                 qPrintable(page->lines()[0]));
        // Counted once the row is there, so the loads of opening the page and choosing the period
        // are left out, and the later "+ 1" stands for the reload after accepting alone.
        const qsizetype loads = m_service.logFor("GET", kDocPath).size();
        page->tapRow(0);
        QTRY_COMPARE(page->options().size(), 2);
        page->choose(0);
        QTRY_VERIFY(page->keypad());
        page->typeNumber(1500);
        QTRY_COMPARE(page->toast(), u"Смена принята"_s);
        // The toast may come before the reload is done, so the line is polled. value(0) gives an
        // empty string while the list is empty, where an index would be out of range.
        QTRY_VERIFY2(page->lines().value(0).contains(u" · принята: Азиза Каримова"_s),
                     qPrintable(page->lines().join(u'\n')));
        QCOMPARE(m_service.logFor("GET", kDocPath).size(), loads + 1);
        const Json *shift = storedShift("shift-past-1");
        QVERIFY(shift);
        // The typed 1500 times a hundred, stored as a number and not as text.
        QVERIFY(shift->value("recountedCash", Json()) == Json(150000));
        QVERIFY(shift->value("acceptedBy", Json()) == Json("Азиза Каримова"));
        QVERIFY(shift->value("acceptedAt", Json()).is_string());
        QVERIFY(Json::parse(m_service.logFor("POST", kAcceptance).back().body.toStdString()) ==
                Json::parse(R"({"userId":"u-owner","action":"accept","shiftId":"shift-past-1",
                                "recountedCash":150000})"));

        // Accepted now: only closing its day is left.
        page->tapRow(0);
        QTRY_COMPARE(page->options().size(), 1);
        QVERIFY(page->options()[0].startsWith(u"Закрыть день "_s));
    }

    // A refusal shows the service's text; nothing is reloaded and the
    // stored shift stays as it was. So does a service that cannot be
    // reached.
    void failureChangesNothing_data()
    {
        // Zero stands for a connection dropped without an answer; any other value is the HTTP
        // status sent back.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << 409 << u"Смена уже принята"_s;
        QTest::newRow("no connection") << 0 << u"Нет связи с сервером"_s;
    }
    void failureChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QString, toast);
        std::unique_ptr<ShiftsPage> page = yesterdaysShifts();
        QTRY_COMPARE(page->lines().size(), 1);
        const QStringList before = page->lines();
        const qsizetype loads = m_service.logFor("GET", kDocPath).size();
        // Scripted after the page has loaded and before the keypad is confirmed, as only the
        // acceptance request is to fail.
        if (status)
            m_service.script("POST", kAcceptance,
                             {.status = status, .body = R"({"message":"Смена уже принята"})"});
        else
            m_service.script("POST", kAcceptance, {.drop = true});
        page->tapRow(0);
        QTRY_COMPARE(page->options().size(), 2);
        page->choose(0);
        QTRY_VERIFY(page->keypad());
        page->typeNumber(687000);
        // The toast marks the moment the failure was handled. Only after it do the unchanged load
        // count, lines and stored shift prove anything.
        QTRY_COMPARE(page->toast(), toast);
        QCOMPARE(m_service.logFor("GET", kDocPath).size(), loads);
        QCOMPARE(page->lines(), before);
        QVERIFY(!storedShift("shift-past-1")->contains("recountedCash"));
    }

    // The page closed while the keypad waits: nothing is sent.
    void closedWhileTheKeypadIsOpen()
    {
        std::unique_ptr<ShiftsPage> page = yesterdaysShifts();
        QTRY_COMPARE(page->lines().size(), 1);
        page->tapRow(0);
        QTRY_COMPARE(page->options().size(), 2);
        page->choose(0);
        QTRY_VERIFY(page->keypad());
        // The keypad may be deleted with the page or outlive it. QPointer lets the test handle
        // both: if the keypad is still there, it is confirmed with the page gone.
        QPointer<NumberPadPanel> keypad = page->keypad();
        // A digit is entered so that confirming has an amount to send, and an empty keypad cannot
        // be the reason why nothing goes out.
        keypad->keypad()->key(u"5"_s)->click();
        delete page->screen.data();
        QTRY_VERIFY(!page->screen);
        if (keypad)
            keypad->confirm()->click();
        // Lets queued events run, so a request posted by the confirmation has a chance to be sent
        // before the log is found empty.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QVERIFY(m_service.logFor("POST", kAcceptance).isEmpty());
    }

    void cashCollection_data()
    {
        addColumns();
        QTest::newRow("none") << QByteArray(R"({"sales":{},"cashCollection":null})") << kAccepter
                              << QStringList();
        // 84250000 minor units read as 842 500 UZS. A drawer of 0 still belongs to an open shift
        // and is shown as a sum, while null means the shift is closed. A missing cashier drops the
        // " · name" part, and a numeric location name is shown as text.
        QTest::newRow("open with and without a cashier; closed")
            << QByteArray(R"({"sales":{},"cashCollection":[
                 {"locationName":"Центр","cashInDrawer":84250000,"shiftId":"s-7","openedAt":"2026-03-05T04:00:00Z",
                  "cashierName":"Тимур"},
                 {"locationName":"Парк","cashInDrawer":0,"shiftId":8,"openedAt":"2026-03-05T05:30:00Z"},
                 {"locationName":7,"cashInDrawer":null}]})")
            << kAccepter
            << QStringList{
                   u"Центр | 842 500 UZS | Смена с 05.03.2026 09:00 · Тимур: столько должно быть в кассе сейчас"_s,
                   u"Парк | 0 UZS | Смена с 05.03.2026 10:30: столько должно быть в кассе сейчас"_s,
                   u"7 | смена закрыта"_s};
    }
    void cashCollection()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, lines);
        lay(CashCollection, document, permissions, lines);
    }

    void cashBook_data()
    {
        addColumns();
        // A null cash book asks for a newer server, whereas one with an empty shift list, as in
        // the next row, is simply empty.
        QTest::newRow("an older server: the notice") << QByteArray(R"({"sales":{},"cashBook":null})")
                                                     << kAccepter << QStringList{u"update the server"_s};
        // The totals hold an income of 5 on purpose: with no shifts, even non-zero totals are not
        // shown.
        QTest::newRow("no shifts: no totals")
            << QByteArray(
                   R"({"sales":{},"cashBook":{"totals":{"income":5,"outcome":0,"net":5},"shifts":[]}})")
            << kAccepter << QStringList();
        // A line whose two times fall in the same minute shows one, 20:50; a longer span shows
        // both, 21:00–22:00. A line past midnight gains its date, 06.03 01:15. An unknown type
        // appears under its raw name, and a line with no income reads −0. An empty note adds
        // nothing. The cashier's −1500 is 15 UZS short in red, the manager's 0 is grey. In the
        // open shift the closing line has no time, the counted 0 still gets a line, and the null
        // recount gets none.
        QTest::newRow("a shift past midnight with both counts; an open one")
            << QByteArray(
                   R"({"sales":{},"cashBook":{"totals":{"income":5300000,"outcome":50000,"net":5250000},
                 "shifts":[
                 {"openedAt":"2026-03-05T13:00:00Z","closedAt":"2026-03-05T20:40:00Z","openedBy":"Тимур",
                  "opening":100000,"closing":5200000,"counted":5198500,"closedBy":"Тимур","discrepancy":-1500,
                  "recounted":5200000,"recountDiscrepancy":0,"lines":[
                  {"at":"2026-03-05T15:50:30Z","from":"2026-03-05T15:50:00Z","type":"sales","income":5000000,
                   "count":3,"balance":5100000},
                  {"at":"2026-03-05T17:00:00Z","from":"2026-03-05T16:00:00Z","type":"deposit","income":150000,
                   "by":"Азиза","note":"","balance":5250000},
                  {"at":"2026-03-05T20:15:00Z","type":"withdrawal","outcome":50000,"by":"Азиза","orderNumber":57,
                   "note":"Инкассация","balance":5200000},
                  {"at":"2026-03-05T20:20:00Z","type":"tips","balance":5200000}]},
                 {"openedAt":"2026-03-06T04:00:00Z","closedAt":null,"opening":5200000,"closing":5350000,
                  "counted":0,"discrepancy":1000,"recounted":null,"lines":[
                  {"at":"2026-03-06T05:00:00Z","from":null,"type":"refund","income":null,"outcome":null,
                   "balance":5200000}]}]}})")
            << kAccepter
            << QStringList{
                   u"# Итого за период"_s,
                   u"Приход: 53 000 UZS; Расход: −500 UZS; Итог: 52 500 UZS"_s,
                   u"# Смена 05.03.2026 18:00 – 06.03.2026 01:40 · Тимур"_s,
                   u"Остаток на начало | 1 000 UZS | 18:00"_s,
                   u"Продажи наличными | +50 000 UZS | 20:50 · оплат: 3 / остаток: 51 000 UZS"_s,
                   u"Внесение | +1 500 UZS | 21:00–22:00 · Азиза / остаток: 52 500 UZS"_s,
                   u"Изъятие (инкассация) | −500 UZS | 06.03 01:15 · Азиза · чек №57 · Инкассация / остаток: "
                   "52 000 UZS"_s,
                   u"tips | −0 UZS | 06.03 01:20 / остаток: 52 000 UZS"_s,
                   u"Остаток на конец (по системе) | 52 000 UZS | 01:40 [strong]"_s,
                   u"Пересчёт кассира · Тимур | 51 985 UZS | недостача 15 UZS [sub red]"_s,
                   u"Пересчёт управляющего | 52 000 UZS | без расхождений [sub grey]"_s,
                   u"# Смена 06.03.2026 09:00 – сейчас"_s,
                   u"Остаток на начало | 52 000 UZS | 09:00"_s,
                   u"Возврат | −0 UZS | 10:00 / остаток: 52 000 UZS"_s,
                   u"Остаток на конец (по системе) | 53 500 UZS [strong]"_s,
                   u"Пересчёт кассира | 0 UZS | излишек 10 UZS [sub amber]"_s};
    }
    void cashBook()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, permissions);
        QFETCH(QStringList, lines);
        lay(CashBook, document, permissions, lines);
    }

    // On paper the cash book reads as on the page: the totals' heading and
    // tiles, then each shift's heading and its lines in order.
    void cashBookPrinted()
    {
        // Each word searched for below comes from a part of this document: the totals, the shift's
        // heading, its opening and closing balance, both lines and both recounts. Dropping a part
        // would make its word go missing.
        m_service.script("GET", kDocPath, {.body = R"({"sales":{},"cashBook":{
            "totals":{"income":150000,"outcome":50000,"net":100000},"shifts":[
            {"openedAt":"2026-03-05T04:00:00Z","closedAt":"2026-03-05T18:00:00Z","openedBy":"Тимур",
             "opening":100000,"closing":200000,"counted":200000,"discrepancy":0,"recounted":190000,
             "recountedBy":"Азиза","recountDiscrepancy":-10000,"lines":[
             {"at":"2026-03-05T05:00:00Z","type":"deposit","income":150000,"balance":250000},
             {"at":"2026-03-05T06:00:00Z","type":"withdrawal","outcome":50000,"balance":200000}]}]}})"});
        ShiftsPage page(CashBook, kAccepter);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        const QByteArray pdf = ReportPageService::printTab(page.screen, CashBook);
        QVERIFY(!pdf.isEmpty());
        velktest::PdfReadBack back;
        // Reading the PDF back needs external tools, so without them only the non-empty output has
        // been checked.
        if (!back.read(pdf))
            QSKIP("no poppler tools to read the PDF back");
        // Starts above any position on the page, so the first word passes. Later words need only
        // be level with or below the one before, as two of them may share a line.
        qreal lastY = -1;
        for (const QString &word : {u"Итого"_s, u"Приход"_s, u"Смена"_s, u"начало"_s, u"Внесение"_s,
                                    u"Изъятие"_s, u"конец"_s, u"кассира"_s, u"управляющего"_s}) {
            const std::optional<velktest::PdfWord> found = back.find(word);
            QVERIFY2(found, qPrintable(word));
            QVERIFY2(found->box.top() >= lastY, qPrintable(word));
            lastY = found->box.top();
        }
        // The tiles stand side by side, so income and outcome must share the same top edge. A
        // stacked layout would fail here.
        QVERIFY(back.find(u"Расход"_s) &&
                back.find(u"Расход"_s)->box.top() == back.find(u"Приход"_s)->box.top());
    }

    // The stand-in's own document: the shift three days back that ran past
    // midnight and came up short, yesterday's, and the one open now.
    void theStandInsOwnCashParts()
    {
        m_service.addPastShift();
        // Opened with 100000 minor units, the 1 000 UZS seen below in the drawer and in the last
        // closing balance. It is awaited before the page is built, so the first load includes it.
        velktest::await(ShiftRequests(kCashLocation).openShift(100000, u"u-cashier"_s));
        ShiftsPage page(CashCollection, kAccepter);
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // The period must reach back three days, or the older shift would be missing from the tabs
        // below.
        velktest::await(page.screen->choose(ReportPeriod::Month));
        QTRY_VERIFY(!page.screen->isLoading());
        QStringList lines = page.lines();
        // One location has an open shift and the other has none, so the tab gives one line for
        // each.
        QCOMPARE(lines.size(), 2);
        // The opening time depends on when the test runs, so only the text on either side of it is
        // compared.
        QVERIFY2(lines[0].startsWith(u"Велк Центр | 1 000 UZS | Смена с "_s) &&
                     lines[0].endsWith(u" · Тимур Юсупов: столько должно быть в кассе сейчас"_s),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].endsWith(u" | смена закрыта"_s), qPrintable(lines[1]));

        // Nothing is awaited after switching: the lines are read at once, so the tab must be laid
        // out from the report already loaded.
        page.screen->tabBar()->setCurrentIndex(Shifts);
        lines = page.lines();
        QCOMPARE(lines.size(), 3);
        // The oldest shift comes first. Its book ends at 250 000 UZS and the cashier counted 248
        // 500, hence 1 500 short and the red mark.
        QVERIFY2(
            lines[0].contains(u" | недостача 1 500 UZS | Тимур Юсупов · 0 чеков · в кассе 248 500 UZS"_s) &&
                lines[0].endsWith(u"[red] >"_s),
            qPrintable(lines.join(u'\n')));
        QVERIFY2(lines[1].contains(u" | сошлось | Тимур Юсупов · 6 чеков · в кассе 687 000 UZS"_s),
                 qPrintable(lines.join(u'\n')));
        QVERIFY2(lines[2].contains(u" - открыта | 0 чеков | Тимур Юсупов · 0 чеков"_s),
                 qPrintable(lines.join(u'\n')));

        page.screen->tabBar()->setCurrentIndex(CashBook);
        lines = page.lines();
        const QString all = lines.join(u'\n');
        QVERIFY2(lines.value(1).startsWith(u"Приход: "_s), qPrintable(all));
        // Finds the older shift by its opening line, and the next four lines are checked relative
        // to it. The running balance is 300 000 + 100 000 = 400 000, then − 150 000 = 250 000. The
        // index must be above zero because headings and totals stand before it.
        const qsizetype older = lines.indexOf(u"Остаток на начало | 300 000 UZS | 18:00"_s);
        QVERIFY2(older > 0, qPrintable(all));
        QCOMPARE(lines.value(older + 1),
                 u"Внесение | +100 000 UZS | 19:05 · Азиза Каримова · Размен / остаток: 400 000 UZS"_s);
        QVERIFY2(
            lines.value(older + 2).startsWith(u"Изъятие (инкассация) | −150 000 UZS | "_s) &&
                lines.value(older + 2).endsWith(u" · Азиза Каримова · Инкассация / остаток: 250 000 UZS"_s),
            qPrintable(all));
        QVERIFY2(lines.value(older + 3).startsWith(u"Остаток на конец (по системе) | 250 000 UZS | "_s),
                 qPrintable(all));
        QCOMPARE(lines.value(older + 4),
                 u"Пересчёт кассира · Тимур Юсупов | 248 500 UZS | недостача 1 500 UZS [sub red]"_s);
        // The older shift had no checks, so a cash sale must come from yesterday's.
        QVERIFY2(!lines.filter(u"Продажи наличными | +"_s).isEmpty(), qPrintable(all));
        // The open shift is last and has no recount, so its closing balance ends the list, with no
        // time before the strong mark.
        QVERIFY2(lines.last().startsWith(u"Остаток на конец (по системе) | 1 000 UZS [strong]"_s),
                 qPrintable(all));
    }
};

VELK_TEST(ShiftReportTabsTest)

#include "shift_report_tabs_test.moc"
