/*
 * Checks how a report tab's items are grouped for the screen and flattened into blocks for print,
 * how report JSON is read, and how stat tiles are laid out. Items made by the report functions go
 * to placeReportItems, which gives runs of neighbouring items, and to printBlocks, which gives the
 * printable content in the same order. The JSON tests accept either a result or a JsonShapeError,
 * depending on the row. The grid test needs no widgets, only a width and a number of items.
 */
#include "test_main.h"

#include "office/reports/report_kit.h"
#include "office/reports/stat_tile_grid.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

using Kind = ReportItem::Kind;

// Turns one letter of the placing table into an item. The letter m gives a single item that stands
// for three rows, so it counts once in the expected runs. A letter without a case of its own, v
// among them, gives a view.
ReportItem itemOf(char kind)
{
    switch (kind) {
    case 'h':
        return reportSection(u"Оплаты"_s);
    case 'r':
        return reportRow(u"Наличные"_s, u"1 200"_s);
    case 'n':
        return reportNote(u"Без учёта возвратов"_s);
    case 's':
        return reportStats({{u"Выручка"_s, u"10"_s}});
    case 'm':
        return reportRows(3, [](int row) { return reportRow(u"Чек №%1"_s.arg(row), u"−100"_s); });
    default:
        return reportView([](QWidget *) { return nullptr; });
    }
}

} // namespace

class ReportKitTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Items by letter: h heading, r row, n note, s stats, v a view, m rows
    // made as needed.
    // Placed: each (first, count).
    void placing_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QList<int>>("placed"); // first, count, first, count...
        QTest::newRow("headings, notes and rows share a column") << u"hrrnr"_s << QList<int>{0, 5};
        QTest::newRow("no items") << u""_s << QList<int>{};
        QTest::newRow("all rows: one column") << u"rrrr"_s << QList<int>{0, 4};
        // Items 0 and 1 share a column, the view at 2 stands alone and the rows at 3 and 4 start a
        // new column, hence (0, 2), (2, 1), (3, 2).
        QTest::newRow("a view splits rows") << u"rrvrr"_s << QList<int>{0, 2, 2, 1, 3, 2};
        QTest::newRow("tiles split headings") << u"hhshr"_s << QList<int>{0, 2, 2, 1, 3, 2};
        QTest::newRow("tiles and views stand alone") << u"svs"_s << QList<int>{0, 1, 1, 1, 2, 1};
        // The counts are of items, not of rows: both m items hold three rows each, yet the run is
        // 5 long.
        QTest::newRow("rows made as needed join the column") << u"hmrnm"_s << QList<int>{0, 5};
        QTest::newRow("tiles split rows made as needed") << u"msm"_s << QList<int>{0, 1, 1, 1, 2, 1};
    }
    void placing()
    {
        QFETCH(QString, items);
        QFETCH(QList<int>, placed);
        QList<ReportItem> list;
        for (const QChar c : items)
            list.append(itemOf(char(c.unicode())));
        QList<int> flat;
        // The pairs are laid end to end to match the table's flat list. A run that is missing or
        // out of order therefore fails the comparison.
        for (const auto &[first, count] : placeReportItems(list))
            flat << first << count;
        QCOMPARE(flat, placed);
    }

    void blocksFollowTheItems()
    {
        const auto red = std::optional<QRgb>(0xFFD70015);
        // The row's action captures this flag by reference, so the flag has to be declared before
        // the tab and outlive any call of the action.
        bool tapped = false;
        const ReportTab tab = reportList({
            reportSection(u"Оплаты"_s),
            reportRow(u"Наличные"_s, u"1 200"_s, u""_s, red, [&tapped] { tapped = true; }),
            reportStats({{u"Выручка"_s, u"10 000"_s}, {u"Чеки"_s, u"12"_s}},
                        {ReportDelta{u"▲ 12%"_s, 0xFF248A3D}, std::nullopt}),
            reportNote(u"Без учёта возвратов"_s),
            reportRows(2, [](int row) { return reportRow(u"Чек №%1"_s.arg(row + 1), u"−100"_s); }),
            reportView([](QWidget *) { return nullptr; }),
        });
        // The sub line is set but empty, which differs from an unset one: the block has to carry
        // the empty text on, while the lines made by reportRows below have std::nullopt there.
        ReportLine line;
        line.label = u"Наличные"_s;
        line.sub = u""_s;
        line.value = u"1 200"_s;
        line.colour = red;
        // The change is joined to its tile's value in parentheses and loses its colour, and a tile
        // without a change keeps its plain value. The reportRows item becomes one line per row,
        // called with 0 and 1 and labelled from 1. The view leaves no block.
        const QList<ReportBlock> expected{
            ReportHeading{u"Оплаты"_s},
            line,
            ReportStats{{{u"Выручка"_s, u"10 000 (▲ 12%)"_s}, {u"Чеки"_s, u"12"_s}}},
            ReportNote{u"Без учёта возвратов"_s},
            ReportLine{u"Чек №1"_s, std::nullopt, u"−100"_s},
            ReportLine{u"Чек №2"_s, std::nullopt, u"−100"_s},
        };
        QCOMPARE(printBlocks(tab), expected);
        // A row keeps its action for the view; the tiles keep what they show.
        tab.items[1].onTap();
        QVERIFY(tapped);
        QCOMPARE(tab.items[2].stats[0].second, u"10 000"_s);
        // The same tab printed twice gives the same blocks: nothing depends
        // on what was built last.
        QCOMPARE(printBlocks(tab), expected);
    }

    void emptyAndMissingTabsPrintNothing()
    {
        QVERIFY(printBlocks(reportList({})).isEmpty());
        // This tab prints nothing, just like an empty one, so needsNewerServer is what tells the
        // two apart.
        const ReportTab missing = reportNoExt();
        QVERIFY(missing.needsNewerServer);
        QVERIFY(printBlocks(missing).isEmpty());
        QVERIFY(!reportList({}).needsNewerServer);
    }

    void listOf_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("size"); // -1: fails
        // Null counts as an empty list, while another value that is not an array is an error.
        QTest::newRow("null is no list") << u"null"_s << 0;
        QTest::newRow("an array's elements") << uR"([{"a":1},{"b":2}])"_s << 2;
        QTest::newRow("an empty array") << u"[]"_s << 0;
        QTest::newRow("an object is not a list") << uR"({"a":1})"_s << -1;
        QTest::newRow("a number is not a list") << u"3"_s << -1;
    }
    void listOf()
    {
        QFETCH(QString, json);
        QFETCH(int, size);
        const Json value = Json::parse(json.toStdString());
        try {
            // No list has the size -1, so a row that expects a failure also fails here if nothing
            // is thrown.
            const QList<Json> list = reportListOf(value);
            QCOMPARE(int(list.size()), size);
        } catch (const JsonShapeError &) {
            QCOMPARE(size, -1);
        }
    }

    void ext_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("answer"); // 0 none, 1 the object, -1 fails
        // A null document, an absent key and a null key all mean that there is no extended part,
        // which is a normal answer and not an error.
        QTest::newRow("no document") << u"null"_s << 0;
        QTest::newRow("no key") << uR"({"sales":{}})"_s << 0;
        QTest::newRow("null key") << uR"({"extended":null})"_s << 0;
        QTest::newRow("an object") << uR"({"extended":{"hours":[]}})"_s << 1;
        QTest::newRow("not an object") << uR"({"extended":[1]})"_s << -1;
    }
    void ext()
    {
        QFETCH(QString, document);
        QFETCH(int, answer);
        // The document is kept in a variable because the result is a pointer: a temporary would be
        // gone before the checks below read through it.
        const Json doc = Json::parse(document.toStdString());
        try {
            const Json *found = reportExt(doc);
            QCOMPARE(found != nullptr, answer == 1);
            if (found)
                QVERIFY(found->contains("hours"));
        } catch (const JsonShapeError &) {
            QCOMPARE(answer, -1);
        }
    }

    void tileGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("rows");
        // The expected widths leave gaps of 8: four tiles of 169 and three gaps make exactly 700.
        // Three tiles are not stretched over the fourth place.
        QTest::newRow("three on a wide page take four places") << 700 << 3 << 4 << 4 << 169 << 1;
        QTest::newRow("three at 500") << 500 << 3 << 3 << 3 << 161 << 1;
        QTest::newRow("ten at 1000: six and four") << 1000 << 10 << 6 << 6 << 160 << 2;
        QTest::newRow("below 150: one column") << 149 << 3 << 1 << 1 << 149 << 3;
        QTest::newRow("no room at all") << 0 << 2 << 1 << 1 << 0 << 2;
        // There is room for two columns, but perRow drops to 1 and the single tile takes all 400.
        // At 600, with three columns, a single tile keeps its normal width of 194.
        QTest::newRow("one on a narrow page fills it") << 400 << 1 << 2 << 1 << 400 << 1;
        QTest::newRow("at most eight columns") << 2000 << 12 << 8 << 8 << 243 << 2;
        // Four tiles of 150 would fill 600 without any gaps, so once the gaps are counted only
        // three columns fit.
        QTest::newRow("wide but room for two only") << 600 << 1 << 3 << 3 << 194 << 1;
        QTest::newRow("no items") << 700 << 0 << 4 << 4 << 169 << 0;
    }
    void tileGrid()
    {
        QFETCH(int, width);
        QFETCH(int, items);
        QFETCH(int, columns);
        QFETCH(int, perRow);
        QFETCH(int, tileWidth);
        QFETCH(int, rows);
        const StatTileGrid grid = StatTileGrid::at(width, items);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.perRow, perRow);
        QCOMPARE(grid.tileWidth, tileWidth);
        QCOMPARE(grid.rows, rows);
        // The last tile of a full row ends at the width or just inside it.
        if (items > 0 && width > 0) {
            // Whole-number division may leave up to perRow - 1 units over. At 500, two gaps of 8
            // leave 484 for three tiles of 161 with 1 left over, so the row ends at 499.
            const int end = grid.x(perRow - 1) + grid.tileWidth;
            QVERIFY(end <= width && end > width - perRow);
        }
    }
};

VELK_TEST(ReportKitTest)
#include "report_kit_test.moc"
