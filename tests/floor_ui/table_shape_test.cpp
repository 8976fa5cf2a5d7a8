/*
 * Paints tables and floor objects into off-screen images and judges them by the colour of single
 * pixels, or by how many pixels of a region come near a colour. A table's input is built from a
 * small JSON table and an optional order row, then painted at one fixed box and one fixed time.
 * Floor objects are parsed from a string of JSON members and painted 20 pixels in from the corner.
 * No widget is shown, and the images start black, which the expected blends count on.
 */
#include "pixels.h"
#include "test_main.h"

#include "core/json.h"
#include "floor/ui/plan/floor_object_shape.h"
#include "floor/ui/plan/floor_table_shape.h"

#include <QPainter>
#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(velk::floor::TableState)

namespace {

// Handed to the painter in place of the clock, so a booking five minutes ahead or one minute past
// looks the same on each run.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
const QRect kBox(40, 40, 200, 120);
// The door colour, spelt out of code: moc misreads a hash inside a literal.
const QString kDoorColor = QColor(0xC9, 0xA2, 0x7A).name();

QImage drawn(const TableShapeArgs &args)
{
    QImage image(280, 220, QImage::Format_ARGB32_Premultiplied);
    // A dimmed table lets the ground through, so its expected colours hold only over black.
    image.fill(Qt::black);
    QPainter painter(&image);
    FloorTableShape::paint(painter, kBox, args, kNow);
    return image;
}

TableShapeArgs args(const QString &row, TableState state)
{
    TableShapeArgs out;
    out.table =
        MenuTable::fromJson(json::parse(R"({"id":"t1","name":"7","seats":0,"width":200,"height":120})"));
    // Without a row the table carries no order, as the free and the badge cases need; an empty
    // string is not valid JSON to parse.
    if (!row.isEmpty())
        out.row = json::parse(row.toUtf8());
    out.state = state;
    out.currency = u"сум"_s;
    return out;
}

// `fields` is set between the braces as it is, so it must be JSON members without braces of its
// own. The extra height leaves 120 pixels below the box, enough for a door's leaf of 92.
QImage drawnObject(const QString &fields, QSize box, double scale = 1)
{
    QImage image(box.width() + 40, box.height() + 140, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    FloorObjectShape::paint(painter, QRectF(QPointF(20, 20), box),
                            FloorObject::fromJson(json::parse((u"{"_s + fields + u"}"_s).toUtf8())), scale,
                            false);
    return image;
}

} // namespace

class TableShapeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A free table is lit from above; busy ones are filled in their state's
    // colour; pressing lays white over the fill; dimming fades it all.
    void fills_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<TableState>("state");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<QColor>("top");
        QTest::addColumn<QColor>("bottom");
        const QString busy = u"{\"total\":2550}"_s;
        const QColor blue(0x0B, 0x5C, 0xAD);
        QTest::newRow("free") << u""_s << TableState::Free << false << false << QColor(0xFA, 0xFA, 0xFB)
                              << QColor(0xE6, 0xE6, 0xEA);
        QTest::newRow("busy") << busy << TableState::Mine << false << false << blue << blue;
        QTest::newRow("precheck") << busy << TableState::Precheck << false << false
                                  << QColor(0xB3, 0x26, 0x1E) << QColor(0xB3, 0x26, 0x1E);
        // White at 15 % over the blue, cut to whole numbers: 11 becomes 47, 92 becomes 116 and 173
        // becomes 185.
        const QColor lit(0x0B * 0.85 + 255 * 0.15, 0x5C * 0.85 + 255 * 0.15, 0xAD * 0.85 + 255 * 0.15);
        QTest::newRow("pressed") << busy << TableState::Mine << true << false << lit << lit;
        // 40 % of the blue over black: 4, 36 and 69. The row that uses it is in state Others,
        // which shares its blue with Mine.
        const QColor faded(0x0B * 0.4, 0x5C * 0.4, 0xAD * 0.4);
        QTest::newRow("dimmed at 40 %") << busy << TableState::Others << false << true << faded << faded;
    }

    void fills()
    {
        QFETCH(QString, row);
        QFETCH(TableState, state);
        QFETCH(QColor, top);
        QFETCH(QColor, bottom);
        TableShapeArgs a = args(row, state);
        QFETCH(bool, pressed);
        QFETCH(bool, dimmed);
        a.pressed = pressed;
        a.dimmed = dimmed;
        const QImage image = drawn(a);
        // Sampled near the top and again near the bottom, at (52, 44) and (52, 155), so that a
        // gradient is told from a flat fill.
        QVERIFY2(near(image.pixelColor(kBox.left() + 12, kBox.top() + 4), top),
                 qPrintable(image.pixelColor(kBox.left() + 12, kBox.top() + 4).name()));
        QVERIFY2(near(image.pixelColor(kBox.left() + 12, kBox.bottom() - 4), bottom),
                 qPrintable(image.pixelColor(kBox.left() + 12, kBox.bottom() - 4).name()));
    }

    // The late mark is yellow in the top right corner even on a blue box.
    void lateMark()
    {
        const QImage late = drawn(args(u"{\"total\":1,\"prepState\":\"late\"}"_s, TableState::Late));
        const QImage mine = drawn(args(u"{\"total\":1}"_s, TableState::Mine));
        const QRect corner(kBox.right() - 25, kBox.top() + 3, 22, 22);
        const QColor yellow(0xFF, 0xD6, 0x0A);
        QVERIFY(countNear(late, corner, yellow) > 10);
        // The same corner without the late state has no such yellow, so what was counted above is
        // the mark and not the box or its text.
        QCOMPARE(countNear(mine, corner, yellow), 0);
        QCOMPARE(countNear(late, QRect(kBox.left(), kBox.top(), 40, 40), yellow), 0);
    }

    void badge()
    {
        TableShapeArgs a = args(u""_s, TableState::Free);
        TableReservation reservation;
        // The same instant in local time; the painter has to compare instants, not the digits of
        // the clock.
        reservation.startsAt = kNow.addSecs(5 * 60).toLocalTime();
        a.reservation = reservation;
        const QRect corner(kBox.left() + 5, kBox.top() + 5, 30, 15);
        QVERIFY(countNear(drawn(a), corner, QColor(0xFF, 0xD6, 0x0A), 10) > 100);
        // Once the start has passed, the badge turns from yellow to red.
        a.reservation->startsAt = kNow.addSecs(-60).toLocalTime();
        QVERIFY(countNear(drawn(a), corner, QColor(0xFF, 0x45, 0x3A), 10) > 100);
    }

    // A door 100 x 10 at scale 1: jambs 4 wide at both ends, the leaf
    // hanging 92 below the left jamb, the swing reaching the right one.
    void door()
    {
        // The box covers x 20 to 119 and y 20 to 29, so the samples at x 21 and 118 fall in the
        // two jambs and x 60 between them.
        const QImage image =
            drawnObject(u"\"color\":\""_s + kDoorColor + u"\",\"width\":100,\"height\":10"_s, QSize(100, 10));
        const QColor jamb(0x6A, 0x6A, 0x74);
        QVERIFY(near(image.pixelColor(21, 25), jamb));
        QVERIFY(near(image.pixelColor(118, 25), jamb));
        QVERIFY(near(image.pixelColor(60, 25), QColor(0x21, 0x21, 0x26)));
        const QColor leaf(0xC9, 0xA2, 0x7A);
        QVERIFY(countNear(image, QRect(22, 80, 4, 20), leaf, 30) > 10); // the leaf, well below the box
        QCOMPARE(countNear(image, QRect(22, 130, 4, 5), leaf, 30), 0);  // and no longer than 92
        QVERIFY(countNear(image, QRect(80, 60, 40, 30), QColor(0x79, 0x62, 0x4B), 40) > 3); // the faint swing
    }

    // A wall that only says "wall" shows no text; another word shows.
    void wallLabel()
    {
        // Ends inside the open label string; each use below adds the word and the closing quote.
        // The blanks around the first word must not make it count as another label.
        const QString wall = u"\"width\":300,\"height\":30,\"fontSize\":24,\"label\":\""_s;
        const QImage silent = drawnObject(wall + u"  Стена \""_s, QSize(300, 30));
        const QImage spoken = drawnObject(wall + u"Кухня\""_s, QSize(300, 30));
        const QRect middle(120, 22, 100, 26);
        QCOMPARE(countNear(silent, middle, Qt::white, 40), 0);
        QVERIFY(countNear(spoken, middle, Qt::white, 40) > 10);
    }
};

VELK_TEST(TableShapeTest)
#include "table_shape_test.moc"
