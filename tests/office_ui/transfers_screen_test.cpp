#include "started_location.h"
#include "test_main.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_list_body.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_search_field.h"
#include "kit/office/office_table_rows.h"
#include "office/ui/transfers_screen.h"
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

// Compares as compact text, so the order of array elements counts as well as their values.
QString dumpedList(const Json &value)
{
    return QString::fromStdString(value.dump());
}

const QString kTransfersHere = u"loc-center"_s;
// Holds the same id as kTransfersHere; if the two differed, scripts and counts would concern a
// path the page does not ask for.
const QString kTransfersPath = u"/api/pos/loc-center/transfers"_s;

// The role stays owner whatever permissions are passed, so a test can tell what the role alone
// allows from what a permission allows.
RosterUser stockKeeper(QStringList permissions)
{
    return {
        .id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = std::move(permissions)};
}

// Not a default argument: GCC 12 lets two such lists in one unity build share storage.
RosterUser stockKeeper()
{
    return stockKeeper({u"stock.manage"_s});
}

// The page under test inside a navigator in a real window. The first load may still be running
// when the constructor returns, so a test waits on showing() before reading anything. The window
// owns the navigator as its child, and the QPointer turns null should the page be deleted.
struct ShownTransfers
{
    QWidget window;
    Navigator *navigator = nullptr;
    QPointer<TransfersScreen> screen;

    explicit ShownTransfers(RosterUser user = stockKeeper())
    {
        window.resize(1024, 700);
        navigator = new Navigator(&window);
        navigator->resize(window.size());
        // A blank page goes underneath, so the transfers page is not the navigator's first one.
        navigator->push(new QWidget);
        screen = new TransfersScreen(ServiceClient(kTransfersHere), std::move(user), u"Перемещения"_s);
        navigator->push(screen);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Takes the first cell of each row in shown order, so one comparison checks both which
    // transfers are listed and how they are sorted.
    QStringList numbers() const
    {
        QStringList out;
        for (int i = 0; i < screen->rows()->rowCount(); ++i)
            out.append(screen->rows()->shown(i).cells[0].text);
        return out;
    }
    // Replaces the whole query in one step. The search test reads the rows straight afterwards
    // without waiting, so filtering has to be done by the time this returns.
    void search(const QString &query) { screen->listBody()->searchField()->editor()->setText(query); }
};

// Both arguments are pasted in as raw JSON and must be complete arrays: "[]" twice gives
// {"transfers":[],"locations":[],"here":{...}}. The "here" id is fixed and matches kTransfersHere.
QByteArray listAnswer(const QByteArray &transfers, const QByteArray &locations)
{
    return R"({"transfers":)" + transfers + R"(,"locations":)" + locations +
           R"(,"here":{"id":"loc-center","name":"Велк Центр"}})";
}

} // namespace

// The transfers list against the stand-in over loopback.
class TransfersScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    // Built on m_service, so it is declared after it and destroyed before it.
    std::unique_ptr<StartedLocation> m_location;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    // The reset keeps scripts and request counts of the previous test out of this one.
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kTransfersHere);
    }
    void cleanup() { m_location.reset(); }

    // No owner bypass: the page says so, offers nothing, asks nothing.
    void ownerWithoutThePermission()
    {
        // Holds some other permission rather than none, so the refusal is tied to "stock.manage"
        // itself.
        ShownTransfers shown(stockKeeper({u"suppliers.manage"_s}));
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), u"У вашей роли нет доступа к складу"_s);
        QVERIFY(!shown.screen->loadError()->retryButton());
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        // Read once the error is showing: the page decided from the permissions alone, without a
        // request.
        QCOMPARE(m_service.count("GET", kTransfersPath), 0);
    }

    // The seeded transfers: those awaiting acceptance here first and marked,
    // the rest by number; each with its route, caption and chip.
    void awaitingFirstAndMarked()
    {
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // Numbers fall within each group: 9 and 5 await acceptance, then come 20, 4 and 3. №20 is
        // the highest yet stands third, which shows that the grouping outranks the number.
        QCOMPARE(shown.numbers(), (QStringList{u"№9"_s, u"№5"_s, u"№20"_s, u"№4"_s, u"№3"_s}));
        // Same order as the rows above. Rows 0 to 2 share one colour, so only the text and the
        // mark set the third apart from the first two.
        const QList<std::pair<QString, QRgb>> chips{{u"Ждёт приёмки"_s, 0xFFFFD60A},
                                                    {u"Ждёт приёмки"_s, 0xFFFFD60A},
                                                    {u"В пути"_s, 0xFFFFD60A},
                                                    {u"Отменено"_s, 0xFFAEAEB2},
                                                    {u"Принято"_s, 0xFF30D158}};
        for (int i = 0; i < chips.size(); ++i) {
            const OfficeTableRow &row = shown.screen->rows()->shown(i);
            QCOMPARE(row.options.badge->text, chips[i].first);
            QCOMPARE(row.options.badge->colour, chips[i].second);
            QCOMPARE(row.options.mark.has_value(), i < 2);
        }
        const OfficeTableRow &incoming = shown.screen->rows()->shown(0);
        QCOMPARE(incoming.cells[1].route->from, u"Велк Парк"_s);
        QCOMPARE(incoming.cells[1].route->to, u"Велк Центр"_s);
        // Under Asia/Tashkent (UTC+5).
        QCOMPARE(*incoming.options.sub, u"05.03.2026 11:45 · Входящее · 1 поз."_s);
        // Row 2 is №20, which leaves this location, hence the other direction word; 15:05 in this
        // zone is 10:05 UTC.
        QCOMPARE(*shown.screen->rows()->shown(2).options.sub, u"05.03.2026 15:05 · Исходящее · 2 поз."_s);
        QVERIFY(shown.screen->addButton()->isActive());
        // The list names only the other locations, and this one apart.
        QCOMPARE(shown.screen->list()->locations().size(), size_t(1));
        QCOMPARE(shown.screen->list()->hereName(), u"Велк Центр"_s);
    }

    // Without a status a transfer is on its way and nothing more; without a
    // send time its caption has the direction and the count.
    void missingStatusAndTime()
    {
        m_service.script("GET", kTransfersPath,
                         {.body = listAnswer(R"([{"id":"x","number":7,"fromLocationId":"loc-park",)"
                                             R"("toLocationId":"loc-center","lineCount":2},)"
                                             R"({"id":"y","number":2,"status":"sent",)"
                                             R"("fromLocationId":"loc-park","toLocationId":"loc-center"}])",
                                             R"([{"id":"loc-park","name":"Велк Парк"}])")});
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        // №2 is "sent" and bound for here, so it awaits acceptance and goes before №7, although 7
        // is the higher number. Had the missing status been read as "sent", №7 would come first.
        QCOMPARE(shown.numbers(), (QStringList{u"№2"_s, u"№7"_s}));
        const OfficeTableRow &row = shown.screen->rows()->shown(1);
        QCOMPARE(row.options.badge->text, u"В пути"_s);
        QVERIFY(!row.options.mark);
        // With no time the caption begins at the direction, with no leading separator.
        QCOMPARE(*row.options.sub, u"Входящее · 2 поз."_s);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("numbers");
        // The query matches any part of the number, so "12" finds 112 as well as 12, higher number
        // first.
        QTest::newRow("a number inside another") << u"12"_s << QStringList{u"№112"_s, u"№12"_s};
        QTest::newRow("a name, any case") << u"ЗАВОД"_s << QStringList{u"№3"_s};
        QTest::newRow("nothing") << u"склад"_s << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, numbers);
        // All three are "received", so none is moved to the front and the number alone sets the
        // order. The names sit in fromName for one and toName for the others.
        m_service.script(
            "GET", kTransfersPath,
            {.body = listAnswer(R"([{"id":"a","number":12,"status":"received","fromName":"Центр"},)"
                                R"({"id":"b","number":112,"status":"received","toName":"Парк"},)"
                                R"({"id":"c","number":3,"status":"received","toName":"Завод"}])",
                                R"([{"id":"loc-park","name":"Велк Парк"}])")});
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        shown.search(query);
        QCOMPARE(shown.numbers(), numbers);
        // The label must show exactly when the search leaves no row.
        QCOMPARE(shown.screen->listBody()->noMatchesLabel()->isVisibleTo(shown.screen), numbers.isEmpty());
        // The way to a new transfer stays.
        QVERIFY(shown.screen->addButton()->isVisibleTo(shown.screen));
    }

    // No transfers: which text depends on whether there is anywhere to send to.
    void emptyTexts_data()
    {
        QTest::addColumn<QByteArray>("locations");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("add");
        QTest::newRow("other locations")
            << R"([{"id":"loc-park","name":"Велк Парк"}])"_ba << u"Перемещений пока нет"_s << true;
        // Without a destination the add button is hidden too, not just the text changed.
        QTest::newRow("no other location")
            << "[]"_ba << u"Других точек нет, перемещать некуда. Добавьте точку в разделе Точки."_s << false;
    }
    void emptyTexts()
    {
        QFETCH(QByteArray, locations);
        QFETCH(QString, text);
        QFETCH(bool, add);
        m_service.script("GET", kTransfersPath, {.body = listAnswer("[]", locations)});
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"empty"_s);
        QCOMPARE(shown.screen->emptyLabel()->text(), text);
        QCOMPARE(shown.screen->addButton()->isVisibleTo(shown.screen), add);
    }

    // A refused list shows the service's text, a failure the page's own;
    // either offers a retry.
    void failedLoadAndRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The 409 carries an "error" text, which is shown as it is; the 500 has an empty object,
        // so the page falls back to its own wording.
        QTest::newRow("refused") << 409 << R"({"error":"Склад закрыт"})"_ba << u"Склад закрыт"_s;
        QTest::newRow("server failure") << 500 << "{}"_ba << u"Нет связи с сервером"_s;
    }
    void failedLoadAndRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // Answers one request only, so the retry reaches the seeded list and its five rows.
        m_service.script("GET", kTransfersPath, {.status = status, .body = body, .times = 1});
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"error"_s);
        QCOMPARE(shown.screen->loadError()->message(), text);
        QVERIFY(!shown.screen->addButton()->isVisibleTo(shown.screen));
        auto *retry = qobject_cast<QAbstractButton *>(shown.screen->loadError()->retryButton());
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QCOMPARE(shown.screen->rows()->rowCount(), 5);
    }

    // "Добавить" hands over this location's name and the others; it is off
    // while a load runs, and after a transfer was sent it waits for the
    // reload. A page left without sending loads nothing.
    void addWaitsForTheReload()
    {
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QList<std::pair<QString, Json>> handed;
        bool sent = false;
        // Takes the place of the new transfer page. It captures "sent" by reference and reads it
        // when it runs, so setting it later changes what the second create() gets back.
        shown.screen->setNewTransferOpener(
            [&](QPointer<QWidget>, QString here, Json locations) -> QCoro::Task<bool> {
                handed.append({here, locations});
                co_return sent;
            });
        // Drops the first load from the log, so the counts below concern create() alone.
        m_service.clearLog();
        shown.screen->create();
        QTRY_COMPARE(handed.size(), 1);
        QCOMPARE(handed[0].first, u"Велк Центр"_s);
        QCOMPARE(dumpedList(handed[0].second),
                 dumpedList(json::parse(R"([{"id":"loc-park","name":"Велк Парк"}])")));
        QCOMPARE(m_service.count("GET", kTransfersPath), 0);
        sent = true;
        // The answer is held until releaseHeld(), which keeps the reload under way long enough to
        // check the button and the unfinished create().
        m_service.script("GET", kTransfersPath, {.times = 1, .applyFirst = true, .held = true});
        bool finished = false;
        // The screen and the flag are parameters, not captures: the lambda object is a temporary
        // that is gone after this statement, while the coroutine is still suspended and needs
        // both.
        [](TransfersScreen *screen, bool &done) -> QCoro::Task<> {
            co_await screen->create();
            done = true;
        }(shown.screen, finished);
        QTRY_COMPARE(m_service.count("GET", kTransfersPath), 1);
        QVERIFY(!shown.screen->addButton()->isActive());
        // The request has gone out but create() has not returned: it finishes only after the
        // reload does.
        QVERIFY(!finished);
        QCOMPARE(m_service.releaseHeld(), 1);
        QTRY_VERIFY(finished);
        QVERIFY(shown.screen->addButton()->isActive());
    }

    // A transfer's page answering true makes the list load again; false does not.
    void detailAnswerDecidesTheReload_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("accepted there") << true;
        QTest::newRow("only looked") << false;
    }
    void detailAnswerDecidesTheReload()
    {
        QFETCH(bool, changed);
        ShownTransfers shown;
        QTRY_COMPARE(shown.screen->showing(), u"list"_s);
        QStringList opened;
        shown.screen->setDetailOpener([&](QPointer<QWidget>, QString id) -> QCoro::Task<bool> {
            opened.append(id);
            co_return changed;
        });
        m_service.clearLog();
        // Row 1 is №5, whose id is "tr-5".
        shown.screen->rows()->shown(1).options.onTap();
        QTRY_COMPARE(opened, QStringList{u"tr-5"_s});
        // Waits for the request first, since isLoading() could still be false before the reload
        // begins and the next wait would pass too early. The last count then also catches a second
        // load.
        if (changed)
            QTRY_COMPARE(m_service.count("GET", kTransfersPath), 1);
        QTRY_VERIFY(!shown.screen->isLoading());
        QCOMPARE(m_service.count("GET", kTransfersPath), changed ? 1 : 0);
    }
};

VELK_TEST(TransfersScreenTest)

#include "transfers_screen_test.moc"
