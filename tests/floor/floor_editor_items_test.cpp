#include "floor_editor_fixture.h"
#include "test_main.h"

#include "floor/editor/floor_editor.h"
#include "platform/clock.h"

#include <QTest>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

MenuTable table(const QString &id, int x, int y, const QString &zone = u"Зал 1"_s)
{
    return MenuTable{
        .id = id, .name = id, .zone = zone, .seats = 6, .x = x, .y = y, .width = 100, .height = 80};
}

MenuTable unplaced(const QString &id, const QString &zone = u"Зал 1"_s)
{
    return MenuTable{.id = id, .name = id, .zone = zone, .width = 100, .height = 80};
}

FloorObject object(int x, int y, int width, int height, const QString &kind = u"rect"_s)
{
    return FloorObject{.zone = u"Зал 1"_s, .kind = kind, .x = x, .y = y, .width = width, .height = height};
}

FloorObject picture(const QString &zone, const QString &image)
{
    return FloorObject{.zone = zone, .kind = u"image"_s, .width = 1000, .height = 700, .image = image};
}

} // namespace

// The side panel's and the keyboard's item actions on the editor: delete,
// duplicate, place, take off, move to a hall, align and distribute, and a
// new underlay picture. Each is one undo step.
class FloorEditorItemsTest : public FloorEditorFixture
{
    Q_OBJECT

private:
    EItem *tableAt(qsizetype i) { return doc().tables[i].get(); }
    EItem *objectAt(qsizetype i) { return doc().objects[i].get(); }

private slots:
    // ---- delete ----

    void deleteSavedAndNewTable()
    {
        editor().load({table(u"t-1"_s, 300, 300)}, {object(500, 500, 40, 40)});
        editor().addTable();
        select({tableAt(0), tableAt(1), objectAt(0)});
        editor().deleteSelected();
        QCOMPARE(doc().tables.size(), 0);
        QCOMPARE(doc().objects.size(), 0);
        QCOMPARE(doc().deletedTableIds, QStringList{u"t-1"_s});
        QVERIFY(editor().selection().isEmpty());
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 2);
        QCOMPARE(doc().objects.size(), 1);
        QCOMPARE(doc().deletedTableIds, QStringList());
        QCOMPARE(*doc().tables[0]->id, u"t-1"_s);
        QVERIFY(!doc().tables[1]->id);
    }

    void deleteNothingIsNoStep()
    {
        editor().load({table(u"t-1"_s, 300, 300)}, {});
        editor().deleteSelected();
        editor().duplicateSelected();
        QVERIFY(!editor().canUndo());
        QVERIFY(!editor().unsaved());
    }

    // Turning the move switch on selects the picture; deleting it leaves the
    // hall without one.
    void deleteTheUnderlay()
    {
        editor().load({}, {picture(u"Зал 1"_s, u"/a.png"_s)});
        editor().setMoveUnderlay(true);
        QCOMPARE(editor().sel(), objectAt(0));
        editor().deleteSelected();
        QCOMPARE(editor().underlay(), nullptr);
    }

    // ---- duplicate ----

    // Clear of the first table's chairs and with room for its own: 20 + 100
    // + 14 + 10 + 14 rounds up to the raster's 160.
    void duplicateOneTableAtTheFreeSpot()
    {
        editor().load({table(u"Стол 7"_s, 20, 20)}, {});
        select({tableAt(0)});
        editor().duplicateSelected();
        QCOMPARE(doc().tables.size(), 2);
        const auto &copy = *doc().tables[1];
        QCOMPARE(positionOf(&copy), QPointF(160, 20));
        QVERIFY(!copy.id);
        QCOMPARE(copy.name, u"Стол 8"_s);
        QCOMPARE(copy.seats, 6);
        QCOMPARE(copy.zone, u"Зал 1"_s);
        QCOMPARE(editor().selection(), QList<EItem *>{tableAt(1)});
    }

    void duplicateSeveralClamped()
    {
        editor().load({table(u"t-a"_s, 890, 610), table(u"t-b"_s, 100, 100)}, {object(990, 690, 10, 10)});
        select({tableAt(0), tableAt(1), objectAt(0)});
        editor().duplicateSelected();
        QCOMPARE(doc().tables.size(), 4);
        QCOMPARE(positionOf(tableAt(2)), QPointF(900, 620));
        QCOMPARE(positionOf(tableAt(3)), QPointF(120, 120));
        QCOMPARE(doc().tables[2]->name, u"Стол 1"_s);
        QCOMPARE(doc().tables[3]->name, u"Стол 2"_s);
        QCOMPARE(positionOf(objectAt(1)), QPointF(990, 690));
        QCOMPARE(editor().selection(), (QList<EItem *>{tableAt(2), tableAt(3), objectAt(1)}));
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 2);
        QCOMPARE(doc().objects.size(), 1);
    }

    void duplicateCopiesObjectsButNoPicture()
    {
        FloorObject wall = object(100, 100, 200, 10);
        wall.label = u"Бар"_s;
        wall.color = u"#FF0000"_s;
        wall.textRotation = 90;
        wall.rotation = 45;
        editor().load({}, {picture(u"Зал 1"_s, u"/a.png"_s), wall});
        editor().setMoveUnderlay(true);
        editor().press(objectAt(1), true);
        editor().duplicateSelected();
        QCOMPARE(doc().objects.size(), 3);
        const EObj &copy = *doc().objects[2];
        QCOMPARE(positionOf(&copy), QPointF(120, 120));
        QCOMPARE(copy.label.value_or(QString()), u"Бар"_s);
        QCOMPARE(copy.color.value_or(QString()), u"#FF0000"_s);
        QCOMPARE(copy.textRotation.value_or(-1), 90);
        QCOMPARE(copy.rotation, 45);
        QCOMPARE(editor().selection(), QList<EItem *>{objectAt(2)});
    }

    // ---- place, take off, move to a hall ----

    void placeAnUnplacedTable()
    {
        editor().load({table(u"t-1"_s, 20, 20), unplaced(u"t-2"_s)}, {});
        auto *off = static_cast<ETable *>(tableAt(1));
        editor().placeTable(off);
        QCOMPARE(positionOf(off), QPointF(160, 20));
        QVERIFY(editor().sel() == off);
        QVERIFY(editor().unsaved());
        editor().takeOff(off);
        QVERIFY(!off->placed());
        QVERIFY(editor().selection().isEmpty());
        editor().undoStep();
        QCOMPARE(positionOf(tableAt(1)), QPointF(160, 20));
        editor().undoStep();
        QVERIFY(!tableAt(1)->placed());
    }

    void moveToHall_data()
    {
        QTest::addColumn<QString>("hall");
        QTest::addColumn<bool>("placedBefore");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("current hall") << u"Зал 1"_s << true << QPointF(300, 200);
        QTest::newRow("current hall, unplaced") << u"Зал 1"_s << false << QPointF(20, 20);
        QTest::newRow("another hall") << u"Терраса"_s << true << QPointF(20, 20);
    }

    void moveToHall()
    {
        QFETCH(QString, hall);
        QFETCH(bool, placedBefore);
        QFETCH(QPointF, position);
        editor().load({placedBefore ? table(u"t-1"_s, 300, 200) : unplaced(u"t-1"_s),
                       table(u"t-2"_s, 600, 400, u"Терраса"_s)},
                      {});
        auto *moved = static_cast<ETable *>(tableAt(0));
        select({moved});
        editor().moveToHall(moved, hall);
        QCOMPARE(moved->zone, hall);
        QCOMPARE(positionOf(moved), position);
        QVERIFY(editor().selection().isEmpty());
        QCOMPARE(doc().currentHall, u"Зал 1"_s);
        editor().undoStep();
        QCOMPARE(doc().tables[0]->zone, u"Зал 1"_s);
    }

    // ---- align and distribute ----

    // Too few items move nothing, yet the press is a step and unsaves.
    void arrangeIsAlwaysAStep()
    {
        editor().load({table(u"t-1"_s, 0, 100), table(u"t-2"_s, 200, 300), unplaced(u"t-3"_s)}, {});
        select({tableAt(0), tableAt(1), tableAt(2)});
        editor().distribute(true);
        QVERIFY(editor().unsaved());
        QVERIFY(editor().canUndo());
        QCOMPARE(positionOf(tableAt(0)), QPointF(0, 100));
        QCOMPARE(positionOf(tableAt(1)), QPointF(200, 300));

        editor().align(arrange::Align::Bottom);
        QCOMPARE(positionOf(tableAt(0)), QPointF(0, 300));
        QVERIFY(!tableAt(2)->placed());
        editor().undoStep();
        QCOMPARE(positionOf(tableAt(0)), QPointF(0, 100));
        editor().undoStep();
        QVERIFY(!editor().canUndo());
    }

    // ---- underlay ----

    void placeUnderlayReplacesTheHallsPicture()
    {
        editor().load(
            {table(u"t-1"_s, 300, 300)},
            {object(10, 10, 40, 40), picture(u"Зал 1"_s, u"/old.png"_s), picture(u"Терраса"_s, u"/t.png"_s)});
        editor().setMoveUnderlay(true);
        editor().placeUnderlay(u"/new.png"_s, 2000, 1000);
        QCOMPARE(doc().objects.size(), 3);
        const EObj &head = *doc().objects[0];
        QCOMPARE(head.image.value_or(QString()), u"/new.png"_s);
        QCOMPARE(head.kind, u"image"_s);
        QCOMPARE(head.zone, u"Зал 1"_s);
        QCOMPARE(head.box().value_or(QRectF()), QRectF(0, 0, 1000, 500));
        QCOMPARE(doc().objects[2]->image.value_or(QString()), u"/t.png"_s);
        QVERIFY(!editor().moveUnderlay());
        QVERIFY(editor().selection().isEmpty());
        QVERIFY(editor().underlay() == &head);
        editor().undoStep();
        QCOMPARE(editor().underlay()->image.value_or(QString()), u"/old.png"_s);
        QCOMPARE(doc().objects.size(), 3);
    }
};

VELK_TEST(FloorEditorItemsTest)
#include "floor_editor_items_test.moc"
