/*
 * Feeds ColumnLayout::of a pattern of groups, a width and an optional column limit, and compares
 * the result as text. Each data row goes through groupsOf to build the input and through shown to
 * flatten slots and wide block into one string, so a single comparison covers positions, widths
 * and the groups dealt to each slot. The same input is then laid out right to left and checked as
 * the mirror image of the first result, so the table needs no second expected text.
 */
#include "test_main.h"

#include "office/column_layout.h"

#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace Qt::StringLiterals;

namespace {

// Groups from a pattern: one letter a group, "w" wide, anything else not.
QList<TileGroup> groupsOf(const QString &pattern)
{
    QList<TileGroup> groups;
    for (const QChar letter : pattern)
        groups.append({.title = QString(letter), .wide = letter == u'w'});
    return groups;
}

// Rounds to two decimals and drops trailing zeros, so thirds can be written in the table: (690 -
// 32 - 20) / 3 reads 212.67, while 216.0 reads 216.
QString number(double value)
{
    return QString::number(std::round(value * 100) / 100, 'g', 10);
}

// "x+width:groups" a slot, slots joined by " | ", the wide block last as
// "wide g at x+width".
QString shown(const ColumnLayout &layout)
{
    QStringList parts;
    // A slot without groups still prints, as in "461.33+212.67:", so empty columns are part of the
    // comparison.
    for (const ColumnSlot &slot : layout.columnSlots) {
        QStringList groups;
        for (int g : slot.groups)
            groups.append(QString::number(g));
        parts.append(number(slot.x) + u'+' + number(slot.width) + u':' + groups.join(u','));
    }
    if (layout.wideGroup >= 0)
        parts.append(
            u"wide %1 at %2+%3"_s.arg(layout.wideGroup).arg(number(layout.wideX), number(layout.wideWidth)));
    return parts.join(u" | "_s);
}

} // namespace

class ColumnLayoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The hub's groups are "awa": personal, the wide till, service.
    void layout_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("limit"); // 0: none
        QTest::addColumn<ColumnLayout::Kind>("kind");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("expected");
        using K = ColumnLayout::Kind;
        QTest::newRow("229: compact") << "awa" << 229.0 << 0 << K::Compact << 1 << "";
        // 460 less 16 at either side and 10 between leaves 418, so 209 a column, and the second
        // starts at 16 + 209 + 10 = 235. With two columns the wide group is dealt like any other.
        QTest::newRow("460: two columns, round-robin")
            << "awa" << 460.0 << 0 << K::Plain << 2 << "16+209:0,2 | 235+209:1";
        // The block starts at the second column and takes in the gap: 2 * 212.67 + 10 = 435.33.
        QTest::newRow("690: the wide group over the last two")
            << "awa" << 690.0 << 0 << K::Wide << 3
            << "16+212.67:0 | 238.67+212.67:2 | 461.33+212.67: | wide 1 at 238.67+435.33";
        QTest::newRow("1150: five when the groups allow")
            << "aaaaa" << 1150.0 << 0 << K::Plain << 5
            << "16+215.6:0 | 241.6+215.6:1 | 467.2+215.6:2 | 692.8+215.6:3 | 918.4+215.6:4";
        QTest::newRow("limit 4 at 1500") << "aaaaaa" << 1500.0 << 4 << K::Plain << 4
                                         << "16+359.5:0,4 | 385.5+359.5:1,5 | 755+359.5:2 | 1124.5+359.5:3";
        QTest::newRow("one group, limit 3 at 700: first of three slots")
            << "a" << 700.0 << 3 << K::Plain << 3 << "16+216:0 | 242+216: | 468+216:";
        QTest::newRow("one group, limit 3 at 200: one compact button")
            << "a" << 200.0 << 3 << K::Compact << 1 << "";
        // Without a limit two groups get two columns, though this width has room for five. With
        // limit 9 in the next row the five stand and the last three stay empty.
        QTest::newRow("two groups at 1150 without a limit")
            << "aa" << 1150.0 << 0 << K::Plain << 2 << "16+554:0 | 580+554:1";
        QTest::newRow("two groups, limit 9 at 1150: three empty")
            << "aa" << 1150.0 << 9 << K::Plain << 5
            << "16+215.6:0 | 241.6+215.6:1 | 467.2+215.6: | 692.8+215.6: | 918.4+215.6:";
        QTest::newRow("no wide group: plain from three columns")
            << "aaaa" << 720.0 << 0 << K::Plain << 3 << "16+222.67:0,3 | 248.67+222.67:1 | 481.33+222.67:2";
        // The deal skips group 2 and runs 0, 1, 3, 4, 5, 6 over three columns, so the first gets 0
        // and 4.
        QTest::newRow("wide layout deals the others over every column")
            << "aawaaaa" << 720.0 << 0 << K::Wide << 3
            << "16+222.67:0,4 | 248.67+222.67:1,5 | 481.33+222.67:3,6 | wide 2 at 248.67+455.33";
        QTest::newRow("the first wide group spans")
            << "wwa" << 690.0 << 0 << K::Wide << 3
            << "16+212.67:1 | 238.67+212.67:2 | 461.33+212.67: | wide 0 at "
               "238.67+435.33";
        // Only the missing limit separates this row from the compact one at the same width.
        QTest::newRow("one group without a limit, narrow: its card")
            << "a" << 200.0 << 0 << K::Single << 1 << "16+168:0";
        QTest::newRow("one group without a limit, wide: its card")
            << "w" << 1500.0 << 0 << K::Single << 1 << "16+1468:0";
    }

    void layout()
    {
        QFETCH(QString, groups);
        QFETCH(double, width);
        QFETCH(int, limit);
        QFETCH(ColumnLayout::Kind, kind);
        QFETCH(int, columns);
        QFETCH(QString, expected);
        const std::optional<int> most = limit > 0 ? std::optional<int>(limit) : std::nullopt;

        const ColumnLayout ltr = ColumnLayout::of(groupsOf(groups), width, most);
        QCOMPARE(ltr.kind, kind);
        QCOMPARE(ltr.columns, columns);
        QCOMPARE(shown(ltr), expected);

        // Right to left: the same columns from the other edge, the wide
        // block at the top left.
        const ColumnLayout rtl = ColumnLayout::of(groupsOf(groups), width, most, Qt::RightToLeft);
        QCOMPARE(rtl.kind, kind);
        // The sizes must agree before the loop indexes both lists; a failed QCOMPARE leaves the
        // test here.
        QCOMPARE(rtl.columnSlots.size(), ltr.columnSlots.size());
        // Slots keep their order and only x is mirrored: at 460 the first slot moves from 16 to
        // 460 - 16 - 209 = 235.
        for (qsizetype i = 0; i < ltr.columnSlots.size(); ++i) {
            QCOMPARE(rtl.columnSlots[i].groups, ltr.columnSlots[i].groups);
            QCOMPARE(number(rtl.columnSlots[i].x),
                     number(width - ltr.columnSlots[i].x - ltr.columnSlots[i].width));
        }
        QCOMPARE(rtl.wideGroup, ltr.wideGroup);
        if (ltr.wideGroup >= 0)
            QCOMPARE(number(rtl.wideX), number(width - ltr.wideX - ltr.wideWidth));
    }
};

VELK_TEST(ColumnLayoutTest)
#include "column_layout_test.moc"
