/*
 * Checks the floor plan's functions with table-driven tests: the state and colours of tables, the
 * halls and the objects each one shows, the plan's extent, rotation, the style of decor and the
 * parsing of hex colours. Most slots come in pairs, where the _data slot fills rows and the slot
 * of the same name fetches them one at a time. Rows that describe tables or objects hold JSON
 * text, which passes through fromJson() before the call under test, so they exercise that parsing
 * too. The class has no fields, so the slots can run in any order.
 */
#include "floor_metatypes.h"
#include "test_main.h"

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "floor/floor_plan.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;

namespace {

// Rows keep their JSON as QString, which may hold Cyrillic zone names, so the text is encoded as
// UTF-8 for the parser.
Json parsed(const QString &text)
{
    return json::parse(text.toUtf8());
}

// Works for a type with a static fromJson(). The array's order is kept, which hallKeys() depends
// on, and "[]" gives an empty list.
template <typename T> QList<T> listOf(const QString &array)
{
    QList<T> out;
    for (const Json &item : parsed(array))
        out.append(T::fromJson(item));
    return out;
}

// An eighth turn brings in the square root of two, so results carry rounding errors and cannot be
// compared exactly. The tolerance is absolute, which also works for an edge that lies at 0, where
// a relative one would shrink to nothing.
bool near(const QRectF &a, const QRectF &b)
{
    constexpr double e = 1e-9;
    return std::abs(a.left() - b.left()) < e && std::abs(a.top() - b.top()) < e &&
           std::abs(a.width() - b.width()) < e && std::abs(a.height() - b.height()) < e;
}

} // namespace

class FloorPlanTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableState_data()
    {
        QTest::addColumn<QString>("row"); // "" for a table without a row
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<TableState>("state");

        QTest::newRow("no row is free") << ""
                                        << "u1" << TableState::Free;
        // The rows below fix the precedence: a bill request comes before the kitchen's progress,
        // and the progress comes before the waiter. Here all three are present and the bill
        // request decides.
        QTest::newRow("bill asked beats late")
            << R"({"billRequestedAt":"2024-05-01T12:00:00Z","prepState":"late","waiterId":"u1"})"
            << "u1" << TableState::Precheck;
        // The request's type does not matter as long as it is not null: the row above has a text,
        // this one a number.
        QTest::newRow("bill asked at another waiter's table")
            << R"({"billRequestedAt":1,"prepState":"normal","waiterId":"u2"})"
            << "u1" << TableState::Precheck;
        QTest::newRow("a null bill request is none")
            << R"({"billRequestedAt":null,"prepState":"normal","waiterId":"u1"})"
            << "u1" << TableState::Mine;
        QTest::newRow("late beats another waiter") << R"({"prepState":"late","waiterId":"u2"})"
                                                   << "u1" << TableState::Late;
        QTest::newRow("ready at another waiter's table is ready")
            << R"({"prepState":"ready","waiterId":"u2"})"
            << "u1" << TableState::Ready;
        // Only "late" and "ready" give a state of their own. With "warn" the waiter decides, and
        // u2 is not the viewer u1.
        QTest::newRow("warn counts as neither") << R"({"prepState":"warn","waiterId":"u2"})"
                                                << "u1" << TableState::Others;
        QTest::newRow("own table") << R"({"prepState":"normal","waiterId":"u1"})"
                                   << "u1" << TableState::Mine;
        QTest::newRow("no waiter: mine for u1") << R"({"prepState":"normal"})"
                                                << "u1" << TableState::Mine;
        QTest::newRow("no waiter: mine for u2") << R"({"prepState":"normal"})"
                                                << "u2" << TableState::Mine;
        QTest::newRow("null waiter: mine for anyone") << R"({"waiterId":null})"
                                                      << "u9" << TableState::Mine;
        // Such a row has neither progress nor a waiter, so it falls to the viewer like the other
        // rows without a waiter.
        QTest::newRow("a row built on the device") << R"({"tableId":"t1","pending":true})"
                                                   << "u1" << TableState::Mine;
        QTest::newRow("progress of another type is no progress") << R"({"prepState":5,"waiterId":"u1"})"
                                                                 << "u1" << TableState::Mine;
        QTest::newRow("progress compares exactly") << R"({"prepState":"LATE"})"
                                                   << "u1" << TableState::Mine;
        // The id is compared as text, so the number 7 matches the viewer "7" and, in the next row,
        // not "8".
        QTest::newRow("numeric waiter id, the viewer's") << R"({"waiterId":7})"
                                                         << "7" << TableState::Mine;
        QTest::newRow("numeric waiter id, another's") << R"({"waiterId":7})"
                                                      << "8" << TableState::Others;
        QTest::newRow("a row that is not an object") << "[1,2]"
                                                     << "u1" << TableState::Free;
    }

    void tableState()
    {
        QFETCH(QString, row);
        QFETCH(QString, viewer);
        QFETCH(TableState, state);
        // The function takes a pointer, so the parsed row needs a variable that lives through the
        // call. An empty text stands for nullptr, not for a null Json value.
        const Json value = row.isEmpty() ? Json() : parsed(row);
        QCOMPARE(tableStateOf(row.isEmpty() ? nullptr : &value, viewer), state);
    }

    // Busy tables share one look whatever their state; the plan view and the
    // shapes tell them apart by other means.
    void tableColours_data()
    {
        QTest::addColumn<TableState>("state");
        QTest::addColumn<QStringList>("colours"); // border, fill, text
        const QStringList busy = {"#3b9bff", "#0b5cad", "#ffffff"};
        QTest::newRow("free") << TableState::Free << QStringList{"#bdbdc4", "#f4f4f6", "#1c1c1e"};
        QTest::newRow("mine") << TableState::Mine << busy;
        QTest::newRow("others") << TableState::Others << busy;
        QTest::newRow("ready") << TableState::Ready << busy;
        QTest::newRow("late") << TableState::Late << busy;
        // A table whose bill was asked for is the one occupied state that does not use the busy
        // look.
        QTest::newRow("precheck") << TableState::Precheck << QStringList{"#ff6b60", "#b3261e", "#ffffff"};
    }

    void tableColours()
    {
        QFETCH(TableState, state);
        QFETCH(QStringList, colours);
        const TableColors c = tableColors(state);
        // name() gives "#rrggbb" in lower case and leaves out the alpha, which is why the fill's
        // opacity is compared separately.
        QCOMPARE((QStringList{c.border.name(), c.fill.name(), c.text.name()}), colours);
        QCOMPARE(c.fill.alpha(), 255);
    }

    void hallKeys_data()
    {
        QTest::addColumn<QString>("tables");
        QTest::addColumn<QString>("objects");
        QTest::addColumn<QStringList>("halls");

        // Keys come in order of first appearance, tables before objects: B, then the unnamed hall
        // of table 2, B again without effect, then A from the object.
        QTest::newRow("tables first, each hall once")
            << R"([{"id":"1","name":"1","zone":"B"},{"id":"2","name":"2"},{"id":"3","name":"3","zone":"B"}])"
            << R"([{"zone":"A"}])" << QStringList{"B", "", "A"};
        QTest::newRow("nothing at all") << "[]"
                                        << "[]" << QStringList{};
        // With no tables at all, an object without a zone still brings in the unnamed hall.
        QTest::newRow("objects alone")
            << "[]"
            << R"([{"kind":"rect"},{"zone":"Терраса"}])" << QStringList{"", u"Терраса"_qs};
        QTest::newRow("a null zone is the unnamed hall")
            << R"([{"id":"1","name":"1","zone":null},{"id":"2","name":"2"}])"
            << "[]" << QStringList{""};
        // The two literals join into one array. Neither case nor the trailing blank is evened out,
        // so three halls result, and the object's "Hall" adds no fourth.
        QTest::newRow("names compare exactly")
            << R"([{"id":"1","name":"1","zone":"Hall"},{"id":"2","name":"2","zone":"hall"},)"
               R"({"id":"3","name":"3","zone":"Hall "}])"
            << R"([{"zone":"Hall"}])" << QStringList{"Hall", "hall", "Hall "};
    }

    void hallKeys()
    {
        QFETCH(QString, tables);
        QFETCH(QString, objects);
        QFETCH(QStringList, halls);
        // The slot bears the function's name and hides it inside the class, so the call needs the
        // full namespace. The same holds for the other slots that spell it out.
        QCOMPARE(velk::floor::hallKeys(listOf<MenuTable>(tables), listOf<FloorObject>(objects)), halls);
    }

    void objectInHall_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("hall");
        QTest::addColumn<QStringList>("halls");
        QTest::addColumn<bool>("shown");

        const QStringList bAndUnnamed = {"B", ""};
        // An object without a zone belongs to two places: the first hall of the list and the
        // unnamed hall. With the halls B, "" and C it therefore shows in B and "", but not in C.
        QTest::newRow("no zone: in the first hall") << "{}"
                                                    << "B" << bAndUnnamed << true;
        QTest::newRow("no zone: in the unnamed hall") << "{}"
                                                      << "" << bAndUnnamed << true;
        QTest::newRow("no zone: in no other hall") << "{}"
                                                   << "C" << QStringList{"B", "", "C"} << false;
        // The list has no first entry to compare with here, and the unnamed hall shows the object
        // all the same.
        QTest::newRow("no zone, no halls yet") << "{}"
                                               << "" << QStringList{} << true;
        QTest::newRow("own hall") << R"({"zone":"A"})"
                                  << "A" << QStringList{"B", "A"} << true;
        // Being first in the list matters only for objects without a zone; one with a zone shows
        // in the hall of exactly that name.
        QTest::newRow("a zoned object stays out of the first hall") << R"({"zone":"A"})"
                                                                    << "B" << QStringList{"B", "A"} << false;
        QTest::newRow("a zoned object stays out of the unnamed hall") << R"({"zone":"A"})"
                                                                      << "" << QStringList{"", "A"} << false;
        QTest::newRow("hall names compare exactly") << R"({"zone":"a"})"
                                                    << "A" << QStringList{"A", "a"} << false;
    }

    void objectInHall()
    {
        QFETCH(QString, object);
        QFETCH(QString, hall);
        QFETCH(QStringList, halls);
        QFETCH(bool, shown);
        QCOMPARE(velk::floor::objectInHall(FloorObject::fromJson(parsed(object)), hall, halls), shown);
    }

    void planBounds_data()
    {
        QTest::addColumn<QList<QRectF>>("rects");
        QTest::addColumn<QRectF>("bounds");

        QTest::newRow("empty: the whole canvas") << QList<QRectF>{} << QRectF(0, 0, 1000, 700);
        // The margin is 30. The left edge would be 10 - 30 = -20 and the top 20 - 30 = -10, and
        // both stop at 0, while the right and bottom edges become 110 + 30 = 140 and 120 + 30 =
        // 150.
        QTest::newRow("margin stops at the top-left corner")
            << QList<QRectF>{QRectF(QPointF(10, 20), QPointF(110, 120))}
            << QRectF(QPointF(0, 0), QPointF(140, 150));
        QTest::newRow("margin all round") << QList<QRectF>{QRectF(QPointF(500, 400), QPointF(600, 500))}
                                          << QRectF(QPointF(470, 370), QPointF(630, 530));
        // Together the rectangles span 100 to 400 across and 50 to 200 down; the margin is added
        // once, to that union, which gives 70 to 430 and 20 to 230.
        QTest::newRow("several rectangles")
            << QList<QRectF>{QRectF(100, 100, 100, 100), QRectF(300, 50, 100, 100)}
            << QRectF(QPointF(70, 20), QPointF(430, 230));
        // The bounds may pass the 1000 x 700 of the empty plan: the right edge is 1300 + 30 = 1330
        // and the bottom 900 + 30 = 930. Clamping them would cut off objects placed out there.
        QTest::newRow("no upper limit")
            << QList<QRectF>{QRectF(900, 600, 400, 300)} << QRectF(QPointF(870, 570), QPointF(1330, 930));
    }

    void planBounds()
    {
        QFETCH(QList<QRectF>, rects);
        QFETCH(QRectF, bounds);
        QCOMPARE(velk::floor::planBounds(rects), bounds);
    }

    void rotatedBounds_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::addColumn<QSizeF>("size");

        // At 45 degrees each side of the bounds is 100 * cos 45 + 20 * sin 45, that is (100 + 20)
        // / sqrt(2), so the bounds are square.
        const double diagonal = 120 / std::sqrt(2.0); // about 84.85
        QTest::newRow("upright") << 0 << QSizeF(100, 20);
        QTest::newRow("quarter turn") << 90 << QSizeF(20, 100);
        QTest::newRow("eighth turn") << 45 << QSizeF(diagonal, diagonal);
        QTest::newRow("negative quarter") << -90 << QSizeF(20, 100);
        QTest::newRow("half turn") << 180 << QSizeF(100, 20);
        QTest::newRow("full turn") << 360 << QSizeF(100, 20);
        // 450 is a full turn and 90 more, and -315 below is the same as 45, so the sizes repeat
        // those of the plain angles.
        QTest::newRow("above a full turn") << 450 << QSizeF(20, 100);
        QTest::newRow("negative eighth") << -315 << QSizeF(diagonal, diagonal);
        // The size (-1, -1) is invalid, which makes the test skip the size comparison. For the
        // extreme angles it still requires finite numbers, an unmoved centre and agreement with
        // rotatedOnPlan().
        QTest::newRow("largest angle") << std::numeric_limits<int>::max() << QSizeF(-1, -1);
        QTest::newRow("smallest angle") << std::numeric_limits<int>::min() << QSizeF(-1, -1);
    }

    void rotatedBounds()
    {
        QFETCH(int, degrees);
        QFETCH(QSizeF, size);
        const QRectF rect(10, 40, 100, 20);
        const QRectF out = velk::floor::rotatedBounds(rect, degrees);
        // An infinite or NaN coordinate is caught here, before the comparisons that do arithmetic
        // on it.
        QVERIFY(std::isfinite(out.width()) && std::isfinite(out.height()));
        QVERIFY(std::isfinite(out.left()) && std::isfinite(out.top()));
        QCOMPARE(out.center(), rect.center());
        if (size.isValid()) {
            // The expected rectangle has the row's size around the unmoved centre (60, 50). A
            // quarter turn gives 20 x 100 with its top-left corner at (50, 0).
            QVERIFY2(near(out, QRectF(QPointF(), size)
                                   .translated(rect.center() - QPointF(size.width() / 2, size.height() / 2))),
                     qPrintable(QStringLiteral("%1 x %2").arg(out.width()).arg(out.height())));
        }
        // What the shapes draw through rotatedOnPlan fits what the bounds say.
        QVERIFY(near(velk::floor::rotatedOnPlan(degrees, rect).mapRect(rect), out));
    }

    void rotatedOnPlan()
    {
        const QRectF box(0, 0, 100, 20);
        // Whole turns must give no transform at all, whether written as 0 or as -720.
        QVERIFY(velk::floor::rotatedOnPlan(0, box).isIdentity());
        QVERIFY(velk::floor::rotatedOnPlan(-720, box).isIdentity());
        // Clockwise on screen about the centre (50, 10): the top-left corner
        // swings up and to the right.
        const QTransform quarter = velk::floor::rotatedOnPlan(90, box);
        // The centre is the pivot, so it has to map onto itself. Seen from it the corner is at
        // (-50, -10); a quarter turn with y pointing down makes that (10, -50), which is the point
        // (60, -40).
        QCOMPARE(quarter.map(box.center()), box.center());
        const QPointF corner = quarter.map(QPointF(0, 0));
        QVERIFY2(std::abs(corner.x() - 60) < 1e-9 && std::abs(corner.y() + 40) < 1e-9,
                 qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
    }

    void decorStyle_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<DecorStyle>("style");
        // The layer goes with the style: images 0, zones 1, solids, columns, plants and bars 2,
        // walls 3, windows and doors 4, labels 5.
        QTest::addColumn<int>("layer");

        QTest::newRow("plant colour in lower case")
            << R"({"kind":"circle","color":"#2f855a","width":60,"height":60})" << DecorStyle::Plant << 2;
        // The limit of 80 is inclusive, and the next row passes it in the width alone.
        QTest::newRow("plain circle of 80 is a column")
            << R"({"kind":"circle","width":80,"height":80})" << DecorStyle::Column << 2;
        QTest::newRow("plain circle of 81 is solid")
            << R"({"kind":"circle","width":81,"height":80})" << DecorStyle::Solid << 2;
        QTest::newRow("labelled circle of 80 is solid")
            << R"({"kind":"circle","label":"Pillar","width":80,"height":80})" << DecorStyle::Solid << 2;
        QTest::newRow("empty label counts as none")
            << R"({"kind":"circle","label":"","width":50,"height":50})" << DecorStyle::Column << 2;
        // This grey counts as no colour. Taken as a colour it would turn the circle into a zone,
        // as the next row's colour does in spite of the small size.
        QTest::newRow("the plain grey keeps a circle plain")
            << R"({"kind":"circle","color":"#55555c","width":50,"height":50})" << DecorStyle::Column << 2;
        QTest::newRow("coloured circle is a zone")
            << R"({"kind":"circle","color":"#FFAA00","width":50,"height":50})" << DecorStyle::Zone << 1;
        // A plain rectangle is a wall when its short side is at most 30 and its long side at least
        // three times the short one. So 300 x 31 fails on thickness and 60 x 30 on proportion,
        // while 90 x 30 just passes.
        QTest::newRow("wall 300 x 30")
            << R"({"kind":"rect","width":300,"height":30})" << DecorStyle::Wall << 3;
        // The long side may be either one. The row also leaves out the kind, which then reads as a
        // rectangle.
        QTest::newRow("upright wall 30 x 300") << R"({"width":30,"height":300})" << DecorStyle::Wall << 3;
        QTest::newRow("300 x 31 is solid")
            << R"({"kind":"rect","width":300,"height":31})" << DecorStyle::Solid << 2;
        QTest::newRow("60 x 30 is solid")
            << R"({"kind":"rect","width":60,"height":30})" << DecorStyle::Solid << 2;
        QTest::newRow("exactly three times long") << R"({"width":90,"height":30})" << DecorStyle::Wall << 3;
        QTest::newRow("grey wall") << R"({"width":300,"height":20,"color":"#55555C"})" << DecorStyle::Wall
                                   << 3;
        // The width is the largest 32-bit int, so the proportion must be worked out without
        // overflowing.
        QTest::newRow("huge wall") << R"({"width":2147483647,"height":30})" << DecorStyle::Wall << 3;
        QTest::newRow("default size is solid") << "{}" << DecorStyle::Solid << 2;
        // The special colours name a window, door or bar only on rectangles. On a half the window
        // colour is a colour like any other and makes a zone.
        QTest::newRow("a half in the window colour is a zone")
            << R"({"kind":"half","color":"#7DD3FC","width":200,"height":100})" << DecorStyle::Zone << 1;
        QTest::newRow("plain half") << R"({"kind":"half","width":200,"height":100})" << DecorStyle::Solid
                                    << 2;
        QTest::newRow("window") << R"({"kind":"rect","color":"#7dd3fc","width":100,"height":10})"
                                << DecorStyle::Window << 4;
        QTest::newRow("door") << R"({"color":"#C9A27A","width":60,"height":10})" << DecorStyle::Door << 4;
        QTest::newRow("bar") << R"({"color":"#8b5e3c","width":300,"height":60})" << DecorStyle::Bar << 2;
        QTest::newRow("coloured rectangle is a zone") << R"({"color":"#123456"})" << DecorStyle::Zone << 1;
        QTest::newRow("unknown kind reads like a rectangle")
            << R"({"kind":"star","color":"#c9a27a"})" << DecorStyle::Door << 4;
        // For images and labels the kind is decided before the colour; otherwise this row would be
        // a window and the next one a bar.
        QTest::newRow("image whatever its colour")
            << R"({"kind":"image","color":"#7DD3FC"})" << DecorStyle::Image << 0;
        QTest::newRow("label") << R"({"kind":"label","label":"Bar","color":"#8B5E3C"})" << DecorStyle::Label
                               << 5;
    }

    void decorStyle()
    {
        QFETCH(QString, object);
        QFETCH(DecorStyle, style);
        QFETCH(int, layer);
        const FloorObject o = FloorObject::fromJson(parsed(object));
        QCOMPARE(decorStyleOf(o), style);
        QCOMPARE(decorLayer(o), layer);
    }

    void parseHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour"); // "" for nothing

        // QColor::name() writes lower case, so the expected text differs from the input here.
        QTest::newRow("mixed case") << "#1a2B3c"
                                    << "#1a2b3c";
        QTest::newRow("black") << "#000000"
                               << "#000000";
        // The accepted form is a hash and exactly six digits. QColor itself would also read
        // "#abc", the eight-digit form and "red", so these rows keep the parser stricter than
        // QColor.
        QTest::newRow("no hash") << "1a2b3c"
                                 << "";
        QTest::newRow("five digits") << "#1a2b3"
                                     << "";
        QTest::newRow("three digits") << "#abc"
                                      << "";
        QTest::newRow("eight digits") << "#1a2b3c4d"
                                      << "";
        QTest::newRow("not hexadecimal") << "#1a2b3g"
                                         << "";
        QTest::newRow("empty") << ""
                               << "";
        // A pattern that ends in "$" would match before a final newline, so this row demands a
        // match to the very end.
        QTest::newRow("a trailing newline") << "#1a2b3c\n"
                                            << "";
        QTest::newRow("a leading blank") << " #1a2b3c"
                                         << "";
        QTest::newRow("a colour name") << "red"
                                       << "";
    }

    void parseHex()
    {
        QFETCH(QString, text);
        QFETCH(QString, colour);
        const std::optional<QColor> parsedColour = velk::floor::parseHex(text);
        // Presence is compared first, so a colour where none is expected, or none where one is,
        // fails here, before any value is read.
        QCOMPARE(parsedColour.has_value(), !colour.isEmpty());
        if (parsedColour) {
            QCOMPARE(parsedColour->name(), colour);
            QCOMPARE(parsedColour->alpha(), 255);
        }
    }
};

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it.
VELK_TEST(FloorPlanTest)
#include "floor_plan_test.moc"
