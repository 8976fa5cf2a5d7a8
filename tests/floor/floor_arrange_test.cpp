/*
 * Runs the geometry behind arranging items on hand-made objects, with no editor, document or
 * widget. box() creates objects owned by shared pointers, itemsOf() lends them as raw pointers in
 * list order, the arrange functions write new positions into them, and positionOf() reads these
 * back. Positions are optional: an item without one is off the plan and must stay so. The later
 * tests need no items; they check underlayFit and the limits of StepperRange on numbers alone.
 */
#include "test_main.h"

#include "floor/editor/arrange.h"
#include "floor/editor/canvas_math.h"
#include "floor/editor/e_obj.h"
#include "floor/editor/e_table.h"
#include "floor/editor/stepper_range.h"

#include <QTest>

using namespace velk;
using namespace velk::floor;

namespace {

// Always sets x and y, so the object counts as placed and tests may dereference its position.
std::shared_ptr<EObj> box(double x, double y, double width, double height, int rotation = 0)
{
    auto object = std::make_shared<EObj>();
    object->x = x;
    object->y = y;
    object->width = width;
    object->height = height;
    object->rotation = rotation;
    return object;
}

// The pointers are borrowed: the list of shared pointers must outlive the result. Its order stands
// for the order of selection, which matters for ties in distribute.
QList<EItem *> itemsOf(const QList<std::shared_ptr<EObj>> &objects)
{
    QList<EItem *> out;
    for (const auto &object : objects)
        out.append(object.get());
    return out;
}

// A missing coordinate reads as -1, a value no test expects, so a lost position fails the
// comparison instead of dereferencing an empty optional.
QPointF positionOf(const EItem &item)
{
    return {item.x.value_or(-1), item.y.value_or(-1)};
}

} // namespace

// Align, distribute and the underlay's fit work on plain items; the rows of
// the property panels on plain numbers.
class FloorArrangeTest : public QObject
{
    Q_OBJECT

private slots:
    // Alignment goes by the joint bounds of the selection, here x 100 to 340 and y 100 to 240.
    // Only the coordinate along the alignment changes.
    void align_data()
    {
        // The enum travels as an int and is cast back in align(); a fetch with another type than
        // the column's would fail.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        // Boxes (100, 100)-(180, 160) and (300, 200)-(340, 240).
        QTest::newRow("left") << int(arrange::Align::Left) << QPointF(100, 100) << QPointF(100, 200);
        // 340 - 80 = 260 for the first box; the second already ends at 340.
        QTest::newRow("right") << int(arrange::Align::Right) << QPointF(260, 100) << QPointF(300, 200);
        // The centre of the joint bounds is 220: 220 - 40 = 180 and 220 - 20 = 200.
        QTest::newRow("centerH") << int(arrange::Align::CenterH) << QPointF(180, 100) << QPointF(200, 200);
        QTest::newRow("top") << int(arrange::Align::Top) << QPointF(100, 100) << QPointF(300, 100);
        // Vertical centre 170: 170 - 30 = 140 and 170 - 20 = 150.
        QTest::newRow("middle") << int(arrange::Align::Middle) << QPointF(100, 140) << QPointF(300, 150);
        QTest::newRow("bottom") << int(arrange::Align::Bottom) << QPointF(100, 180) << QPointF(300, 200);
    }

    void align()
    {
        QFETCH(int, kind);
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        const QList objects{box(100, 100, 80, 60), box(300, 200, 40, 40)};
        arrange::align(itemsOf(objects), arrange::Align(kind));
        QCOMPARE(positionOf(*objects[0]), first);
        QCOMPARE(positionOf(*objects[1]), second);
    }

    // A quarter-turned 100 x 40 object is drawn 40 wide, centred on its box.
    void alignTakesTheDrawnBounds()
    {
        // The centre stays at 200 + 50 = 250 whatever the rotation, and half the drawn width is
        // 20, hence 230. The shift of -130 is applied to the stored x.
        const QList objects{box(200, 300, 100, 40, 90), box(100, 100, 50, 50)};
        arrange::align(itemsOf(objects), arrange::Align::Left);
        // Drawn from x = 230; brought to 100, so the box starts 30 left of it.
        QCOMPARE(positionOf(*objects[0]), QPointF(70, 300));
        QCOMPARE(positionOf(*objects[1]), QPointF(100, 100));
    }

    // Results are neither snapped nor kept on the plan.
    void alignLeavesTheGridAndThePlan()
    {
        // The right edge is 900 + 95 = 995, so the narrow box goes to 985.
        const QList objects{box(3, 0, 10, 10), box(900, 0, 95, 10)};
        arrange::align(itemsOf(objects), arrange::Align::Right);
        QCOMPARE(positionOf(*objects[0]), QPointF(985, 0));
        // Centring starts from the positions just written: bounds 900 to 995, centre 947.5. The
        // wide box fills them and stays at 947.5 - 47.5 = 900.
        arrange::align(itemsOf(objects), arrange::Align::CenterH);
        QCOMPARE(positionOf(*objects[1]), QPointF(900, 0));
        // A left edge of -5 lies outside the plan and is still the target, not pulled to 0.
        const QList moved{box(0, 0, 10, 10), box(-5, 0, 10, 10)};
        arrange::align(itemsOf(moved), arrange::Align::Left);
        QCOMPARE(positionOf(*moved[0]), QPointF(-5, 0));
    }

    void tooFewItemsMoveNothing()
    {
        // The table has a size but no x and y, so it is not placed. Giving it a position here
        // would put it on the plan as a side effect of aligning.
        auto off = std::make_shared<ETable>();
        off->width = 100;
        off->height = 80;
        const QList objects{box(10, 10, 10, 10)};
        QList<EItem *> items = itemsOf(objects);
        items.append(off.get());
        arrange::align(items, arrange::Align::Right);
        QCOMPARE(positionOf(*objects[0]), QPointF(10, 10));
        QVERIFY(!off->placed());

        // Distributing needs an item between two outer ones. Two are placed here, and the unplaced
        // third must not be taken for the middle one.
        const QList three{box(0, 0, 50, 10), box(200, 0, 60, 10)};
        items = itemsOf(three);
        items.append(off.get());
        arrange::distribute(items, true);
        QCOMPARE(positionOf(*three[0]), QPointF(0, 0));
        QCOMPARE(positionOf(*three[1]), QPointF(200, 0));
        QVERIFY(!off->placed());
    }

    void distribute_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<double>("middle");
        QTest::newRow("horizontal") << true << 105.0;
        QTest::newRow("vertical") << false << 105.0;
    }

    // Bounds 0-50, 60-100 and 200-260 in selection order last, first,
    // middle: span 260, total 150, gap 55.
    void distribute()
    {
        QFETCH(bool, horizontal);
        QFETCH(double, middle);
        // One set of numbers serves both directions: at and extent go on the tested axis, the
        // other gets position 7 and size 10. The 7 is checked at the end to show that the cross
        // axis is not touched.
        const auto along = [&](double at, double extent) {
            return horizontal ? box(at, 7, extent, 10) : box(7, at, 10, extent);
        };
        // Items are worked through by position, not by selection, so objects[1] comes first. The
        // middle box goes to 0 + 50 + 55 = 105 and ends at 145, again 55 short of 200.
        const QList objects{along(200, 60), along(0, 50), along(60, 40)};
        arrange::distribute(itemsOf(objects), horizontal);
        const auto at = [&](const EItem &item) { return horizontal ? *item.x : *item.y; };
        const auto across = [&](const EItem &item) { return horizontal ? *item.y : *item.x; };
        QCOMPARE(at(*objects[1]), 0.0);
        QCOMPARE(at(*objects[2]), middle);
        QCOMPARE(at(*objects[0]), 200.0);
        for (const auto &object : objects)
            QCOMPARE(across(*object), 7.0);
    }

    // Bounds wider than the span overlap evenly; equal edges keep the
    // selection order.
    void distributeNegativeGapAndTies()
    {
        const QList objects{box(0, 0, 100, 10), box(0, 0, 100, 10), box(50, 0, 100, 10)};
        arrange::distribute(itemsOf(objects), true);
        // span 150, total 300, gap -75
        QCOMPARE(*objects[0]->x, 0.0);
        // 0 + 100 - 75 = 25, then 25 + 100 - 75 = 50 for the last. Were the tie broken the other
        // way, objects[0] would land on 25 instead.
        QCOMPARE(*objects[1]->x, 25.0);
        QCOMPARE(*objects[2]->x, 50.0);
    }

    // The picture is scaled by the smaller of 1000 / width and 700 / height, so it keeps its
    // proportions inside the plan: 700 x 1400 gives min(1.43, 0.5) = 0.5, hence 350 x 700.
    void underlayFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSizeF>("fit");
        QTest::newRow("wide") << 2000 << 1000 << QSizeF(1000, 500);
        QTest::newRow("tall") << 700 << 1400 << QSizeF(350, 700);
        QTest::newRow("plan") << 1000 << 700 << QSizeF(1000, 700);
        // A side of zero or less gives no usable scale, so the whole plan is taken, even when the
        // other side is known.
        QTest::newRow("no size") << 0 << 0 << QSizeF(1000, 700);
        QTest::newRow("no height") << 640 << 0 << QSizeF(1000, 700);
        QTest::newRow("negative") << -5 << 300 << QSizeF(1000, 700);
    }

    void underlayFit()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSizeF, fit);
        QCOMPARE(arrange::underlayFit(width, height), fit);
    }

    void stepper_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("canDown");
        QTest::addColumn<bool>("canUp");
        // Seats, 1 to 50.
        QTest::newRow("at least") << 1 << false << true;
        QTest::newRow("at most") << 50 << true << false;
        // A value beyond the maximum can still be stepped down, so it can return to the range.
        QTest::newRow("outside") << 70 << true << false;
    }

    void stepper()
    {
        QFETCH(int, value);
        QFETCH(bool, canDown);
        QFETCH(bool, canUp);
        const StepperRange seats{value, 1, 1, 50};
        QCOMPARE(seats.canDown(), canDown);
        QCOMPARE(seats.canUp(), canUp);
    }

    // The step is 15 and up is open as long as the sum does not pass 360: 345 + 15 = 360 is
    // allowed and becomes 0, 346 + 15 = 361 is not. up() still gives a value when canUp() is
    // false, here 1 after normalizing.
    void rotation_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<bool>("canUp");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("up");
        QTest::newRow("0") << 0 << true << 345 << 15;
        QTest::newRow("345") << 345 << true << 330 << 0;
        QTest::newRow("346") << 346 << false << 331 << 1;
        QTest::newRow("350") << 350 << false << 335 << 5;
        QTest::newRow("359") << 359 << false << 344 << 14;
    }

    // Minus is never disabled for a stored rotation.
    void rotation()
    {
        QFETCH(int, degrees);
        QFETCH(bool, canUp);
        QFETCH(int, down);
        QFETCH(int, up);
        const StepperRange row = StepperRange::rotation(degrees);
        QVERIFY(row.canDown());
        QCOMPARE(row.canUp(), canUp);
        // down() may be negative, as 0 - 15 = -15 is, so the result is normalized to 345 before
        // comparing.
        QCOMPARE(canvas::normalized(row.down()), down);
        QCOMPARE(canvas::normalized(row.up()), up);
        // The plain remainder is enough as the expected value because no row is negative: 359 + 90
        // = 449 gives 89.
        QCOMPARE(canvas::normalized(degrees + 90), (degrees + 90) % 360);
    }
};

VELK_TEST(FloorArrangeTest)
#include "floor_arrange_test.moc"
