/*
 * Checks what is drawn for a table on the floor plan as plain values, without a window: chair
 * places, minutes open, text lines, sizes, colours, marks and the reservation badge. Most slots
 * come in pairs, where the _data slot fills the rows and its partner runs once per row. Chair
 * geometry is turned into short strings first, so a failed comparison prints something readable.
 * The current moment is passed in by hand, so results do not hang on the machine's clock.
 */
#include "floor_metatypes.h"
#include "test_main.h"

#include "core/json.h"
#include "core/menu/menu_floor.h"
#include "core/table_floor_summary.h"
#include "floor/badge_face.h"
#include "floor/chair_place.h"
#include "floor/table_face.h"

#include <QTest>
#include <QtMath>

#include <cmath>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

// Data columns go through Qt's metatype system, and marks_data has a column of this type. The
// macro has to stand at global scope.
Q_DECLARE_METATYPE(velk::floor::TableFace::Mark)

namespace {

// Minutes are counted back from here: a tab opened at 08:48:00Z has been open for 12.
const QDateTime kNow(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);

// Where each chair sits, by the way its back faces: "top", "bottom",
// "right", "left" (the angle in degrees for any other turn).
QString sideOf(const ChairPlace &chair)
{
    // Rounded first, since a converted angle may miss 90 by a hair. Angles are not wrapped: 270
    // would read as "270", and only -90 reads as "left".
    const long degrees = std::lround(qRadiansToDegrees(chair.angle));
    switch (degrees) {
    case 0:
        return u"top"_s;
    case 180:
        return u"bottom"_s;
    case 90:
        return u"right"_s;
    case -90:
        return u"left"_s;
    default:
        return QString::number(degrees);
    }
}

QString spot(const ChairPlace &chair)
{
    // One decimal hides floating-point noise: a width of 16.08 prints as 16.1, and a whole 45
    // prints as 45.
    return u"%1,%2 w%3"_s.arg(std::round(chair.centre.x() * 10) / 10)
        .arg(std::round(chair.centre.y() * 10) / 10)
        .arg(std::round(chair.width * 10) / 10);
}

MenuTable table(const QString &fields)
{
    // Extra fields are raw JSON members without a leading comma; the comma is added only when
    // there are some, since a trailing one would not parse.
    const QString head = u"{\"id\":\"t1\",\"name\":\"7\""_s;
    return MenuTable::fromJson(
        json::parse((head + (fields.isEmpty() ? u""_s : u","_s + fields) + u"}"_s).toUtf8()));
}

} // namespace

class TableFaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chairs_data()
    {
        // The order of the chairs counts too: the first long side, the one opposite, then the
        // ends. An odd chair goes to the first side (3 is two and one) or to an end (5 is two, two
        // and one).
        QTest::addColumn<int>("seats");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QStringList>("sides");

        QTest::newRow("4 on a square: one a side")
            << 4 << false << QSizeF(90, 90) << QStringList{u"top"_s, u"bottom"_s, u"right"_s, u"left"_s};
        QTest::newRow("4 on 120 x 90: two above, two below")
            << 4 << false << QSizeF(120, 90) << QStringList{u"top"_s, u"top"_s, u"bottom"_s, u"bottom"_s};
        QTest::newRow("5: one at the right end")
            << 5 << false << QSizeF(90, 90)
            << QStringList{u"top"_s, u"top"_s, u"bottom"_s, u"bottom"_s, u"right"_s};
        QTest::newRow("3: two above, one below")
            << 3 << false << QSizeF(90, 90) << QStringList{u"top"_s, u"top"_s, u"bottom"_s};
        QTest::newRow("10 on 120 x 60: four a side and both ends")
            << 10 << false << QSizeF(120, 60)
            << QStringList{u"top"_s,    u"top"_s,    u"top"_s,    u"top"_s,   u"bottom"_s,
                           u"bottom"_s, u"bottom"_s, u"bottom"_s, u"right"_s, u"left"_s};
        QTest::newRow("1: above") << 1 << false << QSizeF(120, 60) << QStringList{u"top"_s};
        // The 5-seat row above turned a quarter clockwise: top becomes right, bottom becomes left,
        // and the right end becomes the bottom.
        QTest::newRow("upright table: right side first, bottom end")
            << 5 << false << QSizeF(60, 90)
            << QStringList{u"right"_s, u"right"_s, u"left"_s, u"left"_s, u"bottom"_s};
        // The step is 360 / 6 = 60 degrees. Past the bottom the angle keeps growing to 240 and 300
        // instead of turning negative.
        QTest::newRow("round 6: from the top, clockwise")
            << 6 << true << QSizeF(100, 100)
            << QStringList{u"top"_s, u"60"_s, u"120"_s, u"bottom"_s, u"240"_s, u"300"_s};
        QTest::newRow("0: none") << 0 << false << QSizeF(90, 90) << QStringList{};
        QTest::newRow("negative: none") << -3 << true << QSizeF(90, 90) << QStringList{};
    }

    void chairs()
    {
        QFETCH(int, seats);
        QFETCH(bool, round);
        QFETCH(QSizeF, box);
        QStringList got;
        for (const ChairPlace &chair : chairPlaces(seats, round, box))
            got.append(sideOf(chair));
        QTEST(got, "sides");
    }

    // Chairs stand 3 off the edge, 11 deep, at most 26 wide, evenly along
    // their side.
    void chairSpots_data()
    {
        // A chair's centre is 3 + 11 / 2 = 8.5 outside the edge: y is -8.5 above a table and 90 +
        // 8.5 = 98.5 below one 90 tall. Four chairs on a side of 120 get 30 each, so they are
        // centred at 15, 45, 75 and 105 and are 30 x 0.7 = 21 wide.
        QTest::addColumn<int>("seats");
        QTest::addColumn<bool>("round");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QStringList>("spots");
        QTest::newRow("square of 4") << 4 << false << QSizeF(90, 90)
                                     << QStringList{u"45,-8.5 w26"_s, u"45,98.5 w26"_s, u"98.5,45 w26"_s,
                                                    u"-8.5,45 w26"_s};
        QTest::newRow("10 on 120 x 60")
            << 10 << false << QSizeF(120, 60)
            << QStringList{u"15,-8.5 w21"_s,  u"45,-8.5 w21"_s, u"75,-8.5 w21"_s, u"105,-8.5 w21"_s,
                           u"15,68.5 w21"_s,  u"45,68.5 w21"_s, u"75,68.5 w21"_s, u"105,68.5 w21"_s,
                           u"128.5,30 w26"_s, u"-8.5,30 w26"_s};
        // 2 pi 58.5 / 16 x 0.7 = 16.1: narrower chairs around a crowded table.
        QTest::newRow("round 20 draws 16") << 20 << true << QSizeF(100, 100) << QStringList{};
    }

    void chairSpots()
    {
        QFETCH(int, seats);
        QFETCH(bool, round);
        QFETCH(QSizeF, box);
        QFETCH(QStringList, spots);
        const QList<ChairPlace> chairs = chairPlaces(seats, round, box);
        // The round row's empty list is not compared. Instead, 20 seats must give 16 chairs, the
        // first at the top and the ninth straight opposite: with a radius of 50 + 8.5 = 58.5, y
        // goes from -8.5 to 108.5.
        if (round) {
            QCOMPARE(chairs.size(), 16);
            QCOMPARE(spot(chairs[0]), u"50,-8.5 w16.1"_s);
            QCOMPARE(spot(chairs[8]), u"50,108.5 w16.1"_s);
            return;
        }
        QStringList got;
        for (const ChairPlace &chair : chairs)
            got.append(spot(chair));
        QCOMPARE(got, spots);
    }

    void minutes_data()
    {
        QTest::addColumn<QString>("row");
        // No value and 0 are different answers: 0 is a tab just opened, no value is a moment that
        // cannot be read.
        QTest::addColumn<std::optional<qint64>>("minutes");
        QTest::newRow("12 minutes") << R"({"openedAt":"2026-03-02T08:48:00Z"})" << std::optional<qint64>(12);
        QTest::newRow("59 seconds is 0")
            << R"({"openedAt":"2026-03-02T08:59:01Z"})" << std::optional<qint64>(0);
        // 13:30 at +05:00 is 08:30 UTC, half an hour before kNow.
        QTest::newRow("offset moment")
            << R"({"openedAt":"2026-03-02T13:30:00.000+05:00"})" << std::optional<qint64>(30);
        QTest::newRow("service clock ahead: 0, never negative")
            << R"({"openedAt":"2026-03-02T09:05:00Z"})" << std::optional<qint64>(0);
        QTest::newRow("unreadable") << R"({"openedAt":"yesterday"})" << std::optional<qint64>();
        QTest::newRow("wrong type") << R"({"openedAt":5})" << std::optional<qint64>();
        QTest::newRow("absent") << R"({})" << std::optional<qint64>();
    }

    void minutes()
    {
        QFETCH(QString, row);
        const Json parsed = json::parse(row.toUtf8());
        QTEST(minutesOpen(&parsed, kNow), "minutes");
    }

    void lines_data()
    {
        QTest::addColumn<QString>("row"); // "" for a free table
        QTest::addColumn<QStringList>("lines");
        // A free table has a name and its seats. A busy one has a name, a sum and a third line
        // that stays even when empty; the waiter's line comes only with a name.
        QTest::newRow("free") << "" << QStringList{u"7"_s, u"Мест: 4"_s};
        // Totals are in hundredths: 2550 is 25.50 and shows as 26, 123456 is 1234.56 and shows as
        // 1 235.
        QTest::newRow("busy, whole units rounded")
            << R"({"total":2550})" << QStringList{u"7"_s, u"26 сум"_s, u""_s};
        QTest::newRow("guests and minutes")
            << R"({"total":123456,"guestCount":3,"openedAt":"2026-03-02T08:48:00Z","waiterName":"Алия"})"
            << QStringList{u"7"_s, u"1 235 сум"_s, u"Гостей: 3 · 12 мин"_s, u"Алия"_s};
        QTest::newRow("opened 59 s ago") << R"({"total":0,"openedAt":"2026-03-02T08:59:01Z"})"
                                         << QStringList{u"7"_s, u"0 сум"_s, u"0 мин"_s};
        QTest::newRow("outside values of the wrong type read as absent")
            << R"({"total":"lots","guestCount":"3","waiterName":7})"
            << QStringList{u"7"_s, u"0 сум"_s, u""_s};
    }

    void lines()
    {
        QFETCH(QString, row);
        // An empty row means no tab: the face then gets a null pointer together with the Free
        // state, and the Json() here is not looked at.
        const Json parsed = row.isEmpty() ? Json() : json::parse(row.toUtf8());
        const Json *rowPtr = row.isEmpty() ? nullptr : &parsed;
        const TableFace face =
            tableFace(table(u"\"seats\":4"_s), 1, rowPtr, rowPtr ? TableState::Mine : TableState::Free,
                      u"сум"_s, false, false, false, kNow);
        QStringList got;
        for (const TableFace::Line &line : face.lines)
            got.append(line.text);
        QTEST(got, "lines");
    }

    // A free table of 4 at scale 1: name 22, seats 13.2, dark ink on light.
    void freeTableSizes()
    {
        const TableFace face = tableFace(table(u"\"seats\":4"_s), 1, nullptr, TableState::Free, u""_s, false,
                                         false, false, kNow);
        QCOMPARE(face.lines[0].size, 22.0);
        QCOMPARE(face.lines[0].weight, 800);
        QVERIFY(qFuzzyCompare(face.lines[1].size, 13.2));
        QCOMPARE(face.lines[1].opacity, 0.7);
        QCOMPARE(face.text, QColor(0x1C, 0x1C, 0x1E));
        QVERIFY(face.gradient);
        QCOMPARE(face.borderWidth, 1.5);
        QCOMPARE(face.chairOutline, QColor(0x6B, 0x6B, 0x75));
        QCOMPARE(face.opacity, 1.0);
        // Its own font size, scaled; the mark never below 12 pixels.
        const TableFace small = tableFace(table(u"\"fontSize\":10"_s), 0.5, nullptr, TableState::Free, u""_s,
                                          true, false, true, kNow);
        // 10 x 0.5: the text follows the scale down, while the mark stops at its minimum.
        QCOMPARE(small.fontSize, 5.0);
        QCOMPARE(small.markSize, 12.0);
        QCOMPARE(small.opacity, 0.4);
        QVERIFY(!small.gradient); // pressed: plain fill
        QVERIFY(small.fill.lightnessF() > tableColors(TableState::Free).fill.lightnessF());
    }

    void marks_data()
    {
        QTest::addColumn<TableState>("state");
        QTest::addColumn<TableFace::Mark>("mark");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("precheck: receipt on red") << TableState::Precheck << TableFace::Mark::Receipt
                                                  << QColor(Qt::white) << QColor(0xB3, 0x26, 0x1E);
        QTest::newRow("late: yellow alert on blue") << TableState::Late << TableFace::Mark::Alert
                                                    << QColor(0xFF, 0xD6, 0x0A) << QColor(0x0B, 0x5C, 0xAD);
        QTest::newRow("ready: check")
            << TableState::Ready << TableFace::Mark::Check << QColor(Qt::white) << QColor(0x0B, 0x5C, 0xAD);
        // Without a mark the colour is an invalid QColor, which differs from a real black. Late,
        // Ready and Mine share one fill, so the mark tells them apart.
        QTest::newRow("mine: none") << TableState::Mine << TableFace::Mark::None << QColor()
                                    << QColor(0x0B, 0x5C, 0xAD);
    }

    void marks()
    {
        QFETCH(TableState, state);
        const Json row = json::parse(R"({"total":100})");
        const TableFace face = tableFace(table(u""_s), 1, &row, state, u""_s, false, false, false, kNow);
        QTEST(face.mark, "mark");
        QTEST(face.markColor, "color");
        QTEST(face.fill, "fill");
        // The four states here share the thicker border, 2.5 against 1.5 for a free table, and
        // their chairs take its colour.
        QCOMPARE(face.borderWidth, 2.5);
        QCOMPARE(face.chairOutline, face.border);
    }

    void badge_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("background");
        // Built without a time zone, so it is local time, unlike kNow; the badge's text then reads
        // 09:05 wherever the test runs.
        const QDateTime start(QDate(2026, 3, 2), QTime(9, 5));
        QTest::newRow("before: yellow")
            << u"table"_s << start.addSecs(-60) << u"Р 09:05"_s << QColor(0xFF, 0xD6, 0x0A);
        QTest::newRow("at the time: still yellow")
            << u"table"_s << start << u"Р 09:05"_s << QColor(0xFF, 0xD6, 0x0A);
        QTest::newRow("after: red") << u"table"_s << start.addSecs(1) << u"Р 09:05"_s
                                    << QColor(0xFF, 0x45, 0x3A);
        QTest::newRow("banquet") << u"banquet"_s << start.addSecs(-60) << u"Б 09:05"_s
                                 << QColor(0xFF, 0xD6, 0x0A);
    }

    void badge()
    {
        QFETCH(QString, kind);
        QFETCH(QDateTime, now);
        TableReservation reservation;
        reservation.kind = kind;
        // Has to stay the same moment as start in badge_data, from which the rows count their now.
        reservation.startsAt = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
        const BadgeFace face = BadgeFace::of(reservation, now);
        QTEST(face.text, "text");
        QTEST(face.background, "background");
    }
};

VELK_TEST(TableFaceTest)
#include "table_face_test.moc"
