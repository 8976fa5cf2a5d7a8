#include "test_main.h"
#include "ui/widget_input.h"

#include "kit/navigator.h"
#include "kit/theme.h"
#include "office/ui/column_grid.h"
#include "office/ui/group_button.h"
#include "office/ui/group_column_card.h"
#include "office/ui/group_detail_screen.h"
#include "office/ui/group_grid.h"
#include "office/ui/group_tile_cell.h"

#include <QScrollArea>
#include <QTest>

using namespace velk;
using namespace velk::office;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// Groups from a pattern: one letter a group, "w" wide; each with `tiles`
// tiles that count their taps into `taps`.
QList<TileGroup> groupsOf(const QString &pattern, int tiles, QStringList *taps = nullptr,
                          const QString &mark = {})
{
    QList<TileGroup> groups;
    for (qsizetype g = 0; g < pattern.size(); ++g) {
        TileGroup group{.icon = QChar(0xe8b5),
                        .title = u"Группа %1"_s.arg(g),
                        .colour = 0xFF1CB48D,
                        .wide = pattern[g] == u'w'};
        for (int t = 0; t < tiles; ++t) {
            const QString label = u"%1-%2%3"_s.arg(g).arg(t).arg(mark);
            group.tiles.append({QChar(0xe8b5), label, [taps, label] {
                                    if (taps)
                                        taps->append(label);
                                }});
        }
        groups.append(group);
    }
    return groups;
}

} // namespace

// The tile grid as drawn: cards where the layout puts them, mirrored right
// to left, the narrow buttons and their group page, and new groups taken in
// place.
class ColumnGridTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Navigator> m_nav;

    TileColumnGrid *showGrid(QList<TileGroup> groups, int width, Qt::LayoutDirection direction,
                             std::optional<int> limit = {})
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->setLayoutDirection(direction);
        m_nav->resize(width, 2000);
        auto *grid = new TileColumnGrid(std::move(groups), true, limit);
        m_nav->push(grid);
        m_nav->show();
        settle();
        return grid;
    }

private Q_SLOTS:
    void init() { installVelkTheme(*qApp); }
    void cleanup()
    {
        m_nav.reset();
        settle();
    }

    // Each card stands in its column's slot, stacked from the top with 10
    // between; the wide one spans the last two (at the left in ar).
    void cardsWhereTheLayoutSays_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("columns");
        for (const auto &[name, direction] :
             {std::pair{"ru", Qt::LeftToRight}, std::pair{"ar", Qt::RightToLeft}}) {
            QTest::addRow("229 %s", name) << 229 << direction << 1;
            QTest::addRow("460 %s", name) << 460 << direction << 2;
            QTest::addRow("690 %s", name) << 690 << direction << 3;
            QTest::addRow("1150 %s", name) << 1150 << direction << 5;
        }
    }
    void cardsWhereTheLayoutSays()
    {
        QFETCH(int, width);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, columns);
        TileColumnGrid *grid = showGrid(groupsOf(u"awaaa"_s, 3), width, direction);
        const ColumnLayout &layout = grid->currentLayout();
        QCOMPARE(layout.columns, columns);
        QCOMPARE(grid->scrollArea()->viewport()->width(), width);
        if (columns == 1) {
            QVERIFY(grid->compactGrid()->isVisible());
            QCOMPARE(grid->compactGrid()->buttons().size(), 5);
            const QRect first = grid->compactGrid()->buttons()[0]->geometry();
            QCOMPARE(first.width(), (width - 32 - 10) / 2);
            QCOMPARE(first.left(), direction == Qt::RightToLeft ? width - 16 - first.width() : 16);
            return;
        }
        QVERIFY(!grid->compactGrid()->isVisible());
        for (const ColumnSlot &slot : layout.columnSlots) {
            int y = 16;
            if (layout.wideGroup >= 0 && &slot >= &layout.columnSlots[layout.columnSlots.size() - 2])
                y += grid->cards()[layout.wideGroup]->height() + 10;
            for (int g : slot.groups) {
                const QRect card = grid->cards()[g]->geometry();
                QCOMPARE(card.left(), int(std::lround(slot.x)));
                QVERIFY(std::abs(card.width() - slot.width) <= 1);
                QCOMPARE(card.top(), y);
                y += card.height() + 10;
            }
        }
        if (columns >= 3) {
            const QRect wide = grid->cards()[1]->geometry();
            QVERIFY(std::abs(wide.width() - layout.wideWidth) <= 1);
            // The wide block stands at the end edge: the right in ru, the left in ar.
            if (direction == Qt::RightToLeft)
                QCOMPARE(wide.left(), 16);
            else
                QCOMPARE(wide.left() + wide.width(), width - 16);
        }
    }

    // A wide group of five: three rows, the second cell of the last empty.
    void wideGroupRows()
    {
        TileColumnGrid *grid = showGrid(groupsOf(u"w"_s, 5), 700, Qt::LeftToRight);
        GroupColumnCard *card = grid->cards()[0];
        QCOMPARE(card->rows(), 3);
        const QList<GroupTileCell *> &cells = card->cells();
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells[4]->geometry().left(), cells[0]->geometry().left());
        QCOMPARE(cells[4]->geometry().top(), cells[2]->geometry().top() + GroupTileCell::kHeight + 1);
        QVERIFY(cells[1]->geometry().left() > cells[0]->geometry().right());
    }

    // New groups come in place: the same card and cell widgets, a held
    // tile stays held and its release runs the new tile's action.
    void newGroupsInPlace()
    {
        QStringList taps;
        TileColumnGrid *grid = showGrid(groupsOf(u"awa"_s, 2, &taps), 1000, Qt::LeftToRight);
        GroupTileCell *held = grid->cards()[1]->cells()[1];
        QTest::mousePress(held, Qt::LeftButton);
        QVERIFY(held->isPressed());
        grid->setGroups(groupsOf(u"awa"_s, 2, &taps, u" new"_s));
        settle();
        QCOMPARE(grid->cards()[1]->cells()[1], held);
        QVERIFY(held->isPressed());
        QCOMPARE(held->label(), u"1-1 new"_s);
        QTest::mouseRelease(held, Qt::LeftButton);
        QCOMPARE(taps, QStringList{u"1-1 new"_s});
    }

    // A narrow grid: a button per group; its page shows the group as it
    // was when tapped, whatever comes after.
    void compactButtonOpensItsGroup()
    {
        QStringList taps;
        TileColumnGrid *grid = showGrid(groupsOf(u"awa"_s, 3, &taps), 229, Qt::LeftToRight);
        QCOMPARE(grid->compactGrid()->buttons()[1]->title(), u"Группа 1"_s);
        QTest::mouseClick(grid->compactGrid()->buttons()[1], Qt::LeftButton);
        settle();
        auto *page = qobject_cast<GroupDetailScreen *>(m_nav->top());
        QVERIFY(page);
        grid->setGroups(groupsOf(u"awa"_s, 1, &taps, u" new"_s));
        settle();
        QCOMPARE(page->cells().size(), 3);
        QCOMPARE(page->cells()[2]->label(), u"1-2"_s);
        QTest::mouseClick(page->cells()[2], Qt::LeftButton);
        QCOMPARE(taps, QStringList{u"1-2"_s});
    }

    // One group without a limit: its card at any width, never a button.
    void oneGroupShowsItsCard()
    {
        TileColumnGrid *grid = showGrid(groupsOf(u"a"_s, 2), 200, Qt::LeftToRight);
        QVERIFY(grid->cards()[0]->isVisible());
        QVERIFY(!grid->compactGrid()->isVisible());
        QCOMPARE(grid->cards()[0]->geometry(), QRect(16, 16, 168, grid->cards()[0]->height()));
    }
};

VELK_TEST(ColumnGridTest)
#include "column_grid_test.moc"
