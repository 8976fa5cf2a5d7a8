/*
 * Drives a real canvas widget with synthetic mouse events, then checks the document, selection and
 * undo state those gestures leave behind. Tests state positions in plan units, and send() converts
 * them to widget pixels at the moment of sending. init() builds a fresh editor and canvas before
 * every test or data row, so each must call open() to load a plan and fix the scale first. A
 * drag() without moves is a tap, which is how items get selected before their handles are used.
 * Long presses are timed by advancing a test clock rather than by waiting.
 */
#include "../floor/editor_on_test_clock.h"
#include "test_main.h"

#include "floor/editor/canvas_math.h"
#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_editor_canvas.h"
#include "platform/clock.h"

#include <QMouseEvent>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// 1024 x 724 leaves 1000 x 700 inside the margin: one pixel a unit, the plan
// at (12, 12), so whole pixels are whole units.
const QSize kOneToOne(1024, 724);

// The id doubles as the name, and both are read as Latin-1, so pass plain ASCII here. The zone
// matches the one planColumn() uses, which puts tables and objects in the same hall.
MenuTable planTable(const char *id, int x, int y, int width, int height, int rotation = 0)
{
    return MenuTable{.id = QString::fromLatin1(id),
                     .name = QString::fromLatin1(id),
                     .zone = u"Зал"_s,
                     .x = x,
                     .y = y,
                     .width = width,
                     .height = height,
                     .rotation = rotation};
}

// Fixed at 40 x 40, a size the resize rows count on. Tests that need another kind or size
// overwrite the fields afterwards.
FloorObject planColumn(int x, int y)
{
    FloorObject column;
    column.zone = u"Зал"_s;
    column.kind = u"circle"_s;
    column.x = x;
    column.y = y;
    column.width = 40;
    column.height = 40;
    return column;
}

// Plan position of the corner that is top left before rotation. The offset from the centre is
// turned with the item: 100 x 80 at (300, 300) turned by 90 has its centre at (350, 340), the
// offset (-50, -40) becomes (40, -50), and the corner lies at (390, 290).
QPointF cornerOf(const EItem &item)
{
    return item.box()->center() + canvas::rotate({-item.width / 2, -item.height / 2}, item.rotation);
}

} // namespace

// The editor's canvas under the pointer: scale, moving, handles, the
// rotation rule, the marquee and long press.
class FloorEditorCanvasTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<EditorOnTestClock> m_on;
    // This and m_editor point into m_on, so they are valid between init() and cleanup() and must
    // not be used past the reset.
    TestClock *m_clock = nullptr;
    FloorEditor *m_editor = nullptr;
    std::unique_ptr<FloorEditorCanvas> m_canvas;

    const FloorDocument &doc() const { return m_editor->document(); }

    // Returns a pointer the document owns, or null for an unknown id. Look the item up again after
    // an undo instead of keeping the old pointer, as an undo may drop the item.
    EItem *table(const char *id) const
    {
        for (const auto &t : doc().tables) {
            if (t->id == QLatin1String(id))
                return t.get();
        }
        return nullptr;
    }

    // The event is delivered synchronously, so the canvas has handled it when this returns and the
    // caller can check state at once.
    void send(QEvent::Type type, QPointF plan, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF at = m_canvas->toWidget(plan);
        // Qt leaves the button that was just let go out of the held buttons on a release, while a
        // press and a drag move include it.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, m_canvas->mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QCoreApplication::sendEvent(m_canvas.get(), &event);
    }

    // A press at `from`, moves through `through`, a release at the last one.
    void drag(QPointF from, const QList<QPointF> &through, Qt::KeyboardModifiers modifiers = {})
    {
        send(QEvent::MouseButtonPress, from, modifiers);
        for (const QPointF &at : through)
            send(QEvent::MouseMove, at, modifiers);
        // With no moves the release lands on the press point, which makes the call a tap.
        send(QEvent::MouseButtonRelease, through.isEmpty() ? from : through.last(), modifiers);
    }

    // Loading replaces the plan and the resize sets the scale. At the default size a plan unit is
    // one pixel, so drag distances in pixels and units agree.
    void open(const QList<MenuTable> &tables, const QList<FloorObject> &objects = {}, QSize size = kOneToOne)
    {
        m_editor->load(tables, objects);
        m_canvas->resize(size);
    }

private slots:
    void init()
    {
        // Long presses wait on this clock.
        m_on = std::make_unique<EditorOnTestClock>();
        m_clock = &m_on->installed.clock;
        m_editor = &m_on->editor;
        m_canvas = std::make_unique<FloorEditorCanvas>(*m_editor);
    }

    void cleanup()
    {
        // The canvas was built on a reference to the editor inside m_on, so it has to go first.
        m_canvas.reset();
        m_on.reset();
    }

    void scale()
    {
        // The margin of 12 a side leaves 1400 x 800. The ratios are 1.4 across and 800 / 700 =
        // 1.143 down; the smaller one wins, so the plan is 1142.857 wide and centred with room
        // left over at the sides.
        open({}, {}, QSize(1424, 824));
        QCOMPARE(m_canvas->scale(), 800.0 / 700.0);
        const QRectF box = m_canvas->canvasBox();
        QVERIFY(qAbs(box.width() - 1142.857) < 0.001);
        QCOMPARE(box.height(), 800.0);
        QCOMPARE(box.center(), QRectF(m_canvas->rect()).center());
        QCOMPARE(m_canvas->toPlan(m_canvas->toWidget({250, 350})), QPointF(250, 350));
    }

    // The selection moves rigidly and stops where the first box reaches an edge.
    void dragStopsAtAnEdge()
    {
        open({planTable("a", 40, 40, 100, 80), planTable("b", 280, 40, 140, 80)});
        drag({60, 60}, {});
        // Ctrl adds the second table to the selection instead of replacing it.
        drag({300, 60}, {}, Qt::ControlModifier);
        QCOMPARE(m_editor->selection().size(), 2);
        // The pointer travels (840, 10) from the press. Table b ends at 420 and can go 580 further
        // before 1000, so both tables move by (580, 10): b to 860 and a to 620, still 240 apart.
        drag({60, 60}, {{70, 60}, {900, 70}});
        QCOMPARE(*table("b")->box(), QRectF(860, 50, 140, 80));
        QCOMPARE(*table("a")->box(), QRectF(620, 50, 100, 80));
        QCOMPARE(m_editor->selection().size(), 2); // dragging a selected item keeps the rest
        m_editor->undoStep();
        // A single undo takes back both moves, so the drag was recorded as one step.
        QCOMPARE(*table("b")->box(), QRectF(280, 40, 140, 80));
    }

    void resizeSnapsAtRelease_data()
    {
        QTest::addColumn<bool>("column");
        QTest::addColumn<double>("by");
        QTest::addColumn<QRectF>("during");
        QTest::addColumn<QRectF>("after");
        // While dragging, 40 x 80 grows by 6 to 46 x 86; at release the size snaps to tens, 50 x
        // 90. The expected x of 954 is 1000 minus the width 46 seen during the drag, not minus the
        // snapped 50.
        QTest::newRow("table past the edge")
            << false << 6.0 << QRectF(996, 300, 46, 86) << QRectF(954, 300, 50, 90);
        // Shrinking 40 by 40 would leave nothing, so the size is held at 6 during the drag and
        // then snaps up to 10.
        QTest::newRow("object at 6 becomes 10")
            << true << -40.0 << QRectF(100, 100, 6, 6) << QRectF(100, 100, 10, 10);
    }

    void resizeSnapsAtRelease()
    {
        QFETCH(bool, column);
        QFETCH(double, by);
        QFETCH(QRectF, during);
        QFETCH(QRectF, after);
        if (column)
            open({}, {planColumn(100, 100)});
        else
            open({planTable("a", 996, 300, 40, 80)});
        EItem *item = column ? static_cast<EItem *>(doc().objects[0].get()) : table("a");
        // A tap selects the item. The handle positions are optionals that are dereferenced below,
        // so something must be selected first.
        drag(item->box()->center(), {});
        const QPointF handle = m_canvas->toPlan(*m_canvas->resizeHandleCentre());
        send(QEvent::MouseButtonPress, handle);
        send(QEvent::MouseMove, handle + QPointF(20, 20)); // past the drag distance
        // The size follows the total offset from the press, not the sum of the moves: after the
        // move by 20, this one gives 40 + 6 = 46 rather than 66.
        send(QEvent::MouseMove, handle + QPointF(by, by));
        QCOMPARE(*item->box(), during);
        send(QEvent::MouseButtonRelease, handle + QPointF(by, by));
        QCOMPARE(*item->box(), after);
        m_editor->undoStep();
        // The item itself is still there, so the undo reverted the resize and not the loading of
        // the plan.
        QCOMPARE(doc().tables.size() + doc().objects.size(), 1);
        QVERIFY(!m_editor->canUndo()); // the whole resize was one step
    }

    void rotatedResizeKeepsTheCorner()
    {
        open({planTable("a", 300, 300, 100, 80, 90)});
        EItem *item = table("a");
        drag(item->box()->center(), {});
        // Taken before the drag, because the resize changes the size and the centre this corner is
        // worked out from.
        const QPointF corner = cornerOf(*item);
        const QPointF handle = m_canvas->toPlan(*m_canvas->resizeHandleCentre());
        send(QEvent::MouseButtonPress, handle);
        send(QEvent::MouseMove, handle + QPointF(-10, 20));
        send(QEvent::MouseMove, handle + QPointF(-20, 40)); // along the turned width
        // At 90 degrees the width runs down the plan and the height runs to the left. The offset
        // (-20, 40) therefore adds 40 to the width of 100 and 20 to the height of 80.
        QCOMPARE(item->width, 140.0);
        QCOMPARE(item->height, 100.0);
        const QPointF moved = cornerOf(*item);
        // Compared by distance with a tiny tolerance, since turning the offset by sine and cosine
        // leaves rounding errors.
        QVERIFY2(QLineF(corner, moved).length() < 1e-9, qPrintable(u"%1,%2"_s.arg(moved.x()).arg(moved.y())));
        send(QEvent::MouseButtonRelease, handle + QPointF(-20, 40));
    }

    void rotationHandle_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("rotation");
        // The nearest multiple of 5 to 92.9 would be 95, so this row shows a right angle pulling
        // from further than 2.5 degrees. The next row shows that the pull has ended at 3.5
        // degrees.
        QTest::newRow("92.9") << 92.9 << false << 90;
        QTest::newRow("93.5") << 93.5 << false << 95;
        QTest::newRow("93.5 with Shift") << 93.5 << true << 90;
        // The stored angle is brought into the positive range: -30 + 360 = 330.
        QTest::newRow("-30") << -30.0 << false << 330;
    }

    void rotationHandle()
    {
        QFETCH(double, raw);
        QFETCH(bool, shift);
        QFETCH(int, rotation);
        open({planTable("a", 400, 300, 100, 80)});
        EItem *item = table("a");
        drag(item->box()->center(), {});
        const QPointF centre = item->box()->center();
        const QPointF handle = m_canvas->toPlan(*m_canvas->rotateHandleCentre());
        // The handle stands 26 above the top edge, which is half the height, 40, above the centre.
        QCOMPARE(handle, centre + QPointF(0, -40 - 26));
        const double radians = raw * M_PI / 180;
        // Zero degrees points up and angles grow clockwise with y running down, hence sine for x
        // and minus cosine for y. An angle of 90 gives (150, 0), to the right of the centre.
        const QPointF target = centre + QPointF(std::sin(radians), -std::cos(radians)) * 150;
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        send(QEvent::MouseButtonPress, handle, modifiers);
        // Moving straight away from the centre starts the drag while the angle stays at zero.
        send(QEvent::MouseMove, handle + QPointF(0, -20), modifiers);
        send(QEvent::MouseMove, target, modifiers);
        send(QEvent::MouseButtonRelease, target, modifiers);
        QCOMPARE(item->rotation, rotation);
    }

    void marquee_data()
    {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<int>("selected");
        // The table begins at x = 40. A marquee that ends there shares an edge but no area, so it
        // selects nothing; ending at 41 is enough.
        QTest::newRow("touching the left edge") << QPointF(40, 60) << 0;
        QTest::newRow("overlapping by a unit") << QPointF(41, 60) << 1;
    }

    void marquee()
    {
        QFETCH(QPointF, to);
        QFETCH(int, selected);
        open({planTable("a", 40, 40, 100, 80)});
        send(QEvent::MouseButtonPress, {5, 150});
        send(QEvent::MouseMove, {20, 120});
        send(QEvent::MouseMove, to);
        // The drag runs upwards from y = 150 to 60, and the marquee is still reported with its top
        // left corner first.
        QCOMPARE(*m_canvas->marquee(), QRectF(QPointF(5, 60), QPointF(to.x(), 150)));
        send(QEvent::MouseButtonRelease, to);
        QVERIFY(!m_canvas->marquee());
        QCOMPARE(m_editor->selection().size(), selected);
        // Selecting is not an edit, so it must not add an undo step.
        QVERIFY(!m_editor->canUndo());
    }

    // A long press toggles the item and is no tap (which would leave it the
    // only one selected); a tap on empty canvas clears the selection.
    void longPress()
    {
        open({planTable("a", 40, 40, 100, 80), planTable("b", 300, 40, 100, 80)});
        drag({60, 60}, {});
        drag({320, 60}, {}, Qt::MetaModifier);
        QCOMPARE(m_editor->selection(), (QList<EItem *>{table("a"), table("b")}));
        send(QEvent::MouseButtonPress, {60, 60});
        // One millisecond short of the limit nothing may have changed yet; the next advance
        // reaches it exactly and toggles the table off.
        m_clock->advance(FloorEditorCanvas::kLongPressMs - 1);
        QCOMPARE(m_editor->selection().size(), 2);
        m_clock->advance(1);
        send(QEvent::MouseButtonRelease, {60, 60});
        QCOMPARE(m_editor->selection(), QList<EItem *>{table("b")});
        drag({600, 600}, {});
        QVERIFY(m_editor->selection().isEmpty());
    }

    // An undo between the press and the release leaves the pressed item
    // behind: the gesture ends without touching it.
    void undoInMidGesture()
    {
        open({planTable("a", 40, 40, 100, 80)});
        m_editor->addTable();
        EItem *added = doc().tables.last().get();
        // Read before the undo, which removes this table from the document; the pointer is not
        // used after that.
        const QPointF on = added->box()->center();
        send(QEvent::MouseButtonPress, on);
        m_editor->undoStep();
        send(QEvent::MouseMove, on + QPointF(40, 40));
        send(QEvent::MouseButtonRelease, on + QPointF(40, 40));
        QVERIFY(m_editor->selection().isEmpty());
        QCOMPARE(doc().tables.size(), 1);
        send(QEvent::MouseButtonPress, on);
        m_editor->undoStep(); // nothing left to undo: the item stays
        send(QEvent::MouseButtonRelease, on);
        QVERIFY(m_editor->selection().isEmpty());
        // Grabbing paints the widget at once, so drawing is exercised too after the pressed item
        // has gone.
        m_canvas->grab();
    }

    // An underlay picture takes the pointer only while it may be moved; a
    // marquee never takes it.
    void underlayPicture()
    {
        FloorObject picture = planColumn(0, 0);
        picture.kind = u"image"_s;
        picture.width = 600;
        picture.height = 400;
        open({}, {picture});
        drag({300, 200}, {});
        QVERIFY(m_editor->selection().isEmpty());
        drag({300, 200}, {{320, 220}, {500, 300}}); // a marquee over it
        QVERIFY(m_editor->selection().isEmpty());
        QCOMPARE(*doc().objects[0]->box(), QRectF(0, 0, 600, 400));
        m_editor->setMoveUnderlay(true);
        drag({300, 200}, {{320, 220}, {350, 250}});
        // The offset is counted from the press at (300, 200) to (350, 250), so the picture moves
        // by 50 both ways.
        QCOMPARE(*doc().objects[0]->box(), QRectF(50, 50, 600, 400));
    }

    // Re-drawn only when what an item shows changes: a move draws nothing anew.
    void movingDrawsNoTableAgain()
    {
        open({planTable("a", 40, 40, 100, 80), planTable("b", 300, 40, 100, 80)});
        // The count rises when items are painted, so a grab is needed after every change to make
        // the canvas draw.
        m_canvas->grab();
        const int drawn = m_canvas->itemRenders();
        QCOMPARE(drawn, 2);
        send(QEvent::MouseButtonPress, {60, 60});
        m_canvas->grab(); // selected: drawn once more
        send(QEvent::MouseMove, {80, 80});
        m_canvas->grab();
        send(QEvent::MouseMove, {120, 100});
        m_canvas->grab();
        // The one extra drawing belongs to the selection change; the two moves added none.
        QCOMPARE(m_canvas->itemRenders(), drawn + 1);
        send(QEvent::MouseButtonRelease, {120, 100});
    }
};

// The include that follows pulls in the moc output, which a Q_OBJECT class declared in a .cpp file
// needs in order to link.
VELK_TEST(FloorEditorCanvasTest)
#include "floor_editor_canvas_test.moc"
