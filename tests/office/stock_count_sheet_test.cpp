/*
 * Drives StockCountSheet through the life of a stock count and checks the texts and JSON it gives
 * back. Small helpers build the count that a service would answer with; a test loads it, types
 * quantities by product id, then reads differences, money sums or the lines to send. Saving
 * follows a fixed order: buildLines() hands out lines with a revision, saved() reports that
 * revision back, and the next load() then replaces the texts saved by it while newer typing stays.
 * Money goes in as minor units, a hundredth of what is shown, and is rounded to whole units for
 * display.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/inventory_l.h"
#include "office/stock_count_sheet.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The expected strings in the tests are Russian, so inventoryL() has to yield the Russian texts
// when they run.
const InventoryL &ruTexts()
{
    return inventoryL();
}

// The whole answer for one count, with fixed id and starter; the tests vary just the status and
// the lines.
Json countOf(const char *status, Json lines)
{
    return {{"id", "sc-1"}, {"status", status}, {"startedByName", "Анна"}, {"lines", std::move(lines)}};
}

// Null means two different things here: a null expected quantity or cost leaves its key out, while
// a null counted quantity is written as null, the form of a line not counted yet.
Json lineOf(const char *id, const char *unit, Json expected, Json counted, Json cost)
{
    Json line{{"productId", id}, {"name", std::string("Товар ") + id}, {"unit", unit}};
    if (!expected.is_null())
        line["expectedQuantity"] = expected;
    line["countedQuantity"] = counted;
    if (!cost.is_null())
        line["costPerUnit"] = cost;
    return line;
}

// Expected bodies are parsed and dumped the same way before comparing, so their line breaks and
// indents do not matter. Comparing the text also tells 2000 from 2000.0, which comparing JSON
// values would not.
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// Drops the revision that comes with the lines, so a test that goes on to saved() calls
// buildLines() itself.
QString sent(const StockCountSheet &sheet)
{
    return dumped(sheet.buildLines().lines);
}

} // namespace

// Each test builds its own sheet, so no typed text or revision passes from one test or row to the
// next.
class StockCountSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void differenceOfALine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("cost"); // -1: none
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text"); // "": no difference
        QTest::addColumn<int>("tone");
        // The no-break space gets a name because in a literal it would look like an ordinary
        // blank.
        const QString nb(QChar(0x00A0));
        // Tones travel through the table as plain numbers, matching the int column.
        const int loss = int(StockCountSheet::Tone::Loss);
        const int gain = int(StockCountSheet::Tone::Gain);
        const int even = int(StockCountSheet::Tone::Even);
        // 7.5 - 10 = -2.5, times 1500 is -3750 minor units or -37.50, and the half is rounded away
        // from zero to -38.
        QTest::newRow("shortage with money")
            << u"7,5"_s << 10 << 1500 << u"кг"_s << u"Разница: -2.5"_s + nb + u"кг · -38"_s << loss;
        QTest::newRow("surplus with money")
            << u"5"_s << 4 << 250 << u"шт"_s << u"Разница: +1"_s + nb + u"шт · +3"_s << gain;
        QTest::newRow("equal") << u"4"_s << 4 << 250 << u"шт"_s << u"сошлось"_s << even;
        // The difference of 0.0004 vanishes when rounded to thousandths, so the line reads as
        // equal rather than as a surplus of 0.
        QTest::newRow("a hair below a thousandth is even")
            << u"4,0004"_s << 4 << 250 << u"шт"_s << u"сошлось"_s << even;
        QTest::newRow("cost 0: no money")
            << u"12"_s << 10 << 0 << u"л"_s << u"Разница: +2"_s + nb + u"л"_s << gain;
        QTest::newRow("no cost: no money")
            << u"8"_s << 10 << -1 << u"л"_s << u"Разница: -2"_s + nb + u"л"_s << loss;
        // 2000 - 10 = 1990, times 100000 minor units is 1 990 000 in whole units. The typed blank
        // is accepted as grouping.
        QTest::newRow("groups are no-break")
            << u"2 000"_s << 10 << 100000 << u"шт"_s
            << u"Разница: +1"_s + nb + u"990"_s + nb + u"шт · +1"_s + nb + u"990"_s + nb + u"000"_s << gain;
        // Text that is no number, like an empty field, gives no difference at all, although the
        // line has a book quantity.
        QTest::newRow("not a number") << u"abc"_s << 10 << 100 << u"шт"_s << QString() << even;
        QTest::newRow("empty") << QString() << 10 << 100 << u"шт"_s << QString() << even;
    }

    void differenceOfALine()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        QFETCH(int, cost);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QFETCH(int, tone);
        StockCountSheet sheet;
        // The line is loaded as not counted, so the quantity compared below can come just from the
        // typed text. The bytes behind constData() live until the end of this statement, and
        // lineOf() has copied them into the JSON by then.
        sheet.load(countOf("completed", Json::array({lineOf("p1", unit.toUtf8().constData(), expected,
                                                            nullptr, cost < 0 ? Json() : Json(cost))})));
        sheet.type(u"p1"_s, typed);
        const auto difference = sheet.difference(sheet.lines()[0], ruTexts());
        QCOMPARE(difference.has_value(), !text.isEmpty());
        // Rows without a difference end here; the optional is dereferenced below.
        if (!difference)
            return;
        QCOMPARE(difference->text, text);
        QCOMPARE(int(difference->tone), tone);
    }

    void withoutBookQuantitiesThereIsNothingToCompare()
    {
        StockCountSheet sheet;
        // With no expected quantity on the line the sheet has no book, and a counted 3 at a cost
        // of 100 still yields neither difference nor sum.
        sheet.load(countOf("open", Json::array({lineOf("p1", "кг", nullptr, 3, 100)})));
        QVERIFY(!sheet.hasBook());
        QVERIFY(!sheet.difference(sheet.lines()[0], ruTexts()));
        QCOMPARE(sheet.valueSummary(ruTexts()), QString());
    }

    void completionMessageAndSummary()
    {
        StockCountSheet sheet;
        // Line a is 2 short at 1000, which is 2000 minor units or 20. Line b is 1 over at 550,
        // 5.50 shown as 6. Line c was not counted: it enters neither sum and appears as the one
        // unchanged position in the completion message.
        sheet.load(
            countOf("completed", Json::array({lineOf("a", "кг", 10, 8, 1000), lineOf("b", "шт", 1, 2, 550),
                                              lineOf("c", "шт", 5, nullptr, 100)})));
        QCOMPARE(sheet.valueSummary(ruTexts()), u"Недостача: -20 · Излишек: +6"_s);
        QCOMPARE(sheet.completionMessage(ruTexts()),
                 u"Недостача: -20\nИзлишек: +6\n1 позиций останется без изменений (не считали)\n\n"
                 "Остатки будут исправлены по факту пересчёта. Отменить проведение сможет владелец или "
                 "администратор."_s);
    }

    void sumsAreRoundedOnceAtTheEnd()
    {
        // Three halves of a minor unit: each rounded alone they would make 3.
        StockCountSheet sheet;
        sheet.load(
            countOf("completed", Json::array({lineOf("a", "кг", 1, 0.5, 1), lineOf("b", "кг", 1, 0.5, 1),
                                              lineOf("c", "кг", 1, 0.5, 1), lineOf("d", "кг", 1, 1, 1)})));
        const StockCountSheet::Values values = sheet.values();
        // The shortage is kept as a positive amount; the minus sign is added in the texts.
        QCOMPARE(values.shortage, 2);
        QCOMPARE(values.surplus, 0);
        QCOMPARE(values.uncounted, 0);
        // Two minor units show as 0, yet the shortage line stays, because it depends on the exact
        // sum and not on the rounded text. The zero surplus and the zero uncounted lines are left
        // out.
        QCOMPARE(sheet.completionMessage(ruTexts()),
                 u"Недостача: -0\n\nОстатки будут исправлены по факту пересчёта. Отменить проведение сможет "
                 "владелец или администратор."_s);
    }

    void evenCountHasNoSummaryAndAClosingOnlyMessage()
    {
        StockCountSheet sheet;
        sheet.load(countOf("completed", Json::array({lineOf("a", "кг", 10, 10, 1000)})));
        QCOMPARE(sheet.valueSummary(ruTexts()), QString());
        QCOMPARE(sheet.completionMessage(ruTexts()), ruTexts().completeClosing);
    }

    void linesToSend_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("body");
        QTest::newRow("comma decimal") << u"1,5"_s << uR"([{"productId":"p1","countedQuantity":1.5}])"_s;
        QTest::newRow("spaces around and inside")
            << u" 2 000 "_s << uR"([{"productId":"p1","countedQuantity":2000}])"_s;
        // Clearing a field is an edit too: it sends null, which takes a count back, whereas
        // unreadable text keeps the line out of the body.
        QTest::newRow("cleared") << u"  "_s << uR"([{"productId":"p1","countedQuantity":null}])"_s;
        QTest::newRow("not a number") << u"abc"_s << u"[]"_s;
        // The quantity must reach the JSON as 0.1, without binary digits trailing behind it.
        QTest::newRow("exact") << u"0,1"_s << uR"([{"productId":"p1","countedQuantity":0.1}])"_s;
    }

    void linesToSend()
    {
        QFETCH(QString, typed);
        QFETCH(QString, body);
        StockCountSheet sheet;
        sheet.load(countOf("open", Json::array({lineOf("p1", "кг", nullptr, nullptr, 10)})));
        sheet.type(u"p1"_s, typed);
        QCOMPARE(sent(sheet), dumped(json::parse(body.toStdString())));
    }

    void untouchedCountSendsOnlyItsLoadedLinesInTheirOrder()
    {
        StockCountSheet sheet;
        // Loading makes texts for p2 and p3, which have a count, and none for p1. Typing p1 then
        // adds it behind them, so it is sent last although it is the first line of the count.
        sheet.load(countOf(
            "open", Json::array({lineOf("p1", "кг", nullptr, nullptr, 10), lineOf("p2", "кг", nullptr, 5, 10),
                                 lineOf("p3", "кг", nullptr, 1.5, 10)})));
        QVERIFY(!sheet.isChanged());
        QCOMPARE(sheet.text(u"p2"_s), u"5"_s);
        QCOMPARE(sheet.text(u"p3"_s), u"1.5"_s);
        sheet.type(u"p1"_s, u"3"_s);
        QVERIFY(sheet.isChanged());
        QCOMPARE(sent(sheet),
                 dumped(json::parse(
                     R"([{"productId":"p2","countedQuantity":5},{"productId":"p3","countedQuantity":1.5},
                                        {"productId":"p1","countedQuantity":3}])")));
    }

    void typingDuringASaveSurvivesItsReload()
    {
        StockCountSheet sheet;
        sheet.load(countOf("open", Json::array({lineOf("a", "кг", nullptr, nullptr, 10),
                                                lineOf("b", "кг", nullptr, nullptr, 10),
                                                lineOf("c", "кг", nullptr, 4, 10)})));
        sheet.type(u"a"_s, u"7,5"_s);
        sheet.type(u"c"_s, u"4,0"_s);
        // The revision marks what this save covers: a as 7,5 and c as 4,0. Both edits below come
        // after it.
        const StockCountSheet::Outgoing save = sheet.buildLines();
        // While the save is under way: B typed, A changed.
        sheet.type(u"b"_s, u"2"_s);
        sheet.type(u"a"_s, u"9"_s);
        // Must come before the load: texts not reported as saved would outlive it, and c would
        // keep 4,0 instead of taking the service's 4.
        sheet.saved(save.revision);
        sheet.load(countOf(
            "open", Json::array({lineOf("a", "кг", nullptr, 7.5, 10), lineOf("b", "кг", nullptr, nullptr, 10),
                                 lineOf("c", "кг", nullptr, 4, 10)})));
        // The service answers with the 7.5 that was saved, but a was edited after that revision,
        // so the newer 9 wins.
        QCOMPARE(sheet.text(u"a"_s), u"9"_s);
        QCOMPARE(sheet.text(u"b"_s), u"2"_s);
        QCOMPARE(sheet.text(u"c"_s), u"4"_s); // saved and not touched since: the service's text
        QVERIFY(sheet.isChanged());
        const StockCountSheet::Outgoing again = sheet.buildLines();
        // In the order the texts were first made: C came with the first load.
        QCOMPARE(dumped(again.lines),
                 dumped(json::parse(
                     R"([{"productId":"c","countedQuantity":4},{"productId":"a","countedQuantity":9},
                                {"productId":"b","countedQuantity":2}])")));
        sheet.saved(again.revision);
        sheet.load(
            countOf("open", Json::array({lineOf("a", "кг", nullptr, 9, 10), lineOf("b", "кг", nullptr, 2, 10),
                                         lineOf("c", "кг", nullptr, 4, 10)})));
        QVERIFY(!sheet.isChanged());
    }

    void aLoadWithoutASaveKeepsUnsavedTexts()
    {
        // A retry after a failed load: what was typed and not saved stays, and still counts as changed.
        StockCountSheet sheet;
        sheet.load(countOf("open", Json::array({lineOf("a", "кг", nullptr, 3, 10)})));
        sheet.type(u"a"_s, u"6"_s);
        sheet.load(countOf("open", Json::array({lineOf("a", "кг", nullptr, 3, 10)})));
        QCOMPARE(sheet.text(u"a"_s), u"6"_s);
        QVERIFY(sheet.isChanged());
    }

    void loadedQuantityText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << u"5"_s << u"5"_s;
        QTest::newRow("whole as a fraction") << u"5.0"_s << u"5"_s;
        QTest::newRow("fraction") << u"1.5"_s << u"1.5"_s;
        // The field needs a plain decimal, as an exponent is nothing a person would type there.
        QTest::newRow("tiny fraction in plain notation") << u"1e-7"_s << u"0.0000001"_s;
        // The value column holds JSON source, so the inner quotes make this a text. It is shown
        // untouched, comma included.
        QTest::newRow("a text as it is") << uR"("1,25")"_s << u"1,25"_s;
    }

    void loadedQuantityText()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(StockCountSheet::loadedText(json::parse(value.toStdString())), text);
    }

    void columnWeights()
    {
        // The switch lies at 600 itself, which already takes the first set of weights. The outer
        // brackets keep the commas from splitting the macro's arguments.
        QCOMPARE(StockCountSheet::columnWeights(600), (std::array<int, 3>{5, 3, 3}));
        QCOMPARE(StockCountSheet::columnWeights(599), (std::array<int, 3>{4, 2, 4}));
    }
};

VELK_TEST(StockCountSheetTest)

#include "stock_count_sheet_test.moc"
