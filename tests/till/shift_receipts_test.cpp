#include "test_main.h"

#include "core/http/http.h"
#include "core/service/api_rejected.h"
#include "i18n/tools_l.h"
#include "till/receipts/shift_receipts.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

Json receiptRow(const char *id, Json total = 1000)
{
    return Json{{"id", id}, {"number", 1}, {"total", std::move(total)}};
}

QStringList idsOf(const std::optional<QList<Json>> &rows)
{
    QStringList ids;
    for (const Json &row : rows.value_or(QList<Json>()))
        ids.append(json::toText(row["id"]));
    return ids;
}

const QList<Json> kServiceOrder{receiptRow("A"), receiptRow("B"), receiptRow("C")};

} // namespace

// The shift receipts screen's state without its widgets: the rows newest
// first, what a failed load shows, loads overtaken by another, the chosen
// shift and the way back, a row's time and a refund queued offline.
class ShiftReceiptsTest : public QObject
{
    Q_OBJECT
private slots:
    // The cached rows show at once, the refreshed ones after; a failure
    // shows only when nothing is cached.
    void load_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("failure"); // "", "refused", "unreachable"
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("shown");
        const QStringList newestFirst{u"C"_s, u"B"_s, u"A"_s};
        QTest::newRow("answered") << true << u""_s << newestFirst << u""_s;
        QTest::newRow("unreachable, cached") << true << u"unreachable"_s << newestFirst << u""_s;
        QTest::newRow("refused, cached") << true << u"refused"_s << newestFirst << u""_s;
        QTest::newRow("unreachable, nothing cached") << false << u"unreachable"_s << QStringList()
                                                     << u"Нет связи с сервером: чеки видны только онлайн"_s;
        QTest::newRow("refused, nothing cached")
            << false << u"refused"_s << QStringList() << u"Недостаточно прав"_s;
    }
    void load()
    {
        QFETCH(bool, cached);
        QFETCH(QString, failure);
        QFETCH(QStringList, rows);
        QFETCH(QString, shown);
        ShiftReceipts state;
        const auto ticket = state.beginLoad(u"s-1"_s);
        QVERIFY(ticket);
        QCOMPARE(ticket->cacheName(), u"receipts.s-1"_s);
        const std::optional<QList<Json>> cache = cached ? std::optional(kServiceOrder) : std::nullopt;
        state.showCached(*ticket, cache);
        std::exception_ptr error;
        if (failure == u"refused")
            error = std::make_exception_ptr(ApiRejected(403, u"Недостаточно прав"_s));
        else if (failure == u"unreachable")
            error = std::make_exception_ptr(ConnectionFailure(u"no connection"_s));
        state.finishLoad(*ticket, cache, error);
        QCOMPARE(idsOf(state.rows()), rows);
        QCOMPARE(state.failureText(toolsL()), shown);
        QVERIFY(state.offersRetry());
    }

    // A load that ends after another shift was chosen, or after a newer
    // load began, changes nothing.
    void staleLoadChangesNothing()
    {
        ShiftReceipts state;
        const auto open = state.beginLoad(u"s-open"_s);
        state.choose(u"s-old"_s);
        const auto old = state.beginLoad(u"s-open"_s);
        QCOMPARE(old->shiftId, u"s-old"_s);
        state.showCached(*open, kServiceOrder);
        state.finishLoad(*open, std::nullopt, std::make_exception_ptr(ConnectionFailure(u"gone"_s)));
        QCOMPARE(state.rows(), std::nullopt);
        QCOMPARE(state.failure(), ShiftReceipts::Failure::None);
        state.finishLoad(*old, QList<Json>{receiptRow("X")}, nullptr);
        QCOMPARE(idsOf(state.rows()), QStringList{u"X"_s});

        const auto first = state.beginLoad(u"s-open"_s);
        const auto second = state.beginLoad(u"s-open"_s);
        state.finishLoad(*first, kServiceOrder, nullptr);
        QCOMPARE(idsOf(state.rows()), QStringList{u"X"_s});
        state.finishLoad(*second, kServiceOrder, nullptr);
        QCOMPARE(idsOf(state.rows()), (QStringList{u"C"_s, u"B"_s, u"A"_s}));
    }

    // Without an open shift and none chosen there is nothing to load and
    // nothing to retry; a chosen shift loads without an open one.
    void noShift()
    {
        ShiftReceipts state;
        QCOMPARE(state.beginLoad(std::nullopt), std::nullopt);
        QCOMPARE(state.failureText(toolsL()), u"Смена не открыта"_s);
        QVERIFY(!state.offersRetry());
        state.choose(u"s-old"_s);
        const auto ticket = state.beginLoad(std::nullopt);
        QVERIFY(ticket);
        QCOMPARE(ticket->shiftId, u"s-old"_s);
        QVERIFY(state.offersRetry());
    }

    // Back from a chosen shift returns to the open one with its rows to
    // load; back from the open shift closes the screen.
    void back()
    {
        ShiftReceipts state;
        state.choose(u"s-old"_s);
        const auto ticket = state.beginLoad(u"s-open"_s);
        state.finishLoad(*ticket, QList<Json>(), nullptr);
        QCOMPARE(state.rows(), std::optional(QList<Json>()));
        QCOMPARE(state.emptyText(toolsL()), u"В этой смене нет оплаченных чеков"_s);
        QVERIFY(!state.back());
        QCOMPARE(state.chosenShift(), std::nullopt);
        QCOMPARE(state.rows(), std::nullopt);
        QCOMPARE(state.shownShift(u"s-open"_s), std::optional(u"s-open"_s));
        QCOMPARE(state.emptyText(toolsL()), u"В этой смене пока нет оплаченных чеков"_s);
        QVERIFY(state.back());
    }

    void rowTime_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<std::optional<QString>>("time");
        QTest::newRow("UTC, shown local")
            << Json{{"createdAt", "2026-03-02T04:05:00.000Z"}} << std::optional(u"09:05"_s);
        QTest::newRow("without milliseconds")
            << Json{{"createdAt", "2026-03-02T23:59:30Z"}} << std::optional(u"04:59"_s);
        QTest::newRow("absent") << Json::object() << std::optional<QString>();
        QTest::newRow("unreadable") << Json{{"createdAt", "вчера"}} << std::optional<QString>();
        QTest::newRow("a number") << Json{{"createdAt", 1700000000}} << std::optional<QString>();
    }
    void rowTime()
    {
        QFETCH(Json, row);
        QFETCH(std::optional<QString>, time);
        QCOMPARE(ShiftReceipts::rowTime(row), time);
    }

    // A refund queued offline lowers that order's rows alone; a row without
    // a total counts it as 0.
    void lowered()
    {
        const QList<Json> rows{receiptRow("A", 1234500), receiptRow("B", 700), Json{{"id", "A"}},
                               Json("odd")};
        const QList<Json> out = ShiftReceipts::lowered(rows, u"A"_s, 500000);
        QVERIFY(out[0]["total"] == 734500);
        QVERIFY(out[1]["total"] == 700);
        QVERIFY(out[2]["total"] == -500000);
        QVERIFY(out[3] == Json("odd"));
    }
};

VELK_TEST(ShiftReceiptsTest)
#include "shift_receipts_test.moc"
