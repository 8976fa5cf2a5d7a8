#include "await.h"
#include "started_location.h"
#include "test_main.h"
#include "ui/shown_page.h"

#include "core/roster_user.h"
#include "kit/kit_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_choice_chips.h"
#include "kit/office/office_list_panel.h"
#include "kit/office/office_load_error.h"
#include "kit/office/office_table_row.h"
#include "kit/office/office_table_rows.h"
#include "office/stock_history.h"
#include "office/ui/purchase_order_detail_screen.h"
#include "office/ui/stock_movement_details.h"
#include "office/ui/stock_movements_screen.h"
#include "platform/clock.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QLabel>
#include <QTest>
#include <QThreadPool>

using namespace velk;
using namespace velk::core;
using namespace velk::kit;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

const QString kHistoryLocation = u"loc-center"_s;
const QString kMovementsPath = u"/api/pos/loc-center/stock/movements"_s;

RosterUser historyUser()
{
    // The right stock.manage is enough for the history page itself. The id matters too, as it goes
    // out as userId with the request.
    return {.id = u"u-owner"_s, .name = u"Азиза"_s, .role = u"owner"_s, .permissions = {u"stock.manage"_s}};
}

// Opens the history of st-flour, so this id has to match the item and the movements seeded in
// init().
struct ShownHistory : velktest::ShownPage<StockMovementsScreen>
{
    explicit ShownHistory(std::optional<QDateTime> from = {}, std::optional<QDateTime> to = {})
        : ShownPage(new StockMovementsScreen(ServiceClient(kHistoryLocation), historyUser(), u"st-flour"_s,
                                             u"Мука"_s, from, to),
                    QSize(1024, 760))
    {}
    StockMovementsScreen *screen() const { return page; }
    // Each row: its title, subtitle, quantity and the balance after it.
    QStringList lines() const
    {
        QStringList out;
        OfficeTableRows *rows = page->list()->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            // Cells 0 and 1 are read without a check, so a row has to carry a title and a
            // quantity. A missing subtitle or balance leaves an empty part in the line instead.
            const OfficeTableRow &row = rows->shown(i);
            out.append(row.cells[0].text + u" | "_s + row.options.sub.value_or(QString()) + u" | "_s +
                       row.cells[1].text + u" | "_s + row.options.cellSubs.value(1));
        }
        return out;
    }
    void tapChip(StockPeriod period) const
    {
        // The period's number serves as the index, so the chips have to stand in the order of
        // StockPeriod's values.
        QTest::mouseClick(page->chips()->chips()[int(period)], Qt::LeftButton);
    }
};

QString localShown(const char *utc)
{
    // Reads a UTC instant and writes it in the machine's own time zone, so expected text built
    // with it holds wherever the test runs. At UTC+5, for instance, 06:00 becomes 11:00.
    return QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODateWithMs)
        .toLocalTime()
        .toString(u"dd.MM.yyyy HH:mm"_s);
}

} // namespace

// One item's history against the stand-in over loopback: the instants it
// asks for, its rows, where a row leads, failures and answers that come
// late.
class StockMovementsScreenTest : public QObject
{
    Q_OBJECT

    standin::StandIn m_service;
    std::unique_ptr<StartedLocation> m_location;
    std::unique_ptr<platform::TestClock> m_clock;

    QString sent(int index, const char *key) const
    {
        // The index counts the logged movement requests from 0 and is not checked, so a test has
        // to wait until the request is in the log. clearLog() starts the numbering over.
        return m_service.logFor("GET", kMovementsPath)[index].queryValue(QString::fromLatin1(key));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_service.listen()); }
    void init()
    {
        m_service.reset();
        m_location = std::make_unique<StartedLocation>(m_service, kHistoryLocation);
        // Waited for here because the details print their sums with the currency, as in 6 500 UZS.
        velktest::await(sync::OfflineStore::instance().syncNow()); // the menu's currency
        // The clock is installed as a raw pointer while m_clock keeps the ownership, so it has to
        // stay alive until cleanup() takes it out.
        m_clock = std::make_unique<platform::TestClock>(QDateTime(QDate(2026, 3, 20), QTime(15, 0), Qt::UTC));
        platform::Clock::setInstance(m_clock.get());
        // Flour: 40 in stock now, after a purchase this month and a write-off today.
        auto &store = m_service.state()["store"]["loc-center"];
        store["stockCounts"] = standin::Json::array();
        // The balances are tied to this 40: going back, 40 + 2.5 = 42.5 before the write-off and
        // 42.5 - 10 = 32.5 before the purchase. A changed balance or delta changes what rows() has
        // to expect.
        store["stock"] = standin::Json::parse(
            R"([{"id":"st-flour","name":"Мука","unit":"кг","balance":40,"minQuantity":10,"costPerUnit":650000}])");
        // The purchase carries a document and a name in "by". The write-off has no document, name
        // or cost, just a userId and a note with spaces round it; rows() and rowsOpen() rely on
        // these differences.
        store["movements"] = standin::Json::parse(
            R"([{"productId":"st-flour","type":"supply","delta":10,"at":"2026-03-10T06:00:00.000Z",
                  "doc":{"kind":"purchase","id":"po-2","number":2},"counterparty":"ФруктОпт","by":"Азиза",
                  "costPerUnit":650000,"value":6500000},
                 {"productId":"st-flour","type":"writeoff","delta":-2.5,"at":"2026-03-20T10:00:00.000Z",
                  "userId":"u-owner","note":"  испортилась "}])");
    }
    void cleanup()
    {
        // The location goes while the test clock is still in place. The clock is then taken out of
        // Clock before it is freed, or Clock would be left with a dangling pointer.
        m_location.reset();
        platform::Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // Opened without dates: the month up to local midnight of tomorrow, in
    // UTC; all time sends no dates; a fixed range goes as given until a chip
    // is tapped.
    void requests()
    {
        // At 15:00 UTC it is still 20 March in zones below UTC+9, so tomorrow starts on the 21st.
        // The end is built in local time because the period follows the local day, not the UTC
        // one.
        const QDateTime end(QDate(2026, 3, 21), QTime(0, 0), Qt::LocalTime);
        {
            ShownHistory shown;
            QTRY_COMPARE(shown.screen()->showing(), u"history"_s);
            QCOMPARE(shown.screen()->chips()->selected(), QVariant(int(StockPeriod::Month)));
            // A month is 720 hours, or 30 days of 24, counted back from the end. With local time
            // equal to UTC it runs from 19 February 00:00 to 21 March 00:00.
            QCOMPARE(sent(0, "from"), end.addSecs(-720 * 3600).toUTC().toString(Qt::ISODateWithMs));
            QCOMPARE(sent(0, "to"), end.toUTC().toString(Qt::ISODateWithMs));
            QCOMPARE(sent(0, "productId"), u"st-flour"_s);
            QCOMPARE(sent(0, "userId"), u"u-owner"_s);
            shown.tapChip(StockPeriod::All);
            QTRY_COMPARE(m_service.count("GET", kMovementsPath), 2);
            QVERIFY(!m_service.logFor("GET", kMovementsPath)[1].query.hasQueryItem(u"from"_s));
            QVERIFY(!m_service.logFor("GET", kMovementsPath)[1].query.hasQueryItem(u"to"_s));
            // The page finishes its read before this block destroys it. The log is cleared after
            // that, so sent(0) below belongs to the second page.
            QTRY_VERIFY(!shown.screen()->loading());
        }
        m_service.clearLog();
        const QDateTime from(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC);
        const QDateTime to(QDate(2026, 3, 15), QTime(12, 30), Qt::UTC);
        ShownHistory fixed(from, to);
        QTRY_COMPARE(fixed.screen()->showing(), u"history"_s);
        // No chip is lit for a fixed range: the selection is an invalid QVariant, not the number
        // of some period.
        QVERIFY(!fixed.screen()->chips()->selected().isValid());
        QCOMPARE(sent(0, "from"), u"2026-03-01T00:00:00.000Z"_s);
        QCOMPARE(sent(0, "to"), u"2026-03-15T12:30:00.000Z"_s);
        // The range ends on 15 March, so the purchase of the 10th falls inside it and the
        // write-off of the 20th does not. After the tap on Today it is the other way round, again
        // with one row.
        QCOMPARE(fixed.lines().size(), 1);
        fixed.tapChip(StockPeriod::Today);
        QTRY_COMPARE(m_service.count("GET", kMovementsPath), 2);
        QCOMPARE(sent(1, "to"), end.toUTC().toString(Qt::ISODateWithMs));
        QTRY_VERIFY(!fixed.screen()->loading());
        QCOMPARE(fixed.lines().size(), 1);
        QVERIFY(fixed.lines().first().startsWith(u"Списание"_s));
        // A plain reload has to repeat the chip's period and not go back to the range given at
        // construction.
        fixed.screen()->load();
        QTRY_COMPARE(m_service.count("GET", kMovementsPath), 3);
        QCOMPARE(sent(2, "to"), end.toUTC().toString(Qt::ISODateWithMs));
        QTRY_VERIFY(!fixed.screen()->loading());
    }

    // The balances at the period's ends and each movement as it happened.
    void rows()
    {
        ShownHistory shown;
        QTRY_COMPARE(shown.screen()->showing(), u"history"_s);
        QCOMPARE(shown.screen()->openingLabel()->text(), u"На начало: 32.5 кг"_s);
        QCOMPARE(shown.screen()->closingLabel()->text(), u"На конец: 40 кг"_s);
        // The write-off shows a name though its record holds just a userId, and its note comes
        // without the spaces. The purchase shows the name from "by" as it stands. The quantity
        // uses the minus sign U+2212, so a hyphen here would not match.
        QCOMPARE(shown.lines(),
                 (QStringList{u"Закупка №2 | "_s + localShown("2026-03-10T06:00:00.000Z") +
                                  u" · Приход · ФруктОпт · Азиза | +10 кг | ост. 42.5 кг"_s,
                              u"Списание | "_s + localShown("2026-03-20T10:00:00.000Z") +
                                  u" · Азиза Каримова · испортилась | \u22122.5 кг | ост. 40 кг"_s}));
        // Today still holds the write-off, so the empty text stays hidden until the service's
        // movements are cleared and read again.
        shown.tapChip(StockPeriod::Today);
        QTRY_COMPARE(shown.lines().size(), 1);
        QVERIFY(!shown.screen()->emptyLabel()->isVisible());
        m_service.state()["store"]["loc-center"]["movements"] = standin::Json::array();
        shown.screen()->load();
        QTRY_VERIFY(shown.screen()->emptyLabel()->isVisible());
        QCOMPARE(shown.screen()->emptyLabel()->text(), u"За этот период движений не было"_s);
    }

    // A purchase opens its order's page, the history not read again after
    // it; a movement without a document opens its details.
    void rowsOpen()
    {
        ShownHistory shown;
        QTRY_COMPARE(shown.lines().size(), 2);
        shown.screen()->list()->rows()->shown(0).options.onTap();
        QTRY_VERIFY(qobject_cast<PurchaseOrderDetailScreen *>(shown.navigator->top()));
        shown.navigator->pop();
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.screen()));
        QCOMPARE(m_service.count("GET", kMovementsPath), 1);
        shown.screen()->list()->rows()->shown(1).options.onTap();
        StockMovementDetails *details = nullptr;
        QTRY_VERIFY(shown.navigator->top() &&
                    (details = shown.navigator->top()->findChild<StockMovementDetails *>()));
        QStringList texts;
        for (QLabel *label : details->findChildren<QLabel *>())
            texts.append(label->text());
        // The whole list is compared, so an added label or a changed order fails the test. The sum
        // is -2.5 × 650 000 = -1 625 000 minor units, or -16 250; it is written with a hyphen,
        // unlike the quantity above it.
        QCOMPARE(texts, (QStringList{u"Списание"_s, u"\u22122.5 кг"_s, u"Когда"_s,
                                     localShown("2026-03-20T10:00:00.000Z"), u"Себестоимость за ед."_s,
                                     u"6 500 UZS"_s, u"Сумма"_s, u"-16 250 UZS"_s, u"Кто провёл"_s,
                                     u"Азиза Каримова"_s, u"Заметка"_s, u"испортилась"_s}));
        auto *close = shown.navigator->top()->findChild<KitButton *>(u"stockMovementClose"_s);
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(shown.navigator->top(), static_cast<QWidget *>(shown.screen()));
    }

    // Failures cover the rows with their text and a retry.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused: the service's text") << 403 << u"Нет доступа"_s;
        // The 500 answer carries the same message body as the 403, so the service's text has to be
        // passed over here for the general one.
        QTest::newRow("server error") << 500 << u"Нет связи с сервером"_s;
        // This answer's body is {"opening":0}, with no movements in it; it has to count as a
        // failure, not as a period without movements.
        QTest::newRow("unreadable answer") << 200 << u"Нет связи с сервером"_s;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        ShownHistory shown;
        // The first load has to succeed before the script goes in. Otherwise the month's request
        // would use up the one scripted answer, and there would be no earlier rows to keep.
        QTRY_COMPARE(shown.screen()->showing(), u"history"_s);
        m_service.script(
            "GET", kMovementsPath,
            {.status = status,
             .body = status == 200 ? QByteArray(R"({"opening":0})") : R"({"message":"Нет доступа"})"_ba,
             .times = 1});
        shown.tapChip(StockPeriod::Week);
        QTRY_COMPARE(shown.screen()->showing(), u"error"_s);
        QCOMPARE(shown.screen()->loadError()->message(), text);
        QTest::mouseClick(shown.screen()->loadError()->retryButton(), Qt::LeftButton);
        // The earlier rows stay under the reload.
        QCOMPARE(shown.screen()->showing(), u"history"_s);
        QTRY_VERIFY(!shown.screen()->loading());
        // The month, the failed week and the retried week make 3. Equal "from" values show that
        // the retry kept the week and did not fall back to the month.
        QCOMPARE(m_service.count("GET", kMovementsPath), 3);
        QCOMPARE(sent(2, "from"), sent(1, "from"));
    }

    // A month that answers after today was chosen is not shown: the rows
    // stay today's.
    void lateAnswerOfAnEarlierPeriod()
    {
        // Scripted before the page is built, so the month's request is the one held. The script is
        // good for one request, and the one for today is answered as usual.
        m_service.script("GET", kMovementsPath, {.times = 1, .applyFirst = true, .held = true});
        ShownHistory shown;
        QTRY_COMPARE(m_service.count("GET", kMovementsPath), 1);
        shown.tapChip(StockPeriod::Today);
        QTRY_COMPARE(shown.screen()->showing(), u"history"_s);
        QTRY_VERIFY(!shown.screen()->loading());
        // The number of rows tells the periods apart: today has the write-off alone, while the
        // month would add the purchase and make two.
        QCOMPARE(shown.lines().size(), 1);
        QCOMPARE(m_service.releaseHeld(), 1);
        // The late answer is on its way before this read goes out; once this
        // one is in and the workers are idle, the late one has been read.
        velktest::await(StockHistory::load(StockRequests(ServiceClient(kHistoryLocation)), {}, u"st-flour"_s,
                                           u"u-owner"_s));
        // An idle pool means that the workers have finished; what they queued for this thread
        // still needs a turn of the event loop. Without both steps the checks below could pass
        // before the late answer had its chance to do harm.
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(shown.lines().size(), 1);
        QCOMPARE(shown.screen()->chips()->selected(), QVariant(int(StockPeriod::Today)));
        QVERIFY(!shown.screen()->loading());
    }
};

VELK_TEST(StockMovementsScreenTest)

#include "stock_movements_screen_test.moc"
