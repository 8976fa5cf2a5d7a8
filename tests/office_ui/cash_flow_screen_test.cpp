#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "i18n/current_language.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_kpi_tile.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_period_chips.h"
#include "kit/office/office_table_rows.h"
#include "kit/office/office_tile_grid.h"
#include "office/ui/cash_flow_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kCashFlowLocation = u"loc-center"_s;
// The location id is spelled out inside both paths, so they must change together with
// kCashFlowLocation. Requests are matched on the whole path, with the query kept apart from it.
const QString kCashFlowPath = u"/api/pos/loc-center/cash-flow"_s;
const QString kCashFlowMenuPath = u"/api/pos/loc-center/menu"_s;
// Fully opaque, alpha FF included, because the colours of table cells are compared with it for
// exact equality.
constexpr QRgb kRed = 0xFFD70015;

RosterUser cashFlowUser(QString role, QStringList permissions)
{
    // The id comes first because a braced list is evaluated left to right: role is still intact
    // for the comparison here, and the next line moves it away. Any role but cashier gets u-owner,
    // which periodsSent later expects as userId.
    return {.id = role == u"cashier" ? u"u-cashier"_s : u"u-owner"_s,
            .role = std::move(role),
            .permissions = std::move(permissions)};
}

// Two days: a method at 0 on the first, a loss on the second, cash put in.
const QByteArray kTwoDays =
    R"({"periodLabel":"Неделя","methods":[{"key":"cash","label":"Наличные"},{"key":"payme"}],)"
    R"("days":[{"day":"2025-03-14","byMethod":{"cash":150000,"payme":0},"income":150000,"refunds":0,)"
    R"("expenses":0,"net":150000,"cashIn":150000,"deposits":0,"withdrawals":0,"drawerMovement":150000,)"
    R"("drawerRunning":150000},)"
    R"({"day":"2025-03-15","byMethod":{"cash":0,"payme":20000},"income":20000,"refunds":5000,)"
    R"("expenses":100000,"net":-85000,"cashIn":0,"cashRefunds":5000,"withdrawals":300000,)"
    R"("drawerMovement":-305000,"drawerRunning":-155000}],)"
    R"("totals":{"income":170000,"refunds":5000,"expenses":100000,"net":65000,)"
    R"("byMethod":{"cash":150000,"payme":0},"cashIn":150000,"cashRefunds":5000,"deposits":0,)"
    R"("withdrawals":300000,"drawerMovement":-155000},"anyCash":true})";

// Refunds and expenses are left out on purpose: a missing amount shows as "0" in a tile and as "-"
// in a day's cell. With anyCash false the page has no drawer panel.
const QByteArray kOneDay =
    R"({"methods":[{"key":"cash","label":"Наличные"}],"days":[{"day":"2025-03-14",)"
    R"("byMethod":{"cash":150000},"income":150000,"net":150000}],"totals":{"income":150000,"net":150000,)"
    R"("byMethod":{"cash":150000}},"anyCash":false})";

// An empty report that still has anyCash true, so the drawer panel exists but holds no rows. This
// differs from having no panel, which the layout rows write as "none".
const QByteArray kNoDays = R"({"methods":[],"days":[],"totals":{},"anyCash":true})";

QStringList texts(const OfficeTableRow &row)
{
    QStringList out;
    for (const OfficeCell &cell : row.cells)
        out.append(cell.text);
    return out;
}

} // namespace

// The cash-flow page over the stand-in: its answers laid out as the service
// sent them, the period chosen, the permission, and overlapping loads.
class CashFlowScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after m_service, so it is also destroyed before the service it was started on.
    std::unique_ptr<StartedLocation> m_location;

    // One opened page with shortcuts to the parts the tests read. The default width of 1024 gives
    // the wide layout, as the limit is 600.
    struct Shown : velktest::ShownPage<CashFlowScreen>
    {
        Shown(RosterUser user, QSize size = QSize(1024, 700))
            : ShownPage(new CashFlowScreen(ServiceClient(kCashFlowLocation), std::move(user)), size)
        {}
        QAbstractButton *chip(int index) const { return page->chips()->chips()[index]; }
        QStringList tiles() const
        {
            // The values come in the order findChildren returns the tiles, and the expected lists
            // depend on it: income, refunds, expenses, net. A tile with its alert set gets " red"
            // appended, so -100 as net reads "-1 red".
            QStringList out;
            for (OfficeKpiTile *tile : page->tiles()->findChildren<OfficeKpiTile *>())
                out.append(tile->kpi().value + (tile->kpi().alert ? u" red"_s : QString()));
            return out;
        }
        // Gives null when the label does not exist, which is how periodsSent checks that a picked
        // range has none.
        QLabel *periodLabel() const { return page->chips()->findChild<QLabel *>(u"periodLabel"_s); }
    };

    // The query of the latest cash-flow request: the loop runs through the whole log and later
    // matches overwrite earlier ones. It is empty when none was sent, so callers wait for a load
    // before they dereference it.
    std::optional<QUrlQuery> lastQuery() const
    {
        std::optional<QUrlQuery> out;
        for (const standin::Request &request : m_service.log()) {
            if (request.path == kCashFlowPath)
                out = request.query;
        }
        return out;
    }

private Q_SLOTS:
    // If listening fails here, Qt Test skips the test functions instead of running them without a
    // service.
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        // Runs before every test function and every data row. The reset comes before the location
        // starts, so that the location's own first requests meet the fresh service.
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kCashFlowLocation);
    }
    void cleanup() { m_location.reset(); }

    void layout_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("withMenu"); // the menu's currency: UZS
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("tiles");
        // Each day row's cells joined by "|", then its sub line after "/"
        // where there is one, and " red" after a red cell's text.
        QTest::addColumn<QStringList>("byDay");
        QTest::addColumn<QStringList>("drawer"); // "none": no drawer part

        // Amounts arrive in hundredths and are shown divided by 100. Empty totals still give four
        // tiles at 0, while the day table falls back to a single row of text.
        QTest::newRow("no days") << kNoDays << true << 1000
                                 << QStringList{u"0 UZS"_s, u"0 UZS"_s, u"0 UZS"_s, u"0 UZS"_s}
                                 << QStringList{u"Нет данных"_s} << QStringList{};
        QTest::newRow("one day, no totals row")
            << kOneDay << true << 1000 << QStringList{u"1 500 UZS"_s, u"0 UZS"_s, u"0 UZS"_s, u"1 500 UZS"_s}
            << QStringList{u"Пт, 14.03|1 500 UZS|1 500 UZS|-|-|1 500 UZS"_s} << QStringList{u"none"_s};
        // On the 15th the net is 20000 - 5000 - 100000 = -85000, shown as "-850 UZS red". The
        // totals carry payme as 0 although that day has 20000, so "0 UZS" in the last row proves
        // that the page shows the service's totals and does not add up the days. In the drawer
        // only the day's movement turns red; the negative running balance does not.
        QTest::newRow("two days wide")
            << kTwoDays << true << 1000
            << QStringList{u"1 700 UZS"_s, u"-50 UZS"_s, u"-1 000 UZS"_s, u"650 UZS"_s}
            << QStringList{u"Пт, 14.03|1 500 UZS|-|1 500 UZS|-|-|1 500 UZS"_s,
                           u"Сб, 15.03|-|200 UZS|200 UZS|-50 UZS|-1 000 UZS|-850 UZS red"_s,
                           u"Итого|1 500 UZS|0 UZS|1 700 UZS|-50 UZS|-1 000 UZS|650 UZS"_s}
            << QStringList{u"Пт, 14.03|1 500 UZS|-|-|-|1 500 UZS|1 500 UZS"_s,
                           u"Сб, 15.03|-|-50 UZS|-|-3 000 UZS|-3 050 UZS red|-1 550 UZS"_s,
                           u"Итого|1 500 UZS|-50 UZS|0 UZS|-3 000 UZS|-1 550 UZS|"_s};
        // One pixel below the limit. A row keeps the day and two amounts, and the other nonzero
        // amounts move to the sub line: payme at 0 is dropped on the 14th, cash at 0 on the 15th.
        // The totals row has no sub line, and its running balance in the drawer is an empty cell,
        // hence the closing "|".
        QTest::newRow("two days narrow at 599")
            << kTwoDays << true << 599
            << QStringList{u"1 700 UZS"_s, u"-50 UZS"_s, u"-1 000 UZS"_s, u"650 UZS"_s}
            << QStringList{u"Пт, 14.03|1 500 UZS|1 500 UZS/Наличные 1 500 UZS"_s,
                           u"Сб, 15.03|200 UZS|-850 UZS red/ 200 UZS · Возвраты -50 UZS · Расходы -1 000 UZS"_s,
                           u"Итого|1 700 UZS|650 UZS"_s}
            << QStringList{
                   u"Пт, 14.03|1 500 UZS|1 500 UZS/Продажи нал. 1 500 UZS"_s,
                   u"Сб, 15.03|-3 050 UZS red|-1 550 UZS/Возвраты нал. -50 UZS · Изъятия -3 000 UZS"_s,
                   u"Итого|-1 550 UZS|"_s};
        // Exactly 600 already counts as wide. Without a menu there is no currency to name, so the
        // amounts stand alone.
        QTest::newRow("600 is wide, no currency")
            << kOneDay << false << 600 << QStringList{u"1 500"_s, u"0"_s, u"0"_s, u"1 500"_s}
            << QStringList{u"Пт, 14.03|1 500|1 500|-|-|1 500"_s} << QStringList{u"none"_s};
        QTest::newRow("negative net in the tile")
            << QByteArray(R"({"days":[],"totals":{"net":-100}})") << false << 1000
            << QStringList{u"0"_s, u"0"_s, u"0"_s, u"-1 red"_s} << QStringList{u"Нет данных"_s}
            << QStringList{u"none"_s};
    }

    // The Part's edge cases, each as the service answers them.
    void layout()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, withMenu);
        QFETCH(int, width);
        QFETCH(QStringList, tiles);
        QFETCH(QStringList, byDay);
        QFETCH(QStringList, drawer);
        if (!withMenu) {
            // The started location reads its menu in the background: start
            // it again on a service that has none to give.
            m_location.reset();
            m_service.script("GET", kCashFlowMenuPath, {.status = 500});
            m_location = std::make_unique<StartedLocation>(m_service, kCashFlowLocation);
        }
        // The sync must be over before the page opens, because the amounts take their currency
        // from the menu. The next check confirms that the store really has a menu, or really lacks
        // one, as the row asks.
        velktest::await(sync::OfflineStore::instance().sync());
        QCOMPARE(bool(sync::OfflineStore::instance().menu()), withMenu);
        m_service.script("GET", kCashFlowPath, {.body = answer});
        Shown shown(cashFlowUser(u"owner"_s, {}), QSize(width, 900));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        // The report can be showing before its final width is laid out. Waiting for the width and
        // then for isNarrow keeps the checks below from reading rows and tile columns of the wrong
        // layout.
        QTRY_COMPARE(shown.page->reportWidth(), width);
        QTRY_COMPARE(shown.page->isNarrow(), width < 600);
        QCOMPARE(shown.tiles(), tiles);
        QCOMPARE(qobject_cast<OfficeTileGrid *>(shown.page->tiles())->columns(), width < 600 ? 2 : 4);

        // Turns a panel's rows into the one-line form described in layout_data, so that a whole
        // table is compared as a list of strings.
        const auto said = [](OfficeListPanel *panel) {
            QStringList out;
            for (const OfficeTableRow &row : panel->rows()->all()) {
                QStringList cells = texts(row);
                // The map's key is the cell's index in the row. In the wide table with two methods
                // the net is cell 6, so a red entry there turns "-850 UZS" into "-850 UZS red".
                // Other colours are passed over and leave no mark.
                for (auto it = row.options.colors.cbegin(); it != row.options.colors.cend(); ++it) {
                    if (it.value() == kRed)
                        cells[it.key()] += u" red"_s;
                }
                QString line = cells.join(u'|');
                if (row.options.sub)
                    line += u'/' + *row.options.sub;
                out.append(line);
            }
            return out;
        };
        QStringList shownDays = said(shown.page->byDayPanel());
        // A method without a label names itself by nothing in the sub line.
        QCOMPARE(shownDays, byDay);
        // "none" demands that the panel is absent. An empty list goes to the other branch and
        // demands a panel without rows.
        if (drawer == QStringList{u"none"_s}) {
            QVERIFY(!shown.page->drawerPanel());
        } else {
            QVERIFY(shown.page->drawerPanel());
            QCOMPARE(said(shown.page->drawerPanel()), drawer);
        }
        // The totals rows are the strong ones.
        for (const OfficeTableRow &row : shown.page->byDayPanel()->rows()->all())
            QCOMPARE(row.options.strong, row.cells.first().text == u"Итого");
    }

    // Narrow and wide follow the width both ways.
    void resizeAcross600()
    {
        m_service.script("GET", kCashFlowPath, {.body = kTwoDays});
        Shown shown(cashFlowUser(u"owner"_s, {}), QSize(1000, 800));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isNarrow());
        shown.window.resize(500, 800);
        shown.navigator->resize(500, 800);
        QTRY_VERIFY(shown.page->isNarrow());
        // Three cells are the day, the income and the net. The wide row has seven, since it adds a
        // column for each of the two methods, the refunds and the expenses.
        QCOMPARE(shown.page->byDayPanel()->rows()->all().first().cells.size(), 3);
        shown.window.resize(1000, 800);
        shown.navigator->resize(1000, 800);
        QTRY_VERIFY(!shown.page->isNarrow());
        QCOMPARE(shown.page->byDayPanel()->rows()->all().first().cells.size(), 7);
    }

    // Without reports.view a cashier is told so, without a retry, and nothing
    // goes out; a chip tests again. An owner reads without the permission.
    void permission()
    {
        {
            // The inner block destroys the cashier's page before the owner's is opened. As the
            // count is still 0 at its end, the single request counted afterwards is the owner's.
            Shown shown(cashFlowUser(u"cashier"_s, {u"order.pay"_s}));
            QTRY_COMPARE(shown.page->showing(), u"error"_s);
            QCOMPARE(shown.page->errorPanel()->message(), u"У вашей роли нет доступа к отчётам"_s);
            QVERIFY(!shown.page->errorPanel()->retryButton());
            // The chip still changes the period although the load is refused again, and the
            // refresh button must not stay disabled after a load that never sent anything.
            shown.chip(0)->click();
            QCOMPARE(shown.page->period(), u"today"_s);
            QCOMPARE(shown.page->showing(), u"error"_s);
            QVERIFY(shown.page->refreshButton()->isEnabled());
            QCOMPARE(m_service.count("GET", kCashFlowPath), 0);
        }
        Shown owner(cashFlowUser(u"owner"_s, {}));
        QTRY_COMPARE(owner.page->showing(), u"report"_s);
        QCOMPARE(m_service.count("GET", kCashFlowPath), 1);
    }

    // A refusal shows its text, anything else the page's own, both with a retry.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The three rows cover the choice of text: the message from the body, a text built from
        // the status when the body has no message, and the page's own text for a 502.
        QTest::newRow("refused") << 422 << QByteArray(R"({"message":"Период закрыт"})") << u"Период закрыт"_s;
        QTest::newRow("refused without text") << 403 << QByteArray("{}") << u"Ошибка сервера (403)"_s;
        QTest::newRow("server down") << 502 << QByteArray()
                                     << u"Нет связи с сервером: отчёт строится онлайн"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_service.script("GET", kCashFlowPath, {.status = status, .body = body, .times = 1});
        Shown shown(cashFlowUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"error"_s);
        QCOMPARE(shown.page->errorPanel()->message(), text);
        QVERIFY(shown.page->errorPanel()->retryButton());
        qobject_cast<QAbstractButton *>(shown.page->errorPanel()->retryButton())->click();
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
    }

    // The week at first, sent as a period key; a picked range goes out as its
    // first and last calendar days with no period, and names the chip. The
    // keys go out in the order userId, locale, period, from, to.
    void periodsSent()
    {
        Shown shown(cashFlowUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        // Compared as one string and not key by key, so the order of the keys is checked too.
        QCOMPARE(lastQuery()->query(), u"userId=u-owner&locale=ru&period=week"_s);
        QVERIFY(shown.periodLabel());

        // The picker dismissed: the chip, the figures and the requests stay.
        shown.chip(5)->click();
        QTRY_VERIFY(shown.onTop<QCalendarWidget>());
        // Counted with the picker already open, so the comparison below covers what dismissing it
        // does.
        const int sent = m_service.count("GET", kCashFlowPath);
        shown.navigator->top()->findChild<QAbstractButton *>(u"rangeCancel"_s)->click();
        QTRY_VERIFY(!shown.onTop<QCalendarWidget>());
        QCOMPARE(shown.page->period(), u"week"_s);
        QCOMPARE(m_service.count("GET", kCashFlowPath), sent);
        QVERIFY(qobject_cast<OfficeChip *>(shown.chip(2))->isSelected());

        shown.chip(5)->click();
        QTRY_VERIFY(shown.onTop<QCalendarWidget>());
        QCalendarWidget *calendar = shown.onTop<QCalendarWidget>();
        // The calendar's signal is emitted directly, which picks the days without having to find
        // their cells on the screen. The first click sets the start of the range and the second
        // its end; nothing is applied until rangeDone is clicked.
        emit calendar->clicked(QDate(2025, 3, 1));
        emit calendar->clicked(QDate(2025, 3, 7));
        shown.navigator->top()->findChild<QAbstractButton *>(u"rangeDone"_s)->click();
        QTRY_COMPARE(shown.page->period(), u"custom"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        QCOMPARE(lastQuery()->query(), u"userId=u-owner&locale=ru&from=2025-03-01&to=2025-03-07"_s);
        QCOMPARE(shown.chip(5)->text(), u"01.03.2025 – 07.03.2025"_s);
        QVERIFY(qobject_cast<OfficeChip *>(shown.chip(5))->isSelected());
        QVERIFY(!shown.periodLabel());
    }

    // A language switch relabels the page at once; the answer stays as it
    // came until the next load, which sends the new language.
    void languageSwitch()
    {
        m_service.script("GET", kCashFlowPath, {.body = kTwoDays});
        Shown shown(cashFlowUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        i18n::CurrentLanguage::instance().setCode(u"en"_s);
        // A failed QCOMPARE returns from the function at once, and the guard still puts Russian
        // back; otherwise the later tests, which expect Russian texts, would fail as well. It is
        // destroyed before shown, so the page is still alive during the switch back.
        const auto back = qScopeGuard([] { i18n::CurrentLanguage::instance().setCode(u"ru"_s); });
        QCOMPARE(shown.chip(0)->text(), u"Today"_s);
        // The period label is text from the answer and stays Russian. The day names and "Total"
        // are the page's own words, so 2025-03-14 becomes "Fri, 14.03" without a new load.
        QCOMPARE(shown.periodLabel()->text(), u"Неделя"_s);
        QCOMPARE(shown.page->byDayPanel()->rows()->all().first().cells.first().text, u"Fri, 14.03"_s);
        QCOMPARE(shown.page->byDayPanel()->rows()->all().last().cells.first().text, u"Total"_s);
        const int sent = m_service.count("GET", kCashFlowPath);
        shown.page->refreshButton()->click();
        // Waits only until the request has reached the service, which is enough to read its query.
        QTRY_COMPARE(m_service.count("GET", kCashFlowPath), sent + 1);
        QCOMPARE(lastQuery()->queryItemValue(u"locale"_s), u"en"_s);
    }

    // Yesterday's answer held back until after today's: today's figures stay.
    void latestAnswerWins()
    {
        Shown shown(cashFlowUser(u"owner"_s, {}));
        QTRY_COMPARE(shown.page->showing(), u"report"_s);
        QTRY_VERIFY(!shown.page->isLoading());
        // The held answer applies to one request. Its label and income differ from the usual
        // answer, so it would be noticed if it replaced today's figures.
        m_service.script("GET", kCashFlowPath,
                         {.body = R"({"periodLabel":"вчера","days":[],"totals":{"income":100}})",
                          .times = 1,
                          .held = true});
        shown.chip(1)->click();
        // Yesterday's request must have arrived before the next chip is clicked, or today's
        // request could take the held answer instead. The first load is request 1, so these two
        // are 2 and 3.
        QTRY_COMPARE(m_service.count("GET", kCashFlowPath), 2);
        shown.chip(0)->click();
        QTRY_COMPARE(m_service.count("GET", kCashFlowPath), 3);
        // Loading counts as over once the newest request is answered, even though yesterday's is
        // still open.
        QTRY_VERIFY(!shown.page->isLoading());
        const QString today = shown.periodLabel()->text();
        // Created after today's load has ended and before the release, so the one signal it
        // records belongs to the late answer.
        QSignalSpy ended(shown.page.data(), &CashFlowScreen::loadEnded);
        QCOMPARE(m_service.releaseHeld(), 1);
        // Without this wait the checks below could pass simply because the late answer had not
        // arrived yet. Its load ends with false, and period and label must be unchanged.
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toBool(), false);
        QCOMPARE(shown.page->period(), u"today"_s);
        QCOMPARE(shown.periodLabel()->text(), today);
        QVERIFY(!shown.page->isLoading());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
VELK_TEST(CashFlowScreenTest)
#include "cash_flow_screen_test.moc"
