#include "pixels.h"
#include "test_main.h"
#include "test_paths.h"

#include "core/json.h"
#include "floor/ui/plan/floor_plan_view.h"

#include <QApplication>
#include <QFile>
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPinchGesture>
#include <QPointingDevice>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

template <typename T> QList<T> listOf(const char *array)
{
    QList<T> out;
    for (const Json &item : json::parse(array))
        out.append(T::fromJson(item));
    return out;
}

// Fixtures with colours live in files: moc misreads a hash inside a literal.
QList<FloorObject> objectsIn(const QString &name)
{
    QFile file(velktest::besideProgram(VELK_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<FloorObject> out;
    for (const Json &item : json::parse(file.readAll()))
        out.append(FloorObject::fromJson(item));
    return out;
}

QColor at(FloorPlanView &view, QPoint point)
{
    return view.grab().toImage().pixelColor(point);
}

} // namespace

class FloorPlanViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One table at (400, 300), 100 x 100: the plan spans (370, 270)-(530,
    // 430); in 800 x 400 the scale is 2.5 and the drawing a centred 400 x 400
    // box with the table at (75, 75), 250 across.
    void fitsAndCentres()
    {
        FloorPlanView view;
        view.resize(800, 400);
        view.setData({.tables = listOf<MenuTable>(
                          R"([{"id":"t","name":"1","x":400,"y":300,"width":100,"height":100}])")});
        const PlanLayout plan = view.layout();
        QCOMPARE(plan.plan, QRectF(370, 270, 160, 160));
        QCOMPARE(plan.scale, 2.5);
        QCOMPARE(plan.box, QRectF(200, 0, 400, 400));
        QCOMPARE(plan.itemBox(400, 300, 100, 100), QRectF(75, 75, 250, 250));
        // Free table drawn there, floor around it.
        QVERIFY(near(at(view, {300, 85}), QColor(0xFA, 0xFA, 0xFB), 10));
        QVERIFY(near(at(view, {205, 200}), QColor(0x21, 0x21, 0x26), 10));
    }

    // Pictures are never drawn and never widen the plan: a hall of one
    // picture is the empty canvas.
    void pictureOnlyHall()
    {
        FloorPlanView view;
        view.resize(1000, 700);
        view.setData({.objects = listOf<FloorObject>(
                          R"([{"kind":"image","image":"pictures/p.png","x":2000,"y":2000}])")});
        QCOMPARE(view.layout().plan, QRectF(0, 0, 1000, 700));
        QVERIFY(view.layout().objects.isEmpty());
        QVERIFY(near(at(view, {500, 350}), QColor(0x21, 0x21, 0x26), 10));
    }

    // A label above a wall (given first), a plain shape above a zone, a
    // table above every object.
    void layers()
    {
        FloorPlanView view;
        view.resize(1000, 700);
        view.setData(
            {.tables = listOf<MenuTable>(R"([{"id":"t","name":"","x":600,"y":100,"width":200,"height":200,
                                                      "seats":0}])"),
             .objects = objectsIn(u"layers.json"_s)});
        const PlanLayout plan = view.layout();
        const QImage image = view.grab().toImage();
        const auto mapped = [&](int x, int y) {
            return (plan.box.topLeft() + plan.itemBox(x, y, 0, 0).topLeft()).toPoint();
        };
        // The wall's band has red label ink on it.
        QVERIFY(countNear(image, QRect(mapped(110, 102), mapped(390, 128)), QColor(0xFF, 0, 0), 40) > 50);
        // The solid shape covers the zone it shares a place with.
        QVERIFY(near(image.pixelColor(mapped(200, 500)), QColor(0x3A, 0x3A, 0x40), 8));
        // The table covers the object under it.
        QVERIFY(near(image.pixelColor(mapped(620, 120)), QColor(0xFA, 0xFA, 0xFB), 10));
    }

    void doubleTap_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::newRow("1 to 2.5") << 1.0 << 2.5;
        QTest::newRow("1.5 to 2.5") << 1.5 << 2.5;
        QTest::newRow("2.5 back to 1") << 2.5 << 1.0;
    }

    // Zooming keeps the tapped point where it was; back at 1 nothing is
    // moved.
    void doubleTap()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        FloorPlanView view;
        view.resize(800, 600);
        view.setData({});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPoint point(300, 200);
        view.zoomTo(from, QPointF(point));
        QCOMPARE(view.zoom(), from);
        const QPointF under = view.matrix().inverted().map(QPointF(point));
        QTest::mouseDClick(&view, Qt::LeftButton, {}, point);
        QTRY_COMPARE(view.zoom(), to);
        if (to == 1)
            QVERIFY(view.matrix().isIdentity());
        else
            QCOMPARE(view.matrix().map(under), QPointF(point));
    }

    void pinch_data()
    {
        QTest::addColumn<bool>("touchpad");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("factor"); // the gesture's own scale
        QTest::addColumn<double>("to");
        QTest::newRow("touchpad, out") << true << 1.0 << 1.5 << 1.5;
        QTest::newRow("touchpad, past 6") << true << 4.0 << 2.0 << 6.0;
        QTest::newRow("touchpad, below 1") << true << 2.0 << 0.25 << 1.0;
        QTest::newRow("touch, out") << false << 1.0 << 2.0 << 2.0;
        QTest::newRow("touch, in") << false << 3.0 << 0.5 << 1.5;
        QTest::newRow("touch, below 1") << false << 2.0 << 0.25 << 1.0;
    }
    // A pinch zooms about its centre, within 1 to 6, from a touchpad (a
    // native zoom gesture) or a touch screen (a pinch gesture).
    void pinch()
    {
        QFETCH(bool, touchpad);
        QFETCH(double, from);
        QFETCH(double, factor);
        QFETCH(double, to);
        FloorPlanView view;
        view.resize(800, 600);
        view.setData({});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QPointF centre(300, 200);
        view.zoomTo(from, centre);
        const QPointF under = view.matrix().inverted().map(centre);
        if (touchpad) {
            // The touchpad's value is the change of scale: 0.5 is 1.5 times.
            QNativeGestureEvent gesture(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                        centre, centre, view.mapToGlobal(centre), factor - 1, {});
            QApplication::sendEvent(&view, &gesture);
        } else {
            QPinchGesture pinch;
            pinch.setScaleFactor(factor);
            pinch.setCenterPoint(view.mapToGlobal(centre));
            pinch.setLastCenterPoint(view.mapToGlobal(centre));
            QGestureEvent gesture({&pinch});
            QApplication::sendEvent(&view, &gesture);
        }
        QCOMPARE(view.zoom(), to);
        if (to == 1)
            QVERIFY(view.matrix().isIdentity());
        else if (to < 6)
            QCOMPARE(view.matrix().map(under), centre);
    }

    // Panning never uncovers the viewport: at zoom 1 it does not move.
    void panStaysCovered()
    {
        FloorPlanView view;
        view.resize(800, 600);
        view.setData({});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mousePress(&view, Qt::LeftButton, {}, {400, 300});
        QTest::mouseMove(&view, {600, 500});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {600, 500});
        QVERIFY(view.matrix().isIdentity());
        view.zoomTo(2, QPointF(400, 300));
        QTest::mousePress(&view, Qt::LeftButton, {}, {400, 300});
        QTest::mouseMove(&view, {450, 320});
        QTest::mouseMove(&view, {1400, 1300});
        QTest::mouseRelease(&view, Qt::LeftButton, {}, {1400, 1300});
        QCOMPARE(view.matrix().dx(), 0.0);
        QCOMPARE(view.matrix().dy(), 0.0);
    }

    // Only another waiter's table dims; the bill, the late kitchen and a
    // ready table stand out whoever serves them.
    void dimOthers_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("dimmed");
        QTest::newRow("another waiter's") << u"{\"waiterId\":\"u2\"}"_s << true;
        QTest::newRow("own") << u"{\"waiterId\":\"u1\"}"_s << false;
        QTest::newRow("precheck") << u"{\"waiterId\":\"u2\",\"billRequestedAt\":\"x\"}"_s << false;
        QTest::newRow("late") << u"{\"waiterId\":\"u2\",\"prepState\":\"late\"}"_s << false;
        QTest::newRow("ready") << u"{\"waiterId\":\"u2\",\"prepState\":\"ready\"}"_s << false;
    }

    void dimOthers()
    {
        QFETCH(QString, row);
        QFETCH(bool, dimmed);
        FloorPlanView view;
        view.resize(1000, 700);
        FloorPlanData data{
            .tables = listOf<MenuTable>(
                R"([{"id":"t","name":"","x":100,"y":100,"width":800,"height":500,"seats":0}])"),
            .rows = {{u"t"_s, json::parse(row.toUtf8())}},
            .userId = u"u1"_s,
            .dimOthers = true};
        view.setData(data);
        const PlanLayout plan = view.layout();
        const QPoint inside = (plan.box.topLeft() + plan.itemBox(130, 400, 0, 0).topLeft()).toPoint();
        const QColor fill = tableColors(tableStateOf(&data.rows[u"t"_s], u"u1"_s)).fill;
        QCOMPARE(near(at(view, inside), fill, 8), !dimmed);
        data.dimOthers = false;
        view.setData(data);
        QVERIFY(near(at(view, inside), fill, 8));
    }

    // A tap on a table reports it, drawn pressed while held; a drag is no tap.
    void tap()
    {
        FloorPlanView view;
        view.resize(1000, 700);
        view.setData({.tables = listOf<MenuTable>(R"([{"id":"a","name":"A","x":100,"y":100},
                                                     {"id":"b","name":"B","x":400,"y":100,"rotation":45}])")});
        QStringList tapped;
        view.setOnTap([&](const MenuTable &table) { tapped.append(table.id); });
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const PlanLayout plan = view.layout();
        const QPoint a = (plan.box.topLeft() + plan.itemBox(145, 145, 0, 0).topLeft()).toPoint();
        const QPoint b = (plan.box.topLeft() + plan.itemBox(445, 145, 0, 0).topLeft()).toPoint();
        QTest::mousePress(&view, Qt::LeftButton, {}, a);
        QCOMPARE(view.pressedTable(), u"a"_s);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, a);
        QCOMPARE(view.pressedTable(), QString());
        QTest::mouseClick(&view, Qt::LeftButton, {}, b);
        // The turned table's corner is outside it.
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          (plan.box.topLeft() + plan.itemBox(402, 102, 0, 0).topLeft()).toPoint());
        QCOMPARE(tapped, (QStringList{u"a"_s, u"b"_s}));
    }
};

VELK_TEST(FloorPlanViewTest)
#include "floor_plan_view_test.moc"
