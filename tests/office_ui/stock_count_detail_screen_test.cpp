#include "started_location.h"
#include "test_main.h"
#include "ui/shown_toast.h"
#include "ui/widget_input.h"

#include "core/roster_user.h"
#include "core/service/stock_requests.h"
#include "kit/kit_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_status_chip.h"
#include "kit/office/office_table_rows.h"
#include "kit/press_ink.h"
#include "kit/text_block.h"
#include "kit/toast_host.h"
#include "office/ui/stock_count_detail_screen.h"
#include "office/ui/stock_count_sheet_view.h"
#include "standin.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace velktest;
using namespace Qt::StringLiterals;

namespace {

// Compares JSON as text, so a mismatch prints both sides in full. A JSON string keeps its quotes
// here, which is why a status is compared with "open" in quotes.
QString dumpedSent(const Json &value)
{
    return QString::fromStdString(value.dump());
}

const QString kSheetHere = u"loc-center"_s;
const QString kSheetPath = u"/api/pos/loc-center/stock-counts"_s;
// The no-break space that the difference texts put between number and unit and between groups of
// thousands; a plain space would not compare equal.
const QChar kNb(0x00A0);

RosterUser sheetUser(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

RosterUser sheetUser()
{
    // Holds the reopen right as well, which completeThenReopen() needs for its second half.
    return sheetUser({u"stock.manage"_s, u"stock.count.reopen"_s});
}

// Checks the button before the click, because a click on a hidden or inactive one would do nothing
// and the test would fail later at a less telling place. The mouse event goes to the button's ink,
// not to the button itself.
void tapSheetBar(BarButton *button)
{
    QVERIFY(button && button->isVisible() && button->isActive());
    QTest::mouseClick(button->ink(), Qt::LeftButton);
}

// The sheet pushed over a page of its own, as the list opens it.
struct ShownSheet
{
    QWidget window;
    Navigator *navigator = nullptr;
    // Turns null once the page is deleted, so a test can go on after the page has closed. Tests
    // that expect the page to stay compare it with the top of the navigator.
    QPointer<StockCountDetailScreen> page;
    // Shared with the coroutine in waitForEnd(), which can still be waiting when this struct is
    // destroyed, as in the tests that leave the page open.
    std::shared_ptr<bool> closed = std::make_shared<bool>(false);

    // The base page goes in first, so that the sheet has something to return to. A QCoro task runs
    // at once up to its first suspension, so open() has already pushed the page when top() is
    // read, and dropping the returned task does not stop it. The last wait, for the document, lets
    // tests read rows straight after construction.
    ShownSheet(const QString &id, RosterUser user, int width = 1024)
    {
        window.resize(width, 760);
        ToastHost::attach(&window);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        auto *base = new QWidget;
        navigator->push(base);
        waitForEnd(StockCountDetailScreen::open(base, ServiceClient(kSheetHere), std::move(user), id),
                   closed);
        page = qobject_cast<StockCountDetailScreen *>(navigator->top());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(page);
        QTRY_COMPARE(page->showing(), u"document"_s);
    }
    explicit ShownSheet(const QString &id)
        : ShownSheet(id, sheetUser())
    {}
    // Static and with its parameters by value: they live in the coroutine's frame, so nothing here
    // points back into the ShownSheet. The flag is set when open() ends, which the tests take as
    // the page having closed.
    static QCoro::Task<> waitForEnd(QCoro::Task<> open, std::shared_ptr<bool> into)
    {
        co_await std::move(open);
        *into = true;
    }
    StockCountSheetView *view() const { return page->lines(); }
    // Indexes the whole sheet, not the lines left by the search; for those the search test uses
    // shown().
    const OfficeTableRow &row(int line) const { return view()->rows()->all()[line]; }
    // Finds the line by product, so tests need not rely on the order in which the service lists
    // them. Gives -1 for a product the sheet does not have.
    int lineOf(const QString &productId) const
    {
        const auto &lines = page->sheet().lines();
        for (int i = 0; i < int(lines.size()); ++i) {
            if (lines[size_t(i)].productId == productId)
                return i;
        }
        return -1;
    }
    // Taps the line's input and types into the editor that comes there.
    void type(int line, const QString &text, bool replace = true)
    {
        // The sheet's line number is turned into its place among the shown lines, since
        // inputRect() works on the latter. The line must therefore not be filtered out by a
        // search.
        const int index = view()->shownIndexOf(line);
        QVERIFY(index >= 0);
        // Settles the view's font and style before the input's rectangle is read, so the click
        // lands where the input is.
        view()->ensurePolished();
        QTest::mouseClick(view(), Qt::LeftButton, {}, view()->inputRect(index).center());
        // Makes sure the click moved the editor to this line; otherwise the text would go into the
        // line edited before.
        QCOMPARE(view()->editingLine(), line);
        // With the old text selected, typing replaces it: "1" followed by a call with "3" leaves
        // "3", not both digits.
        if (replace)
            view()->editor()->selectAll();
        typeText(view()->editor(), text);
    }
    // Labels come in the fixed order of this list, so the expected lists must follow it too.
    // Visibility is asked relative to the page, which leaves the state of the window around it out
    // of the answer.
    QStringList offered() const
    {
        QStringList shown;
        for (BarButton *button :
             {page->discardButton(), page->saveButton(), page->completeButton(), page->reopenButton()}) {
            if (button->isVisibleTo(page))
                shown.append(button->label());
        }
        return shown;
    }
    // Takes whatever lies above the page for its question. This holds only while the page is open,
    // as after closing the base page would be returned.
    QWidget *question() const { return navigator->top() == page ? nullptr : navigator->top(); }
    // Waits for the question first, because completing saves before it asks and the dialog comes
    // only after that answer. The button is looked up by object name, not by its label.
    void answer(const char *button)
    {
        QTRY_VERIFY(question());
        auto *choice = question()->findChild<KitButton *>(QString::fromLatin1(button));
        QVERIFY(choice);
        QTest::mouseClick(choice, Qt::LeftButton);
    }
    void back() { QTest::mouseClick(page->backButton()->ink(), Qt::LeftButton); }
};

} // namespace

// A stock count's sheet against the stand-in over loopback.
class StockCountDetailScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Declared after the service it is started on, so it is destroyed before it.
    std::unique_ptr<StartedLocation> m_location;

    QList<Json> patches() const
    {
        QList<Json> out;
        for (const standin::Request &request : m_service.log()) {
            if (request.method == "PATCH" && request.path == kSheetPath)
                out.append(request.json());
        }
        return out;
    }
    QString started()
    {
        return velktest::await(StockRequests(ServiceClient(kSheetHere)).startStockCount(u"u-owner"_s));
    }
    double balanceOf(const char *productId)
    {
        for (const Json &item : m_service.state()["store"]["loc-center"]["stock"]) {
            if (item.value("id", std::string()) == productId)
                return item.value("balance", 0.0);
        }
        return -1;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kSheetHere);
    }
    void cleanup()
    {
        m_location.reset();
        settle();
    }

    // A completed count with book quantities: its summary, each line's
    // difference, "не считали" where nothing was counted, inputs shut.
    void completedCountShowsItsValues()
    {
        ShownSheet shown(u"sc-1"_s);
        QCOMPARE(shown.page->startedLabel()->text(), u"Начал Азиза Каримова"_s);
        QCOMPARE(shown.page->statusChip()->label(), u"Завершена"_s);
        QVERIFY(!shown.page->hintLabel()->isVisible());
        QCOMPARE(shown.page->summaryLabel()->text(), u"Недостача: -9 750 · Излишек: +3 086"_s);
        // The book quantity is the middle cell of three; an open count has two cells.
        QCOMPARE(shown.row(0).cells.size(), 3);
        QCOMPARE(shown.row(0).cells[1].text, u"44 kg"_s);
        QCOMPARE(*shown.row(0).options.sub, u"Разница: -1.5"_s + kNb + u"kg · -9"_s + kNb + u"750"_s);
        QCOMPARE(*shown.row(0).options.subColour, 0xFFFF453A);
        QCOMPARE(*shown.row(1).options.subColour, 0xFF30D158);
        QCOMPARE(*shown.row(2).options.sub, u"не считали"_s);
        QVERIFY(!shown.row(2).options.subColour);
        // Refusing to begin an edit is what keeps a completed count's inputs shut.
        QVERIFY(!shown.view()->beginEdit(0));
    }

    void footerByStatusAndPermission_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("mayReopen");
        QTest::addColumn<QStringList>("offered");
        // This user lacks the reopen right, so the row also shows that the three buttons of an
        // open count do not depend on it.
        QTest::newRow("open") << true << false << QStringList{u"Отменить"_s, u"Сохранить"_s, u"Завершить"_s};
        QTest::newRow("completed, may reopen") << false << true << QStringList{u"Отменить проведение"_s};
        QTest::newRow("completed") << false << false << QStringList();
    }
    void footerByStatusAndPermission()
    {
        QFETCH(bool, open);
        QFETCH(bool, mayReopen);
        QFETCH(QStringList, offered);
        QStringList permissions{u"stock.manage"_s};
        if (mayReopen)
            permissions.append(u"stock.count.reopen"_s);
        ShownSheet shown(open ? started() : u"sc-1"_s, sheetUser(permissions));
        QCOMPARE(shown.offered(), offered);
        QCOMPARE(shown.page->backButton()->isVisible(), true);
    }

    // What the service does not disclose is not shown: an open count has
    // no book column, no differences, only the hint.
    void openCountHidesTheBooks()
    {
        ShownSheet shown(started());
        QCOMPARE(shown.page->statusChip()->label(), u"Идёт"_s);
        QVERIFY(shown.page->hintLabel()->isVisible());
        QVERIFY(!shown.page->summaryLabel()->isVisible());
        QCOMPARE(shown.row(0).cells.size(), 2);
        // With no book quantity there is nothing to compare the 3 with, so no difference appears,
        // yet the sheet does count as changed.
        shown.type(0, u"3"_s);
        QVERIFY(!shown.row(0).options.sub);
        QVERIFY(shown.page->sheet().isChanged());
    }

    // The difference follows the typing, where the answer discloses book quantities.
    void differenceFollowsTheTyping()
    {
        const QString id = started();
        m_service.script(
            "GET", kSheetPath,
            {.body =
                 R"({"stockCount":{"id":")" + id.toUtf8() +
                 R"(","status":"open","lines":[)"
                 R"({"productId":"a","name":"Мука","unit":"кг","expectedQuantity":10,"costPerUnit":1500},)"
                 R"({"productId":"b","name":"Вода","unit":"шт","expectedQuantity":4,"costPerUnit":250}]}})"});
        ShownSheet shown(id);
        // The comma is accepted as decimal separator. 7.5 - 10 is -2.5, times 1500 is -3750; costs
        // are in hundredths, so -37.5 is shown rounded as -38.
        shown.type(0, u"7,5"_s);
        QCOMPARE(*shown.row(0).options.sub, u"Разница: -2.5"_s + kNb + u"кг · -38"_s);
        QCOMPARE(*shown.row(0).options.subColour, 0xFFFF453A);
        // 5 - 4 is +1, times 250 is 2.5 after dividing by 100, shown as +3: halves round away from
        // zero in both directions.
        shown.type(1, u"5"_s);
        QCOMPARE(*shown.row(1).options.sub, u"Разница: +1"_s + kNb + u"шт · +3"_s);
        QCOMPARE(*shown.row(1).options.subColour, 0xFF30D158);
        // Text that is no number removes the difference instead of counting as 0, which would have
        // shown a shortage of 4.
        shown.type(1, u"abc"_s);
        QVERIFY(!shown.row(1).options.sub);
        // The first line keeps its text though the editor moved on.
        QCOMPARE(shown.page->sheet().text(u"a"_s), u"7,5"_s);
    }

    // Complete saves first, then asks with the values as loaded; "Сохранить"
    // leaves the count open and saved.
    void completionAsksWithTheValues()
    {
        const QString id = started();
        m_service.script(
            "GET", kSheetPath,
            {.body =
                 R"({"stockCount":{"id":")" + id.toUtf8() +
                 R"(","status":"open","lines":[)"
                 R"({"productId":"st-flour","name":"Мука","unit":"кг","expectedQuantity":10,"countedQuantity":8,"costPerUnit":1000},)"
                 R"({"productId":"st-sugar","name":"Сахар","unit":"кг","expectedQuantity":1,"countedQuantity":2,"costPerUnit":550},)"
                 R"({"productId":"st-salt","name":"Соль","unit":"г","expectedQuantity":5,"costPerUnit":10}]}})"});
        ShownSheet shown(id);
        tapSheetBar(shown.page->completeButton());
        QTRY_VERIFY(shown.question());
        auto *message = shown.question()->findChild<TextBlock *>(u"confirmMessage"_s);
        QVERIFY(message);
        QCOMPARE(message->text(),
                 u"Недостача: -20\nИзлишек: +6\n1 позиций останется без изменений (не считали)\n\n"
                 "Остатки будут исправлены по факту пересчёта. Отменить проведение сможет владелец или "
                 "администратор."_s);
        shown.answer("confirmCancel");
        QTRY_COMPARE(shown.navigator->top(), shown.page.data());
        QTRY_VERIFY(!shown.page->isBusy());
        const QList<Json> sent = patches();
        // The one request is the save made before the question. It carries no completion, and salt
        // is left out of its lines rather than sent as 0.
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent[0].contains("complete"));
        QCOMPARE(dumpedSent(sent[0]["lines"]),
                 dumpedSent(json::parse(R"([{"productId":"st-flour","countedQuantity":8},
                                                   {"productId":"st-sugar","countedQuantity":2}])")));
        m_service.clearScripts();
        const Json count =
            velktest::await(StockRequests(ServiceClient(kSheetHere)).stockCountDetail(id, u"u-owner"_s));
        QCOMPARE(dumpedSent(count["status"]), u"\"open\""_s);
    }

    // The stand-in's balances become the counted quantities; a reopen takes
    // the corrections back.
    void completeThenReopen()
    {
        ShownSheet shown(started());
        const int flour = shown.lineOf(u"st-flour"_s);
        const int rice = shown.lineOf(u"st-rice"_s);
        // Flour goes from 42.5 to 40.25 and rice from 30 to 31. Sugar is not counted, so
        // completing must leave its 8.25 alone.
        shown.type(flour, u"40,25"_s);
        shown.type(rice, u"31"_s);
        tapSheetBar(shown.page->completeButton());
        shown.answer("confirmOk");
        QTRY_COMPARE(shown.page->statusChip()->label(), u"Завершена"_s);
        QTRY_VERIFY(!shown.page->isBusy());
        QCOMPARE(dumpedSent(patches().last()["complete"]), u"true"_s);
        QCOMPARE(balanceOf("st-flour"), 40.25);
        QCOMPARE(balanceOf("st-rice"), 31.0);
        QCOMPARE(balanceOf("st-sugar"), 8.25);
        // The book column shows the balance from before the correction, not the new one of 40.25.
        QCOMPARE(shown.row(flour).cells[1].text, u"42.5 kg"_s);

        tapSheetBar(shown.page->reopenButton());
        shown.answer("confirmOk");
        QTRY_COMPARE(shown.page->statusChip()->label(), u"Идёт"_s);
        QCOMPARE(balanceOf("st-flour"), 42.5);
        QCOMPARE(balanceOf("st-rice"), 30.0);
        // The quantity survives the reopen and is written with a point, though it was typed with a
        // comma.
        QCOMPARE(shown.page->sheet().text(u"st-flour"_s), u"40.25"_s);
    }

    // What is typed while a save is under way survives its reload and goes
    // out with the next save; back then saves both and closes.
    void typingDuringASaveIsKept()
    {
        ShownSheet shown(started());
        const int a = shown.lineOf(u"st-flour"_s);
        const int b = shown.lineOf(u"st-sugar"_s);
        // Holds the answer to the first save alone, so the page stays busy until releaseHeld();
        // the later save on leaving runs through normally.
        m_service.script("PATCH", kSheetPath, {.times = 1, .applyFirst = true, .held = true});
        shown.type(a, u"1"_s);
        tapSheetBar(shown.page->saveButton());
        // The request must have arrived before more is typed, or the new text could become part of
        // this first save.
        QTRY_COMPARE(patches().size(), 1);
        QVERIFY(shown.page->isBusy());
        QVERIFY(!shown.page->backButton()->isVisible());
        shown.type(b, u"2"_s);
        shown.type(a, u"3"_s);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(!shown.page->isBusy());
        // The first save sent flour as 1, so the reload that follows must not put that 1 over the
        // 3 typed meanwhile. The editor still open on that line has to keep its text as well.
        QCOMPARE(shown.page->sheet().text(u"st-flour"_s), u"3"_s);
        QCOMPARE(shown.page->sheet().text(u"st-sugar"_s), u"2"_s);
        QCOMPARE(shown.view()->editor()->text(), u"3"_s);
        QVERIFY(shown.page->sheet().isChanged());

        shown.back();
        QTRY_VERIFY(*shown.closed);
        QCOMPARE(patches().size(), 2);
        QCOMPARE(dumpedSent(patches()[1]["lines"]),
                 dumpedSent(json::parse(R"([{"productId":"st-flour","countedQuantity":3},
                                                        {"productId":"st-sugar","countedQuantity":2}])")));
    }

    // Leaving with unsaved quantities and no service: the page stays.
    void leavingUnsavedWithoutTheServiceStays()
    {
        ShownSheet shown(started());
        shown.type(shown.lineOf(u"st-flour"_s), u"5"_s);
        m_service.setDown(true);
        shown.back();
        QTRY_COMPARE(shownToastText(shown.page), u"Нет связи с сервером"_s);
        QTRY_VERIFY(!shown.page->isBusy());
        QCOMPARE(shown.navigator->top(), shown.page.data());
        QVERIFY(shown.page->sheet().isChanged());
        // The system back is held the same way.
        QVERIFY(!shown.navigator->maybePop());
        // The attempt just made has to end before the service comes back, so that the next one
        // starts from an idle page.
        QTRY_VERIFY(!shown.page->isBusy());
        QCOMPARE(shown.navigator->top(), shown.page.data());
        m_service.setDown(false);
        QVERIFY(!shown.navigator->maybePop());
        QTRY_VERIFY(*shown.closed);
        QCOMPARE(dumpedSent(patches().last()["lines"]),
                 dumpedSent(json::parse(R"([{"productId":"st-flour","countedQuantity":5}])")));
    }

    // An untouched open count sends back only what it loaded counted.
    void untouchedSaveSendsTheLoadedLines()
    {
        const QString id = started();
        velktest::await(
            StockRequests(ServiceClient(kSheetHere))
                .saveStockCountLines(id, json::parse(R"([{"productId":"st-rice","countedQuantity":1.5}])"),
                                     u"u-owner"_s));
        ShownSheet shown(id);
        QCOMPARE(shown.page->sheet().text(u"st-rice"_s), u"1.5"_s);
        tapSheetBar(shown.page->saveButton());
        // The first PATCH is the one the test sent above; the second is the page's own, made
        // although nothing was typed.
        QTRY_COMPARE(patches().size(), 2);
        QCOMPARE(dumpedSent(patches()[1]["lines"]),
                 dumpedSent(json::parse(R"([{"productId":"st-rice","countedQuantity":1.5}])")));
    }

    void discardDeletesAndCloses()
    {
        const QString id = started();
        ShownSheet shown(id);
        tapSheetBar(shown.page->discardButton());
        shown.answer("confirmOk");
        QTRY_VERIFY(*shown.closed);
        QCOMPARE(m_service.count("DELETE", kSheetPath), 1);
        for (const Json &count : m_service.state()["store"]["loc-center"]["stockCounts"])
            QVERIFY(count.value("id", std::string()) != id.toStdString());
    }

    void searchShowsMatchingLines()
    {
        ShownSheet shown(started());
        // Capitals find "Мука пшеничная", so the search ignores case. The result is polled rather
        // than expected at once.
        shown.page->document()->searchField()->editor()->setText(u"МУК"_s);
        QTRY_COMPARE(shown.view()->rows()->rowCount(), 1);
        QCOMPARE(shown.view()->rows()->shown(0).cells[0].text, u"Мука пшеничная"_s);
        shown.page->document()->searchField()->editor()->setText(u"ничего"_s);
        QTRY_COMPARE(shown.view()->rows()->rowCount(), 0);
        QVERIFY(shown.view()->header()->isVisible());
    }

    void columnWeightsFollowTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("weights");
        // The two widths lie one pixel apart and pin the switch: 600 still gets the wide weights,
        // 599 the narrow ones. The test opens a completed count because that has all three
        // columns.
        QTest::newRow("600") << 600 << QList<int>{5, 3, 3};
        QTest::newRow("599") << 599 << QList<int>{4, 2, 4};
    }
    void columnWeightsFollowTheWindow()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, weights);
        ShownSheet shown(u"sc-1"_s, sheetUser(), width);
        QList<int> shownWeights;
        for (const OfficeCell &cell : shown.row(0).cells)
            shownWeights.append(cell.weight);
        QCOMPARE(shownWeights, weights);
    }
};

VELK_TEST(StockCountDetailScreenTest)

#include "stock_count_detail_screen_test.moc"
