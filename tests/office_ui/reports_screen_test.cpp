#include "await.h"
#include "pdf_words.h"
#include "started_location.h"
#include "test_main.h"

#include "core/numbers/format.h"
#include "core/roster_user.h"
#include "core/service/wire_time.h"
#include "i18n/current_language.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_load_error.h"
#include "kit/paper/print_destination_chooser.h"
#include "kit/save_file_chooser.h"
#include "kit/velk_toast.h"
#include "office/reports/report_kit.h"
#include "office/ui/reports/report_tab_view.h"
#include "office/ui/reports_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velk::platform;
using namespace Qt::StringLiterals;

namespace {

// The two paths below spell out this id again, so the three have to change together, or counts and
// scripts would miss the page's requests.
const QString kReportsLocation = u"loc-center"_s;
const QString kReportsPath = u"/api/pos/loc-center/reports"_s;
const QString kExportPath = u"/api/pos/loc-center/reports/export"_s;

RosterUser reader(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Built in the body: a braced default argument beside the other pages'
// tests in one compilation unit takes the wrong list under GCC 12.
RosterUser reader()
{
    return reader(QStringList{u"reports.view"_s});
}

// Each printed block as one line of text.
QStringList linesOf(const QList<ReportBlock> &blocks)
{
    // A block of a kind not listed below adds no line, so the comparisons in the tests see nothing
    // of it.
    QStringList lines;
    for (const ReportBlock &block : blocks) {
        if (const auto *line = std::get_if<ReportLine>(&block)) {
            // The third part appears only when the line has a sub text: "Тимур | 5 000 UZS | 3
            // чеков" against "Карта | 500 UZS".
            lines.append(line->label + u" | "_s + line->value +
                         (line->sub ? u" | "_s + *line->sub : QString()));
        } else if (const auto *heading = std::get_if<ReportHeading>(&block)) {
            lines.append(u"# "_s + heading->text);
        } else if (const auto *stats = std::get_if<ReportStats>(&block)) {
            QStringList tiles;
            for (const auto &[label, value] : stats->items)
                tiles.append(label + u": "_s + value);
            // All tiles share one line; arrows() cuts it at "; " to get at the second tile, so the
            // separator must not turn up inside a label or value.
            lines.append(tiles.join(u"; "_s));
        } else if (const auto *note = std::get_if<ReportNote>(&block)) {
            lines.append(u"note: "_s + note->text);
        }
    }
    return lines;
}

// Answers at once without suspending, so the code after the dialog runs on in the same call. An
// empty answer stands for a dismissed dialog.
class AnsweredPrints final : public PrintDestinationChooser
{
public:
    std::optional<PrintDestination> answer;
    QString documentName;
    QCoro::Task<std::optional<PrintDestination>> choose(QWidget *, QString name) override
    {
        // Kept even when the answer is empty, so a test can check the title offered in a dialog
        // that was then dismissed.
        documentName = name;
        co_return answer;
    }
};

// The counterpart for saving a file: an empty answer is a dismissed dialog, and the suggested name
// is recorded either way.
class AnsweredSaves final : public SaveFileChooser
{
public:
    std::optional<QString> answer;
    QString suggested;
    QCoro::Task<std::optional<QString>> choose(QWidget *, QString suggestedName) override
    {
        suggested = suggestedName;
        co_return std::optional<QString>(answer);
    }
};

// Declared as a local in each test, so window, navigator and page go away when the test function
// returns, also after a failed check.
struct ShownReports
{
    QWidget window;
    Navigator *navigator = nullptr;
    // A QPointer turns null should the page be deleted, where a plain pointer would dangle.
    QPointer<ReportsScreen> screen;

    explicit ShownReports(RosterUser user = reader(), QSize size = {1280, 800})
    {
        window.resize(size);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // An empty page goes in first, so the reports page lies on top of another one instead of
        // being the first in the navigator.
        navigator->push(new QWidget);
        screen = new ReportsScreen(ServiceClient(kReportsLocation), std::move(user));
        navigator->push(screen);
        window.show();
        // Stands last because a failed QVERIFY returns from the constructor at this point; by then
        // the members are set and the test body can still use them.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the tab through the blocks made for printing, not through its widgets, so these checks
    // cover the printed form as well.
    QStringList lines() const { return linesOf(printBlocks(screen->shownTab())); }
    QStringList toasts() const
    {
        // Collected from the toast widgets that exist at this moment, so a message counts only
        // while its toast is still there, and several can be present at once.
        QStringList texts;
        for (const VelkToast *toast : navigator->findChildren<VelkToast *>())
            texts << toast->message();
        return texts;
    }
    // The enum value serves as the index, so the chips must stand in the order of ReportPeriod.
    void tapChip(ReportPeriod period) { screen->chips()->chips()[int(period)]->click(); }
};

// The test clock for as long as it lives, whatever way the test ends.
struct InstalledClock
{
    // As a member it exists before the constructor body installs it and outlives the destructor
    // body that takes it back. Tests declare this struct ahead of the page, so the page is
    // destroyed while the test clock is still in place.
    TestClock clock;
    InstalledClock() { Clock::setInstance(&clock); }
    ~InstalledClock() { Clock::setInstance(nullptr); }
};

// A document of the sales tab from pieces of JSON.
QByteArray salesDocument(const QString &sales, const QString &extended = {})
{
    // Both arguments are the inside of an object without its braces: "revenue":1 becomes
    // {"sales":{"revenue":1}}. With no extended part the key is left out altogether, which is how
    // the tests imitate an older server.
    QString body = u"{\"sales\":{"_s + sales + u"}"_s;
    if (!extended.isEmpty())
        body += u",\"extended\":{"_s + extended + u"}"_s;
    return (body + u"}"_s).toUtf8();
}

} // namespace

// The reports page against the stand-in over loopback: the period, the one
// request and its states, printing and the spreadsheet, and the sales tab.
class ReportsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Held by pointer so that cleanup() can end it after each test and init() can build a new one
    // on a freshly reset service.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase()
    {
        // The service starts listening once for the whole class; between tests only its state is
        // reset.
        QVERIFY(m_service.listen());
        // The expected texts are Russian, so the language has to be set before the first page is
        // built.
        i18n::CurrentLanguage::instance().setCode(u"ru"_s);
    }
    void init()
    {
        // The order matters: the service is emptied first, the location starts against it, and the
        // sync then fills the store. The menu is checked here because printing() takes the
        // location's name from it.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kReportsLocation);
        velktest::await(sync::OfflineStore::instance().sync());
        QVERIFY(sync::OfflineStore::instance().menu());
    }
    void cleanup()
    {
        // The choosers are locals of the tests and already gone by now. Taking the instances back
        // here also covers a test that stopped early at a failed check, which would otherwise
        // leave a dangling pointer for the next one.
        m_location.reset();
        PrintDestinationChooser::setInstance(nullptr);
        SaveFileChooser::setInstance(nullptr);
    }

    // Without the permission (no owner bypass): the text, no retry, no
    // footer commands, and nothing asked of the service.
    void withoutTheRight()
    {
        ShownReports shown(reader({u"stock.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->errorPanel()->message(), u"У вашей роли нет доступа к отчётам"_s);
        QVERIFY(!shown.screen->errorPanel()->retryButton());
        QVERIFY(!shown.screen->printButton()->isVisibleTo(shown.screen));
        QVERIFY(!shown.screen->excelButton()->isVisibleTo(shown.screen));
        // Counted after the wait above, when the page has already settled on its error.
        QCOMPARE(m_service.count("GET", kReportsPath), 0);
    }

    // Opening asks for today, local midnight to the next, with the user; the
    // sales tab comes first, the tab bar holds the fifteen titles in order.
    void opensOnToday()
    {
        ShownReports shown;
        QTRY_COMPARE(shown.screen->showing(), u"tabs"_s);
        // value(0) gives a default request when none was logged, so the comparisons below fail
        // instead of reading past the end of the list.
        const standin::Request asked = m_service.logFor("GET", kReportsPath).value(0);
        QCOMPARE(asked.query.queryItemValue(u"userId"_s), u"u-owner"_s);
        const QDate today = QDate::currentDate();
        // FullyDecoded undoes the percent-encoding that queryItemValue may otherwise leave in the
        // value.
        QCOMPARE(asked.query.queryItemValue(u"from"_s, QUrl::FullyDecoded), wire::utcIso(today.startOfDay()));
        // The end is the start of the next calendar day, not the start plus 24 hours, so it also
        // holds on a day when the clocks change.
        QCOMPARE(asked.query.queryItemValue(u"to"_s, QUrl::FullyDecoded),
                 wire::utcIso(today.addDays(1).startOfDay()));
        QStringList titles;
        // As the bar shows them: "&&" draws one "&" (a single one would mark
        // a shortcut letter and vanish).
        for (int i = 0; i < shown.screen->tabBar()->count(); ++i) {
            const QString text = shown.screen->tabBar()->tabText(i);
            // Doubled signs are taken out first, so whatever is left is a single one: "P&&L"
            // becomes "PL" and passes, "P&L" fails.
            QVERIFY2(!QString(text).remove(u"&&"_s).contains(u'&'), qPrintable(text));
            titles.append(QString(text).replace(u"&&"_s, u"&"_s));
        }
        QCOMPARE(titles,
                 (QStringList{u"Продажи"_s, u"Динамика"_s, u"Категории"_s, u"Товары"_s, u"ABC-анализ"_s,
                              u"Скидки"_s, u"Отмены и возвраты"_s, u"Склад"_s, u"Кухня"_s, u"Доставка"_s,
                              u"P&L"_s, u"Смены"_s, u"Инкассация"_s, u"Кассовая книга"_s, u"Табель"_s}));
        QCOMPARE(shown.screen->tabBar()->currentIndex(), 0);
        QVERIFY(shown.screen->printButton()->isVisibleTo(shown.screen));
        QVERIFY(shown.screen->printButton()->isActive());
        // A tab still to be laid out shows that there is nothing.
        shown.screen->tabBar()->setCurrentIndex(3);
        QVERIFY(shown.screen->tabView()->emptyText()->isVisibleTo(shown.screen));
        QCOMPARE(shown.screen->tabView()->emptyText()->text(), u"За этот период данных нет"_s);
    }

    // Refusals show their text, everything else the offline text; both
    // offer a retry, which loads again.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        // Only this row carries a message of the service, and that message is what the page has to
        // show.
        QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Доступ закрыт"})") << u"Доступ закрыт"_s;
        QTest::newRow("server error")
            << 503 << QByteArray("{}") << u"Нет связи с сервером: отчёты строятся онлайн"_s;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>")
                                  << u"Нет связи с сервером: отчёты строятся онлайн"_s;
        // Two closing braces are missing. The revenue could already be read from this piece, but
        // the page must reject the whole document.
        QTest::newRow("an object cut short") << 200 << QByteArray(R"({"sales":{"revenue":5)")
                                             << u"Нет связи с сервером: отчёты строятся онлайн"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        m_service.script("GET", kReportsPath, {.status = status, .body = body, .times = 1});
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"error"_s);
        QCOMPARE(page.screen->errorPanel()->message(), shown);
        QVERIFY(!page.screen->printButton()->isVisibleTo(page.screen));
        // The cast gives null both for a missing button and for a widget that cannot be clicked;
        // the check below stops the test before the click.
        auto *retry = qobject_cast<QAbstractButton *>(page.screen->errorPanel()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        QVERIFY(page.screen->printButton()->isVisibleTo(page.screen));
    }

    // No answer within the request's 6 s is the offline text too.
    void noAnswer()
    {
        InstalledClock installed;
        TestClock &clock = installed.clock;
        m_service.script("GET", kReportsPath, {.hang = true, .times = 1});
        ShownReports page;
        QTRY_COMPARE(m_service.count("GET", kReportsPath), 1);
        // Waits until the page's time limit is really running. Advancing earlier would move the
        // clock before the timer is set, and the 6000 ms would then count from the later time.
        QTRY_VERIFY(clock.hasTimerDueAt(clock.monotonicMs() + 6000));
        clock.advance(6000);
        QTRY_COMPARE(page.screen->showing(), u"error"_s);
        QCOMPARE(page.screen->errorPanel()->message(), u"Нет связи с сервером: отчёты строятся онлайн"_s);
        QVERIFY(page.screen->errorPanel()->retryButton());
    }

    // A reload keeps the document on screen, dimmed; a failed one covers it
    // until the next success.
    void reloadKeepsTheDocument()
    {
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // Scripted after the first load, so it meets the reload. Holding the answer keeps the page
        // in its loading state long enough to be examined.
        m_service.script("GET", kReportsPath, {.status = 500, .body = "{}", .times = 1, .held = true});
        page.screen->refreshButton()->click();
        QTRY_COMPARE(m_service.count("GET", kReportsPath), 2);
        QVERIFY(page.screen->isLoading());
        QCOMPARE(page.screen->showing(), u"tabs"_s);
        // Either form is accepted while loading: the button disabled, or not visible at all.
        QVERIFY(!page.screen->refreshButton()->isEnabled() || !page.screen->refreshButton()->isVisible());
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_COMPARE(page.screen->showing(), u"error"_s);
        // The failure changes what is shown but does not throw the earlier document away.
        QVERIFY(page.screen->document());
        QVERIFY(!page.screen->printButton()->isVisibleTo(page.screen));
    }

    // "Сегодня" answered after "Вчера": the page ends on yesterday, whose
    // figures stay.
    void latestChoiceWins()
    {
        // Noon yesterday lies far from both midnights, so the receipt falls within yesterday's
        // period. Its 4 200 000 appears as "42 000 UZS", while today's scripted 99 900 000 would
        // appear as "999 000 UZS", so the two answers cannot be confused.
        m_service.reportReceipts().add(
            {.locationId = kReportsLocation,
             .closedAtMs =
                 QDate::currentDate().addDays(-1).startOfDay().addSecs(12 * 3600).toMSecsSinceEpoch(),
             .total = 4'200'000,
             .staffName = u"Тимур"_s,
             .payments = {{u"cash"_s, 4'200'000}}});
        m_service.script(
            "GET", kReportsPath,
            {.body = salesDocument(u"\"revenue\":99900000,\"orderCount\":9"_s), .times = 1, .held = true});
        ShownReports page;
        // The first request must have used up the one-time script before the chip is tapped;
        // otherwise yesterday's request could be the one held back.
        QTRY_COMPARE(m_service.count("GET", kReportsPath), 1);
        page.tapChip(ReportPeriod::Yesterday);
        // Yesterday's figures arrive while today's answer is still held, so the page does not wait
        // for the earlier request.
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        QTRY_VERIFY(!page.screen->isLoading());
        QCOMPARE(page.screen->shownTab().items[0].stats.value(0).second, u"42 000 UZS"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        // The late answer, when it comes, is dropped: the next load shows
        // only what the page asked for last.
        page.screen->refreshButton()->click();
        // Three requests: the held one for today, yesterday's, and this refresh.
        QTRY_COMPARE(m_service.count("GET", kReportsPath), 3);
        QTRY_VERIFY(!page.screen->isLoading());
        QCOMPARE(page.screen->period().period, ReportPeriod::Yesterday);
        QCOMPARE(page.screen->shownTab().items[0].stats.value(0).second, u"42 000 UZS"_s);
    }

    // The arrows of the headline figures: the change in whole percent, half
    // away from zero.
    void arrows_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("previous");
        QTest::addColumn<QString>("checks");
        QTest::addColumn<uint>("colour"); // 0: no arrow
        // 1005 against 1000 is +0.5 %, which rounds up to 1.
        QTest::newRow("up by half a percent") << 1005 << 1000 << u"Чеков: 1005 (▲ 1%)"_s << 0xFF248A3Du;
        // 995 against 1000 is −0.5 %, which rounds away from zero to −1; rounding halves upwards
        // would give 0 and the text for no change.
        QTest::newRow("down by half a percent") << 995 << 1000 << u"Чеков: 995 (▼ 1%)"_s << 0xFFD70015u;
        // +0.4 % rounds to 0. The tile still gets a mark with a colour of its own, unlike the last
        // row, where there is none.
        QTest::newRow("less than half") << 1004 << 1000 << u"Чеков: 1004 (= как раньше)"_s << 0xFFAEAEB2u;
        // With nothing before there is no percentage to work out, so a word takes its place, in
        // the colour of a rise.
        QTest::newRow("new") << 250 << 0 << u"Чеков: 250 (▲ новое)"_s << 0xFF248A3Du;
        QTest::newRow("nothing either time") << 0 << 0 << u"Чеков: 0"_s << 0u;
    }
    void arrows()
    {
        QFETCH(int, current);
        QFETCH(int, previous);
        QFETCH(QString, checks);
        QFETCH(uint, colour);
        // Only the number of orders varies. The previous revenue is fixed at 150000, which is the
        // "1 500 UZS" expected in the note for every row.
        m_service.script(
            "GET", kReportsPath,
            {.body = salesDocument(u"\"revenue\":1"_s,
                                   u"\"overview\":{\"current\":{\"orders\":%1},"
                                   "\"previous\":{\"orders\":%2,\"revenue\":150000}}"_s.arg(current)
                                       .arg(previous))});
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        QCOMPARE(page.lines().value(0).section(u"; "_s, 1, 1), checks);
        const ReportItem &tiles = page.screen->shownTab().items[0];
        // The overview brings six tiles even though its current part holds nothing but orders.
        QCOMPARE(tiles.stats.size(), 6);
        // Arrows and tiles share their index: 1 is the number of orders in both lists.
        QCOMPARE(tiles.deltas.value(1).has_value(), colour != 0);
        if (colour)
            QCOMPARE(tiles.deltas[1]->colour, QRgb(colour));
        QCOMPARE(page.lines().value(1), u"note: Стрелки: сравнение с предыдущим периодом такой же длины "
                                        "(1 500 UZS выручки, %1 чеков)."_s.arg(previous));
    }

    // The parts of the sales tab by what the document holds.
    void salesParts_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("lines");

        // Without an extended part the tiles come from the sales object. The employee's tips of
        // 20000 show as 200 UZS, and the commission of 0 is not mentioned.
        QTest::newRow("an older server: three tiles, no arrows, no note")
            << salesDocument(u"\"revenue\":12345600,\"orderCount\":12,\"averageCheck\":1028800,"
                             "\"byEmployee\":[{\"name\":\"Тимур\",\"revenue\":500000,\"orders\":3,"
                             "\"tips\":20000,\"commission\":0}]"_s)
            << QStringList{u"Выручка: 123 456 UZS; Чеков: 12; Средний чек: 10 288 UZS"_s,
                           u"# По сотрудникам"_s, u"Тимур | 5 000 UZS | 3 чеков · чаевые 200 UZS"_s};
        // The overview takes precedence over the sales object: the tile shows its 100000 as 1 000
        // UZS, not the revenue of 1 given beside it.
        QTest::newRow("no previous period: six tiles without arrows, no note")
            << salesDocument(u"\"revenue\":1"_s,
                             u"\"overview\":{\"current\":{\"revenue\":100000,\"orders\":4,"
                             "\"averageCheck\":25000,\"guests\":5,\"perGuest\":20000,"
                             "\"discounts\":3000}}"_s)
            << QStringList{u"Выручка: 1 000 UZS; Чеков: 4; Средний чек: 250 UZS; Гостей: 5; "
                           "Выручка на гостя: 200 UZS; Скидки: 30 UZS"_s};
        // Missing figures count as zero, and the three tiles still appear.
        QTest::newRow("nothing sold: the tiles of nothing")
            << salesDocument(QString()) << QStringList{u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s};
        // A method without a known name keeps the service's own word. Its amount of 1 is shown as
        // 0 UZS, yet the line is not dropped.
        QTest::newRow("payment methods by their names")
            << salesDocument(
                   u"\"byPaymentMethod\":[{\"method\":\"cash\",\"amount\":100000},"
                   "{\"method\":\"card_terminal\",\"amount\":50000},{\"method\":\"barter\",\"amount\":1}]"_s)
            << QStringList{u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s, u"# По способам оплаты"_s,
                           u"Наличные | 1 000 UZS"_s, u"Карта | 500 UZS"_s, u"barter | 0 UZS"_s};
        // The online channel has no turnover and is left out; the one that remains takes no
        // commission, so the heading goes as well.
        QTest::newRow("one channel without commission: no channel part")
            << salesDocument(u"\"byChannel\":[{\"channel\":\"pos\",\"gross\":100000,\"net\":100000,"
                             "\"commissionPercent\":0},{\"channel\":\"online\",\"gross\":0,\"net\":0,"
                             "\"commissionPercent\":0}]"_s)
            << QStringList{u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s};
        // No commission is sent, so it is worked out: 10 000 000 − 8 000 000 = 2 000 000, shown as
        // 20 000 UZS. A single channel is enough for this part when it takes a commission.
        QTest::newRow("one channel with commission, the fee from gross − net")
            << salesDocument(
                   u"\"byChannel\":[{\"channel\":\"yandex_eats\",\"gross\":10000000,\"net\":8000000,"
                   "\"orders\":7,\"commissionPercent\":20}]"_s)
            << QStringList{
                   u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s, u"# По каналам продаж"_s,
                   u"Яндекс Еда | 80 000 UZS | 7 чеков · валовые 100 000 UZS, комиссия 20% (20 000 UZS)"_s};
        // The commission sent wins over the difference: gross − net would be 20000, or 200 UZS,
        // but the line shows 190 UZS from the 19000 given.
        QTest::newRow("two channels, a label of the service's, one at 0 left out")
            << salesDocument(
                   u"\"byChannel\":[{\"channel\":\"pos\",\"gross\":300000,\"net\":300000,"
                   "\"commissionPercent\":0},{\"channel\":\"wolt\",\"label\":\"Wolt\",\"gross\":100000,"
                   "\"net\":80000,\"commission\":19000,\"commissionPercent\":20},"
                   "{\"channel\":\"online\",\"gross\":0,\"net\":0,\"commissionPercent\":0}]"_s)
            << QStringList{u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s, u"# По каналам продаж"_s,
                           u"Касса и зал | 3 000 UZS"_s,
                           u"Wolt | 800 UZS | валовые 1 000 UZS, комиссия 20% (190 UZS)"_s};
        // Two extra entries bear the same name and the first one counts: its average of 166667
        // rounds to 1 667 UZS, and the second with its average of 1 is ignored. Лола has no extra
        // entry and keeps just her orders; tips of 0 are left out.
        QTest::newRow("employees joined with their first extra figures by name")
            << salesDocument(
                   u"\"byEmployee\":[{\"name\":\"Тимур\",\"revenue\":500000,\"orders\":3,"
                   "\"tips\":0,\"commission\":10000},{\"name\":\"Лола\",\"revenue\":100000,\"orders\":1,"
                   "\"tips\":0,\"commission\":0}]"_s,
                   u"\"employees\":[{\"name\":\"Тимур\",\"averageCheck\":166667,\"guests\":4,"
                   "\"discounts\":2500},{\"name\":\"Тимур\",\"averageCheck\":1,\"guests\":1,"
                   "\"discounts\":0}]"_s)
            << QStringList{
                   u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s, u"# По сотрудникам"_s,
                   u"Тимур | 5 000 UZS | 3 чеков · средний чек 1 667 UZS · гостей 4 · скидки 25 UZS · "
                   "процент 100 UZS"_s,
                   u"Лола | 1 000 UZS | 1 чеков"_s};
        QTest::newRow("promotions")
            << salesDocument(u"\"promotions\":[{\"name\":\"Завтрак\",\"revenue\":4000000,\"quantity\":2}]"_s)
            << QStringList{u"Выручка: 0 UZS; Чеков: 0; Средний чек: 0 UZS"_s, u"# Акции"_s,
                           u"Завтрак | 40 000 UZS | 2 шт"_s};
    }
    void salesParts()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, lines);
        m_service.script("GET", kReportsPath, {.body = document});
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // The whole list is compared, so an extra heading or line fails the row just as a missing
        // one does.
        QCOMPARE(page.lines(), lines);
        // Tiles full of zeros still count as content, so the text for an empty tab stays hidden in
        // every row.
        QVERIFY(!page.screen->tabView()->emptyText()->isVisibleTo(page.screen));
    }

    // The stand-in's own document of yesterday: the past shift's takings.
    void yesterdayOfThePastShift()
    {
        m_service.addPastShift();
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        page.tapChip(ReportPeriod::Yesterday);
        // Both conditions are needed: the count shows that the second request has arrived, and the
        // end of loading shows that the page has dealt with it.
        QTRY_VERIFY(m_service.count("GET", kReportsPath) == 2 && !page.screen->isLoading());
        qint64 paid = 0;
        for (const Json &order : m_service.state()["orders"]) {
            if (order.value("shiftId", std::string()) == "shift-past-1")
                for (const Json &payment : order.value("payments", Json::array()))
                    paid += payment.value("amount", qint64(0));
        }
        // With a sum of 0 the comparison below would also pass on an empty report.
        QVERIFY(paid > 0);
        QCOMPARE(page.screen->shownTab().items[0].stats.value(0).second, core::formatMoney(paid) + u" UZS"_s);
        // The arrows compare with the day before, which the history fills.
        QVERIFY(page.screen->shownTab().items[0].deltas.value(0).has_value());
        // An older server sends no extended part: three tiles.
        QVERIFY(page.lines().join(u'\n').contains(u"# По способам оплаты"_s));
        // Switched off after the checks above, so the same period is loaded once with the extended
        // part and once without it.
        m_service.setReportsExtended(false);
        page.screen->refreshButton()->click();
        QTRY_VERIFY(m_service.count("GET", kReportsPath) == 3 && !page.screen->isLoading());
        QCOMPARE(page.screen->shownTab().items[0].stats.size(), 3);
    }

    // Printing: the dialog gets the tab's title; both commands are off while
    // it runs and on again after a failure, which a toast reports.
    void printing()
    {
        InstalledClock installed;
        // A fixed moment makes the printed period and time predictable: the heading below expects
        // 13.12.2026 and this same clock reading.
        installed.clock.setNow(QDateTime(QDate(2026, 12, 13), QTime(14, 30)));
        QTemporaryDir dir;
        AnsweredPrints prints;
        PrintDestinationChooser::setInstance(&prints);
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        // A dismissed dialog: nothing printed, nothing said.
        velktest::await(page.screen->print(0));
        QCOMPARE(prints.documentName, u"Отчёты: Продажи"_s);
        QVERIFY(page.toasts().isEmpty());
        QVERIFY(page.screen->printButton()->isActive());
        // Into a folder that is not there: the PDF cannot be written.
        prints.answer =
            PrintDestination{{},
                             dir.filePath(u"missing/report.pdf"_s),
                             QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF())};
        bool finished = false;
        // The coroutine takes the page and the flag as parameters, not as captures: the lambda is
        // a temporary and is gone after this statement, while the coroutine may still be
        // suspended. Parameters live in the coroutine's own frame, and the flag it refers to
        // outlives the wait below.
        [](ReportsScreen *screen, bool &done) -> QCoro::Task<> {
            co_await screen->print(0);
            done = true;
        }(page.screen, finished);
        QCOMPARE(prints.documentName, u"Отчёты: Продажи"_s);
        // The dialog has been answered within the call, so the page is now in the middle of its
        // export and the disabled commands can be checked before the event loop runs again.
        QVERIFY(page.screen->isExporting());
        QVERIFY(!page.screen->printButton()->isActive());
        QVERIFY(!page.screen->excelButton()->isActive());
        QTRY_VERIFY(finished);
        QCOMPARE(page.toasts(), QStringList{u"Не удалось выгрузить файл"_s});
        QVERIFY(page.screen->printButton()->isActive());
        QVERIFY(page.screen->excelButton()->isActive());
        // Printed into a file that can be written: the tab's title, then the
        // location, the period and the moment of printing.
        prints.answer->file = dir.filePath(u"report.pdf"_s);
        velktest::await(page.screen->print(0));
        QFile printed(dir.filePath(u"report.pdf"_s));
        QVERIFY(printed.open(QIODevice::ReadOnly));
        // The PDF is read back with outside tools. Where they are missing the test is skipped at
        // this point, after the dismissed dialog and the failed export have been checked.
        velktest::PdfReadBack back;
        if (!back.read(printed.readAll()))
            QSKIP("no poppler tools to read the PDF back");
        const std::optional<QString> location = sync::OfflineStore::instance().menu()->locationName;
        QVERIFY(location && !location->isEmpty());
        // The place, period and time follow the title; the comparison covers just the start of the
        // first page, since the figures come after it.
        const QString heading = u"Отчёты: Продажи Точка: "_s + *location +
                                u" · Период: Сегодня, 13.12.2026 · "_s +
                                fmtDateTime(installed.clock.now().toLocalTime());
        QVERIFY2(back.text(1).startsWith(heading), qPrintable(back.text(1)));
    }

    // The spreadsheet: the service's bytes of the same period under the
    // period's name; a refusal's text; a dismissed dialog does nothing.
    void spreadsheet()
    {
        QTemporaryDir dir;
        AnsweredSaves saves;
        SaveFileChooser::setInstance(&saves);
        ShownReports page;
        QTRY_COMPARE(page.screen->showing(), u"tabs"_s);
        page.tapChip(ReportPeriod::All);
        QTRY_VERIFY(m_service.count("GET", kReportsPath) == 2 && !page.screen->isLoading());

        velktest::await(page.screen->excel());
        // The name is recorded only when the dialog is asked, so this also shows that the command
        // got that far before it was dismissed.
        QCOMPARE(saves.suggested, u"velk-reports-all.xlsx"_s);
        QVERIFY(page.toasts().isEmpty());
        const standin::Request asked = m_service.logFor("GET", kExportPath).value(0);
        QVERIFY(!asked.query.hasQueryItem(u"from"_s));

        const QString path = dir.filePath(u"out.xlsx"_s);
        saves.answer = path;
        velktest::await(page.screen->excel());
        QCOMPARE(page.toasts(), QStringList{u"Файл сохранён"_s});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // An .xlsx file is a ZIP archive, and those begin with the letters PK.
        QVERIFY(saved.readAll().startsWith("PK"));

        m_service.script("GET", kExportPath, {.status = 403, .body = R"({"message":"Выгрузка запрещена"})"});
        velktest::await(page.screen->excel());
        // Looks for the message among the toasts instead of comparing the list, as the one about
        // the saved file may still be there.
        QVERIFY(page.toasts().contains(u"Выгрузка запрещена"_s));
        QVERIFY(page.screen->excelButton()->isActive());
        // Any other failure has the page's own words.
        QVERIFY(!page.toasts().contains(u"Не удалось выгрузить файл"_s));
        // The refusal is cleared away first, so that the next export meets the 500 and not the 403
        // again.
        m_service.clearScripts();
        m_service.script("GET", kExportPath, {.status = 500, .body = "{}"});
        velktest::await(page.screen->excel());
        QVERIFY2(page.toasts().contains(u"Не удалось выгрузить файл"_s),
                 qPrintable(page.toasts().join(u'|')));
        QVERIFY(page.screen->excelButton()->isActive());
    }
};

VELK_TEST(ReportsScreenTest)

#include "reports_screen_test.moc"
