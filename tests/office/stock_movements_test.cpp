/*
 * Feeds stock history answers, written as JSON text, to StockHistory and checks what each movement
 * then shows. Single-row cases go through movementOf, which wraps one row in a whole answer; the
 * others build an answer and call historyOf. Malformed answers and a repeated key also go through
 * StockHistory::fromJson, which holds the text reader and the tree reader to the same results.
 * StockRange::of is checked on its own with a fixed moment. The expected labels are Russian and
 * the expected times depend on TZ, so both must be in place before the cases run.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "office/stock_history.h"
#include "office/stock_movement.h"
#include "office/stock_period.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// 2026-03-05T09:07:00Z as the device shows it in the zones the test runs under.
QString shownTime()
{
    // Every other value of TZ, unset included, falls through to the UTC+5 text, so a third zone
    // needs its own branch here and in periods_data. On 5 March New York is still on winter time,
    // UTC-5, which turns 09:07 into 04:07.
    const QByteArray zone = qgetenv("TZ");
    if (zone == "America/New_York")
        return u"05.03.2026 04:07"_s;
    return u"05.03.2026 14:07"_s; // a device at UTC+5
}

// Read from the text, as the page reads its answer.
StockHistory historyOf(const QByteArray &answer)
{
    return StockHistory::read(answer);
}

// Takes the members of one row without their braces and adds the braces and the required totals.
// The row text must hold the required keys and no trailing comma. The row is returned by value,
// since the history it comes from is a temporary.
StockMovement movementOf(const QByteArray &row)
{
    return historyOf(R"({"opening":0,"closing":0,"rows":[{)" + row + "}]}").rows.first();
}

} // namespace

// One item's movement history: how an answer is read, how each movement is
// labelled, and the instants each period asks for.
class StockMovementsTest : public QObject
{
    Q_OBJECT

private slots:
    // Labels come out in the current language, so it is fixed before the first case.
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void labels_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("opensDocument");
        const QString at = shownTime();
        // Ends in a comma, so each row has to go on with at least one more key.
        const QByteArray common =
            R"("at":"2026-03-05T09:07:00.000Z","balance":5,"costPerUnit":100,"value":200,)";
        // The sign decides the word: type writeoff with quantity 2 reads as a return, and with -2
        // in the next row as a write-off. Neither document has an id, so neither can be opened,
        // though both are numbered.
        QTest::newRow("a check's write-off that gives back is a return")
            << common + R"("type":"writeoff","quantity":2,"doc":{"kind":"order","number":7},"by":"Тимур")"
            << u"кг"_s << u"Чек №7"_s << at + u" · Возврат · Тимур"_s << u"+2 кг"_s << false;
        // The minus expected here is U+2212, not the ASCII hyphen; the two look alike but do not
        // compare equal.
        QTest::newRow("the same taking away is a write-off")
            << common + R"("type":"writeoff","quantity":-2,"doc":{"kind":"order","number":7})" << u"кг"_s
            << u"Чек №7"_s << at + u" · Списание"_s << u"\u22122 кг"_s << false;
        // The note is trimmed: its outer spaces do not reach the subtitle.
        QTest::newRow("a manual movement is titled by its type")
            << common + R"("type":"supply","quantity":3.5,"doc":{"kind":"manual"},"note":" привезли ")"
            << u"л"_s << u"Приход"_s << at + u" · привезли"_s << u"+3.5 л"_s << false;
        // The id is what lets the document be opened: the next purchase has the same number 15 but
        // no id. The note is sent too, yet stays out of the subtitle.
        QTest::newRow("a numbered purchase opens its order")
            << common +
                   R"("type":"supply","quantity":10,"doc":{"kind":"purchase","number":15,"id":"po-15"},"counterparty":"ФруктОпт","note":"скрыта")"
            << u"кг"_s << u"Закупка №15"_s << at + u" · Приход · ФруктОпт"_s << u"+10 кг"_s << true;
        QTest::newRow("a purchase without an id opens its details")
            << common + R"("type":"supply","quantity":10,"doc":{"kind":"purchase","number":15})" << u"кг"_s
            << u"Закупка №15"_s << at + u" · Приход"_s << u"+10 кг"_s << false;
        QTest::newRow("a note of spaces is not shown")
            << common + R"("type":"sale_deduction","quantity":-1,"doc":{"kind":"order"},"note":"   ")"
            << u"шт"_s << u"Чек"_s << at + u" · Продажа"_s << u"\u22121 шт"_s << false;
        // Both production rows have the same kind, so the title follows the type here. They carry
        // the same note, and it is shown only in the second.
        QTest::newRow("what production took hides its note")
            << common +
                   R"("type":"production_consume","quantity":-0.6,"doc":{"kind":"production"},"note":"тесто")"
            << u"kg"_s << u"Расход на производство"_s << at + u" · Расход на производство"_s
            << u"\u22120.6 kg"_s << false;
        QTest::newRow("the production line shows it")
            << common + R"("type":"production","quantity":1,"doc":{"kind":"production"},"note":"тесто")"
            << u"kg"_s << u"Производство"_s << at + u" · Производство · тесто"_s << u"+1 kg"_s << false;
        // With an empty unit the quantity stands alone, without a trailing space.
        QTest::newRow("a transfer with its number and a count")
            << common +
                   R"("type":"transfer","quantity":-4,"doc":{"kind":"transfer","number":"T-3","id":"tr-3"})"
            << u""_s << u"Перемещение №T-3"_s << at + u" · Перемещение"_s << u"\u22124"_s << true;
        // Zero gets neither plus nor minus. The number 4 is dropped from the title, yet the id
        // still lets the document be opened.
        QTest::newRow("a count is never numbered")
            << common +
                   R"("type":"inventory_adjust","quantity":0,"doc":{"kind":"count","number":4,"id":"sc-1"})"
            << u"шт"_s << u"Инвентаризация"_s << at + u" · Коррекция остатка"_s << u"0 шт"_s << true;
        // An unknown kind or type falls back to the general word instead of failing the read. The
        // counterparty is sent as the number 12 and shown as text.
        QTest::newRow("unknown kinds and types")
            << common + R"("type":"regrade","quantity":1,"doc":{"kind":"other"},"counterparty":12)" << u"шт"_s
            << u"Операция"_s << at + u" · Операция · 12"_s << u"+1 шт"_s << false;
    }
    void labels()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, unit);
        const StockMovement movement = movementOf(row);
        QTEST(movement.docLabel(), "title");
        QTEST(movement.subtitle(), "subtitle");
        QTEST(stockSigned(movement.quantity, unit), "quantity");
        QTEST(movement.opensDocument(), "opensDocument");
    }

    // The dishes of a check as sent; what the answer may leave out.
    void answer()
    {
        const StockHistory history = historyOf(
            R"({"opening":1.5,"closing":-0.25,"item":{"unit":"кг"},"rows":[
                {"at":"2026-03-05T09:07:00.000Z","type":"sale_deduction","quantity":-1.75,"balance":-0.25,
                 "doc":{"kind":"order","number":41,"id":"ord-41"},"costPerUnit":1234.5,"value":-2160.375,
                 "dishes":[{"name":"Лагман","quantity":1.50,"usesItem":true},{"name":"Чай","quantity":2}]}]})");
        QCOMPARE(stockQty(history.opening, history.unit), u"1.5 кг"_s);
        // stockQty writes the plain ASCII minus, unlike stockSigned.
        QCOMPARE(stockQty(history.closing, history.unit), u"-0.25 кг"_s);
        const StockMovement &sale = history.rows.first();
        QCOMPARE(sale.dishes().size(), 2);
        QCOMPARE(sale.dishes()[0].name, u"Лагман"_s);
        QCOMPARE(sale.dishes()[0].quantity, u"1.5"_s);
        QVERIFY(sale.dishes()[0].usesItem);
        QVERIFY(!sale.dishes()[1].usesItem);
        // Money is sent in hundredths and shown in whole units: 1234.5 is 12.345 and shows as 12,
        // while -2160.375 is -21.60375 and shows as -22, where cutting off the fraction would give
        // -21. An empty currency leaves no space behind.
        QCOMPARE(stockMoney(sale.costPerUnit, u"UZS"_s), u"12 UZS"_s);
        QCOMPARE(stockMoney(sale.value, u""_s), u"-22"_s);
        // Neither rows nor item is required: without them the list and the unit are empty.
        const StockHistory bare = historyOf(R"({"opening":0,"closing":0})");
        QVERIFY(bare.rows.isEmpty());
        QCOMPARE(bare.unit, QString());
    }

    // Each row keeps the dishes it was sent with, however like another
    // row's they are.
    void dishesOfEachRow()
    {
        const QByteArray row = R"({"at":"2026-03-05T09:07:00.000Z","type":"sale_deduction","quantity":-1,)"
                               R"("balance":1,"doc":{"kind":"order"},"costPerUnit":0,"value":0,"dishes":%1})";
        // The first and fifth lists are identical. The others each depart from them in one way:
        // usesItem left out, a quantity sent as a number, the order turned round, one dish fewer.
        // Only truly equal lists may be treated as one.
        const QList<QByteArray> dishes{
            R"([{"name":"Плов","quantity":"2","usesItem":true},{"name":"Чай","quantity":1}])",
            R"([{"name":"Плов","quantity":"2"},{"name":"Чай","quantity":1}])",
            R"([{"name":"Плов","quantity":2,"usesItem":true},{"name":"Чай","quantity":1}])",
            R"([{"name":"Чай","quantity":1},{"name":"Плов","quantity":"2","usesItem":true}])",
            R"([{"name":"Плов","quantity":"2","usesItem":true},{"name":"Чай","quantity":1}])",
            R"([{"name":"Плов","quantity":"2","usesItem":true}])"};
        QByteArray answer = R"({"opening":0,"closing":0,"rows":[)";
        // replace edits in place, so each pass works on a copy of the template. The last list is
        // found by its address and not its value, because lists repeat; dishes is const, so last()
        // does not detach it and the addresses agree.
        for (const QByteArray &list : dishes)
            answer += QByteArray(row).replace("%1", list) + (&list == &dishes.last() ? "]}" : ",");
        const StockHistory history = historyOf(answer);
        const QStringList expected{u"Плов 2 *, Чай 1"_s, u"Плов 2, Чай 1"_s,   u"Плов 2 *, Чай 1"_s,
                                   u"Чай 1, Плов 2 *"_s, u"Плов 2 *, Чай 1"_s, u"Плов 2 *"_s};
        QStringList read;
        for (const StockMovement &movement : history.rows) {
            QStringList parts;
            for (const StockMovement::Dish &dish : movement.dishes())
                parts.append(dish.name + u' ' + dish.quantity + (dish.usesItem ? u" *"_s : QString()));
            read.append(parts.join(u", "_s));
        }
        QCOMPARE(read, expected);
    }

    // Rows share what they have alike, and each still reads as it was
    // sent: who, the counterparty and the note, absent or empty, and texts
    // that would run together.
    void sharedPartsOfEachRow()
    {
        // The pair to watch is counterparty ab against counterparty a with by b: joined without a
        // separator, both give ab. The name Тимур likewise appears under either key.
        const QList<QByteArray> parts{R"("counterparty":"ФруктОпт","by":"Тимур")",
                                      R"("by":"Тимур")",
                                      R"("counterparty":"Тимур")",
                                      R"("by":"Тимур","note":"тесто")",
                                      R"("by":"Тимур","note":"")",
                                      R"("by":"Тимур","note":null)",
                                      R"("counterparty":12)",
                                      R"("counterparty":"ab")",
                                      R"("counterparty":"a","by":"b")",
                                      R"("by":"Тимур","dishes":[{"name":"Чай","quantity":1}])",
                                      R"("by":"Тимур")"};
        QByteArray answer = R"({"opening":0,"closing":0,"rows":[)";
        for (const QByteArray &part : parts) {
            answer += R"({"at":"2026-03-05T09:07:00.000Z","type":"sale_deduction","quantity":-1,"balance":1,)"
                      R"("doc":{"kind":"order"},"costPerUnit":0,"value":0,)" +
                      part + (&part == &parts.last() ? "}]}" : "},");
        }
        const StockHistory history = historyOf(answer);
        // Absent shows as a dash and empty as nothing, which keeps the two apart: a note sent as
        // empty text gives -|Тимур||0, one sent as null gives -|Тимур|-|0.
        const auto shown = [](const std::optional<QString> &text) { return text.value_or(u"-"_s); };
        QStringList read;
        for (const StockMovement &movement : history.rows)
            read.append(shown(movement.counterparty()) + u'|' + shown(movement.by()) + u'|' +
                        shown(movement.note()) + u'|' + QString::number(movement.dishes().size()));
        const QStringList expected{u"ФруктОпт|Тимур|-|0"_s, u"-|Тимур|-|0"_s, u"Тимур|-|-|0"_s,
                                   u"-|Тимур|тесто|0"_s,    u"-|Тимур||0"_s,  u"-|Тимур|-|0"_s,
                                   u"12|-|-|0"_s,           u"ab|-|-|0"_s,    u"a|b|-|0"_s,
                                   u"-|Тимур|-|1"_s,        u"-|Тимур|-|0"_s};
        QCOMPARE(read, expected);
    }

    // A document's number and id read back as they were sent, whatever
    // their form.
    void documentTexts_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("id");
        QTest::newRow("a running number")
            << R"("number":"50009","id":"ord-50009")"_ba << u"Чек №50009"_s << u"ord-50009"_s;
        // Reading 007 as a number would lose its zeros, in the title and in the id alike.
        QTest::newRow("leading zeros")
            << R"("number":"007","id":"ord-007")"_ba << u"Чек №007"_s << u"ord-007"_s;
        QTest::newRow("zero") << R"("number":"0","id":"ord-0")"_ba << u"Чек №0"_s << u"ord-0"_s;
        QTest::newRow("a number sent as one") << R"("number":41,"id":"41")"_ba << u"Чек №41"_s << u"41"_s;
        QTest::newRow("a fraction") << R"("number":7.5)"_ba << u"Чек №7.5"_s << u""_s;
        // The number has 24 digits, and the digits of the id are 2 to the 63rd power, one more
        // than a signed 64-bit integer holds; both must come back digit for digit.
        QTest::newRow("more digits than 64 bits")
            << R"("number":"123456789012345678901234","id":"x9223372036854775808")"_ba
            << u"Чек №123456789012345678901234"_s << u"x9223372036854775808"_s;
        QTest::newRow("no number at the end")
            << R"("number":"T-3a","id":"3-ord")"_ba << u"Чек №T-3a"_s << u"3-ord"_s;
        QTest::newRow("another script before it")
            << R"("number":"Чек-12","id":"№12")"_ba << u"Чек №Чек-12"_s << u"№12"_s;
        // An empty number still counts as a number and keeps the number sign; null in the next row
        // drops it. The id reads as empty text in both.
        QTest::newRow("empty texts") << R"("number":"","id":"")"_ba << u"Чек №"_s << u""_s;
        QTest::newRow("none") << R"("number":null,"id":null)"_ba << u"Чек"_s << u""_s;
    }
    void documentTexts()
    {
        QFETCH(QByteArray, doc);
        const StockMovement movement =
            movementOf(R"("at":"2026-03-05T09:07:00.000Z","type":"sale_deduction","quantity":-1,"balance":1,)"
                       R"("costPerUnit":0,"value":0,"doc":{"kind":"order",)" +
                       doc + "}");
        QTEST(movement.docLabel(), "title");
        QTEST(movement.docId.text(), "id");
    }

    // A required key missing or of another type fails the whole answer.
    void shapeErrors_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("no opening") << R"({"closing":0})"_ba;
        QTest::newRow("closing as text") << R"({"opening":0,"closing":"0"})"_ba;
        QTest::newRow("rows not a list") << R"({"opening":0,"closing":0,"rows":{}})"_ba;
        QTest::newRow("a row without its document")
            << R"({"opening":0,"closing":0,"rows":[{"at":"2026-03-05T09:07:00Z","type":"supply","quantity":1,"balance":1,"costPerUnit":0,"value":0}]})"_ba;
        QTest::newRow("a row without its time")
            << R"({"opening":0,"closing":0,"rows":[{"type":"supply","quantity":1,"balance":1,"doc":{},"costPerUnit":0,"value":0}]})"_ba;
        QTest::newRow("a dish without its quantity")
            << R"({"opening":0,"closing":0,"rows":[{"at":"2026-03-05T09:07:00Z","quantity":1,"balance":1,"doc":{},"costPerUnit":0,"value":0,"dishes":[{"name":"Чай"}]}]})"_ba;
    }
    void shapeErrors()
    {
        QFETCH(QByteArray, answer);
        // These answers are valid JSON with a wrong shape, so in the second check parse succeeds
        // and the error has to come from fromJson.
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, historyOf(answer));
        QVERIFY_THROWS_EXCEPTION(JsonShapeError, StockHistory::fromJson(json::parse(answer)));
    }

    // Read row by row from the text, an answer reads as from its tree: a
    // repeated "rows" keeps only the last list, and text that is not JSON
    // is refused as such.
    void textReadsAsTree()
    {
        const QByteArray row =
            R"({"at":"2026-03-05T09:07:00.000Z","type":"supply","quantity":%1,"balance":1,)"
            R"("doc":{"kind":"purchase","number":15},"costPerUnit":0,"value":0})";
        // The first rows list comes before opening and item, so the text reader cannot count on
        // the order of the keys. Keeping both lists would give three rows, with quantities 1, 2
        // and 3; only 2 and 3 may remain.
        const QByteArray answer = R"({"rows":[)" + QByteArray(row).replace("%1", "1") +
                                  R"(],"opening":0.125,"closing":2,"item":{"unit":"кг"},"rows":[)" +
                                  QByteArray(row).replace("%1", "2") + "," +
                                  QByteArray(row).replace("%1", "3") + "]}";
        const StockHistory streamed = historyOf(answer);
        const StockHistory tree = StockHistory::fromJson(json::parse(answer));
        QCOMPARE(streamed.rows.size(), 2);
        QCOMPARE(tree.rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(stockSigned(streamed.rows[i].quantity, streamed.unit),
                     stockSigned(tree.rows[i].quantity, tree.unit));
            QCOMPARE(streamed.rows[i].docLabel(), tree.rows[i].docLabel());
        }
        QCOMPARE(stockQty(streamed.opening, streamed.unit), u"0.125 кг"_s);
        // The brace opened inside rows is never closed, so this fails as text, with an error of
        // another type than a wrong shape gives.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, historyOf(R"({"opening":0,"closing":0,"rows":[{]})"_ba));
    }

    // Up to local midnight at the start of tomorrow, back by exact hours: in
    // New York the month reaches over the clock change of 8 March and starts
    // an hour off midnight.
    void periods_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const bool newYork = qgetenv("TZ") == "America/New_York";
        // The end is the midnight that closes 20 March on the device: 04:00Z on the 21st in New
        // York, by then at UTC-4, and 19:00Z on the 20th at UTC+5.
        const QString end = newYork ? u"2026-03-21T04:00:00.000Z"_s : u"2026-03-20T19:00:00.000Z"_s;
        QTest::newRow("today") << int(StockPeriod::Today)
                               << (newYork ? u"2026-03-20T04:00:00.000Z"_s : u"2026-03-19T19:00:00.000Z"_s)
                               << end;
        QTest::newRow("week") << int(StockPeriod::Week)
                              << (newYork ? u"2026-03-14T04:00:00.000Z"_s : u"2026-03-13T19:00:00.000Z"_s)
                              << end;
        // Thirty times 24 hours before the end. From 21 March 04:00Z that is 19 February 04:00Z,
        // which in New York, then at UTC-5, is 23:00 on 18 February.
        QTest::newRow("month") << int(StockPeriod::Month)
                               << (newYork ? u"2026-02-19T04:00:00.000Z"_s : u"2026-02-18T19:00:00.000Z"_s)
                               << end;
        // All time has no bounds; iso turns an absent bound into empty text.
        QTest::newRow("all time") << int(StockPeriod::All) << QString() << QString();
    }
    void periods()
    {
        QFETCH(int, period);
        const QDateTime now(QDate(2026, 3, 20), QTime(15, 0), Qt::UTC);
        const StockRange range = StockRange::of(StockPeriod(period), now);
        const auto iso = [](const std::optional<QDateTime> &at) {
            return at ? at->toUTC().toString(Qt::ISODateWithMs) : QString();
        };
        QTEST(iso(range.from), "from");
        QTEST(iso(range.to), "to");
        // A failed QTEST leaves the function, so from holds a value once this is reached.
        if (qgetenv("TZ") == "America/New_York" && period == int(StockPeriod::Month))
            QCOMPARE(range.from->toLocalTime().time(), QTime(23, 0));
    }
};

VELK_TEST(StockMovementsTest)

#include "stock_movements_test.moc"
