#include "test_main.h"

#include "core/numbers/format.h"
#include "core/table_floor_summary.h"
#include "floor/tile_face.h"
#include "floor/ui/plan/reservation_badge.h"
#include "floor/ui/tables/order_card.h"
#include "floor/ui/tables/table_tile.h"
#include "floor/ui/tables/waiter_tile.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPalette>
#include <QTest>

#include <functional>
#include <memory>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// The widths of the words (inked columns, a space apart) in the text line of `image` with
// the most ink, leaving out the frame: its sides and its rounded corners'
// rows. Ink is whatever differs from the row's most common colour.
QList<int> inkedWords(const QImage &image)
{
    const QRect area = image.rect().adjusted(3, 10, -3, -10);
    QList<QList<bool>> inked; // per row of the area, per column
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QHash<QRgb, int> counts;
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
        QRgb common = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most)
                most = it.value(), common = it.key();
        QList<bool> row;
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            const QColor base(common);
            row.append(qAbs(pixel.red() - base.red()) + qAbs(pixel.green() - base.green()) +
                           qAbs(pixel.blue() - base.blue()) >
                       90);
        }
        inked.append(row);
    }
    // Lines: rows with ink next to each other; the one with most inked columns.
    QList<bool> best;
    int bestCount = -1;
    for (qsizetype y = 0; y < inked.size();) {
        if (!inked[y].contains(true)) {
            ++y;
            continue;
        }
        QList<bool> columns(area.width(), false);
        for (; y < inked.size() && inked[y].contains(true); ++y)
            for (int x = 0; x < area.width(); ++x)
                columns[x] = columns[x] || inked[y][x];
        const int count = int(columns.count(true));
        if (count > bestCount)
            bestCount = count, best = columns;
    }
    // Glyphs of a word may touch or stand a pixel or two apart, by where
    // the text happens to fall; a space is wider.
    constexpr int kSpace = 4;
    QList<int> words;
    qsizetype start = -1;
    qsizetype end = -1; // past the last inked column of the word
    for (qsizetype x = 0; x <= best.size(); ++x) {
        const bool ink = x < best.size() && best[x];
        if (ink && start >= 0 && x - end >= kSpace) {
            words.append(int(end - start));
            start = -1;
        }
        if (ink) {
            if (start < 0)
                start = x;
            end = x + 1;
        }
    }
    if (start >= 0)
        words.append(int(end - start));
    return words;
}

// Drawn as in an interface of that direction, the whole application's.
QImage rendered(QWidget &widget, Qt::LayoutDirection direction)
{
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QGuiApplication::setLayoutDirection(direction);
    widget.setLayoutDirection(direction);
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QGuiApplication::setLayoutDirection(before);
    return image;
}

using MakeWidget = std::function<std::unique_ptr<QWidget>()>;

// The screen's dark ground under a see-through tile, as on the screen.
std::unique_ptr<QWidget> onScreen(std::unique_ptr<QWidget> widget)
{
    auto host = std::make_unique<QWidget>();
    QPalette ground = host->palette();
    ground.setColor(QPalette::Window, Qt::black);
    host->setPalette(ground);
    host->setAutoFillBackground(true);
    host->resize(widget->size());
    widget.release()->setParent(host.get());
    return host;
}

} // namespace

Q_DECLARE_METATYPE(MakeWidget)

// The faces of the tables screen's tiles and cards as drawn.
class TableFacesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In a right-to-left interface an amount keeps its digit groups in
    // order; only its place in the widget is mirrored.
    void amountsReadLeftToRight_data()
    {
        QTest::addColumn<MakeWidget>("make");
        QTest::addColumn<bool>("countBeside"); // a waiter tile's count of tables shares the line
        const QString amount = formatMoney(125000000) + u" сум"_s;
        QTest::newRow("waiter tile") << MakeWidget([amount] {
            auto tile = std::make_unique<WaiterTile>();
            tile->resize(230, 64);
            tile->setData(3, QString(), amount, false);
            return onScreen(std::move(tile));
        }) << true;
        QTest::newRow("table tile") << MakeWidget([amount] {
            auto tile = std::make_unique<TableTile>();
            tile->resize(156, 122);
            TileFace face;
            face.busy = true;
            face.amount = amount;
            face.statusColour = QColor(0x0A, 0x84, 0xFF);
            face.border = face.statusColour;
            face.borderWidth = 2;
            face.fill = QColor(0x23, 0x23, 0x26);
            tile->setData(face, std::nullopt);
            return onScreen(std::move(tile));
        }) << false;
        QTest::newRow("order card") << MakeWidget([amount] {
            auto card = std::make_unique<OrderCard>();
            card->resize(230, 200);
            card->setData({.colour = QColor(0x0A, 0x84, 0xFF), .onColour = Qt::white, .total = amount});
            return onScreen(std::move(card));
        }) << false;
    }
    void amountsReadLeftToRight()
    {
        QFETCH(MakeWidget, make);
        QFETCH(bool, countBeside);
        const std::unique_ptr<QWidget> widget = make();
        QList<int> leftToRight = inkedWords(rendered(*widget, Qt::LeftToRight));
        QList<int> rightToLeft = inkedWords(rendered(*widget, Qt::RightToLeft));
        if (countBeside) {
            // The count stands on the leading side: left, or right.
            QVERIFY(!leftToRight.isEmpty() && !rightToLeft.isEmpty());
            leftToRight.removeFirst();
            rightToLeft.removeLast();
        }
        QCOMPARE(leftToRight.size(), 4); // "1", "250", "000", "сум"
        QCOMPARE(rightToLeft.size(), leftToRight.size());
        for (qsizetype i = 0; i < leftToRight.size(); ++i)
            QVERIFY2(qAbs(rightToLeft[i] - leftToRight[i]) <= 2,
                     qPrintable(u"word %1: %2 against %3"_s.arg(i).arg(rightToLeft[i]).arg(leftToRight[i])));
    }

    // A free table's booking badge sits in the name's corner; the name goes
    // below it instead of under it.
    void bookedTileKeepsTheNameClear()
    {
        TableTile tile;
        tile.resize(156, 122);
        TileFace face;
        face.name = u"Стол 12"_s;
        face.fill = QColor(0x16, 0x16, 0x18);
        face.border = QColor(0x55, 0x55, 0x5C);
        const TableReservation booking{.id = u"res-1"_s,
                                       .tableId = u"t-12"_s,
                                       .startsAt = QDateTime::currentDateTime().addSecs(3600),
                                       .guests = 4};
        tile.setData(face, booking);
        QVERIFY(tile.badge()->isVisibleTo(&tile));
        QCOMPARE(tile.badge()->pos(), QPoint(6, 6));
        QVERIFY(tile.contentTop() > tile.badge()->geometry().bottom());
        // Without the booking the name is back in the corner.
        tile.setData(face, std::nullopt);
        QVERIFY(!tile.badge()->isVisibleTo(&tile));
        QCOMPARE(tile.contentTop(), 8);
        // A busy table shows no badge, whatever is booked.
        face.busy = true;
        tile.setData(face, booking);
        QVERIFY(!tile.badge()->isVisibleTo(&tile));
        QCOMPARE(tile.contentTop(), 8);
    }
};

VELK_TEST(TableFacesTest)
#include "table_faces_test.moc"
