#include "floor_editor_fixture.h"
#include "test_main.h"

#include "floor/editor/canvas_math.h"
#include "floor/editor/floor_editor.h"
#include "i18n/current_language.h"
#include "platform/clock.h"

#include <QTest>

using namespace velk;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

MenuTable savedTable(const QString &id, const QString &zone, int x)
{
    return MenuTable{.id = id, .name = id, .zone = zone, .x = x, .y = 100, .width = 100, .height = 80};
}

} // namespace

// The editor's state without widgets: the history on the test clock, halls,
// adding, selection and what the canvas's gestures do to the document.
class FloorEditorTest : public FloorEditorFixture
{
    Q_OBJECT

private:
    // A property edit of a panel: coalesced.
    void setSeats(int seats)
    {
        ETable *table = doc().tables.last().get();
        editor().change([&](FloorDocument &) { table->seats = seats; }, true);
    }

private slots:
    // ---- history ----

    void keepsTheLastHundredSteps()
    {
        for (int i = 0; i < 101; ++i)
            editor().addTable();
        QCOMPARE(doc().tables.size(), 101);
        for (int i = 0; i < 100; ++i)
            editor().undoStep();
        QCOMPARE(doc().tables.size(), 1); // as after the first change
        QVERIFY(!editor().canUndo());
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 1);
        QVERIFY(editor().unsaved());
    }

    void coalescedEditsShareAStep_data()
    {
        QTest::addColumn<qint64>("gapMs");
        QTest::addColumn<int>("seatsAfterUndo");
        QTest::newRow("500 ms apart: one step") << qint64(500) << 4;
        QTest::newRow("600 ms apart: a step each") << qint64(600) << 6;
    }

    void coalescedEditsShareAStep()
    {
        QFETCH(qint64, gapMs);
        QFETCH(int, seatsAfterUndo);
        editor().addTable();
        m_clock->advance(gapMs);
        setSeats(5);
        m_clock->advance(gapMs);
        setSeats(6);
        m_clock->advance(gapMs);
        setSeats(7);
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 1);
        QCOMPARE(doc().tables[0]->seats, seatsAfterUndo);
    }

    // The add, a plain change, ends any run: an edit right after it is a
    // step of its own.
    void editAfterAnAddIsASecondStep()
    {
        editor().addTable();
        m_clock->advance(100);
        setSeats(8);
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 1);
        QCOMPARE(doc().tables[0]->seats, 4);
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 0);
    }

    void newChangeAfterUndoClearsRedo()
    {
        editor().addTable();
        editor().addTable();
        editor().undoStep();
        QVERIFY(editor().canRedo());
        setSeats(3); // within the window of nothing: the undo closed it
        QVERIFY(!editor().canRedo());
        editor().undoStep();
        QCOMPARE(doc().tables[0]->seats, 4);
        editor().redoStep();
        QCOMPARE(doc().tables[0]->seats, 3);
    }

    void undoRestoresDeletedIdsAndHalls()
    {
        editor().load({savedTable(u"t-1"_s, u"Зал 1"_s, 100), savedTable(u"t-2"_s, u"Терраса"_s, 100)}, {});
        editor().setCurrentHall(u"Терраса"_s);
        editor().deleteHall();
        QCOMPARE(doc().deletedTableIds, QStringList{u"t-2"_s});
        QCOMPARE(doc().halls, QStringList{u"Зал 1"_s});
        QCOMPARE(doc().currentHall, u"Зал 1"_s);
        editor().undoStep();
        QCOMPARE(doc().deletedTableIds, QStringList());
        QCOMPARE(doc().halls, (QStringList{u"Зал 1"_s, u"Терраса"_s}));
        QCOMPARE(doc().currentHall, u"Терраса"_s);
        QCOMPARE(doc().tables.size(), 2);

        QCOMPARE(editor().renameHall(u" Веранда "_s), FloorEditor::HallAnswer::Done);
        QCOMPARE(doc().tables[1]->zone, u"Веранда"_s);
        QCOMPARE(doc().halls, (QStringList{u"Зал 1"_s, u"Веранда"_s}));
        editor().undoStep();
        QCOMPARE(doc().tables[1]->zone, u"Терраса"_s);
        QCOMPARE(doc().currentHall, u"Терраса"_s);
    }

    // However many moves, a drag is one step; selecting is none.
    void dragIsOneStep()
    {
        editor().addTable();
        editor().clearSelection();
        EItem *table = doc().tables[0].get();
        editor().startMove(table);
        QVERIFY(editor().isSelected(table));
        for (int i = 0; i < 5; ++i)
            editor().moveBy({7, 3});
        editor().endMove();
        QCOMPARE(positionOf(table), QPointF(60, 40));
        editor().undoStep();
        QCOMPARE(positionOf(doc().tables[0].get()), QPointF(20, 20));
        QVERIFY(editor().selection().isEmpty());
        editor().undoStep();
        QCOMPARE(doc().tables.size(), 0);
    }

    // ---- halls and adding ----

    void proposedHallName()
    {
        editor().load({savedTable(u"t-1"_s, u"Зал 2"_s, 100), savedTable(u"t-2"_s, u"Зал 3"_s, 100)}, {});
        QCOMPARE(editor().proposedHallName(), u"Зал 4"_s);
        QCOMPARE(editor().addHall(u"  "_s), FloorEditor::HallAnswer::Nothing);
        QCOMPARE(editor().addHall(u" Зал 2 "_s), FloorEditor::HallAnswer::Taken);
        QCOMPARE(editor().addHall(u" Веранда "_s), FloorEditor::HallAnswer::Done);
        QCOMPARE(doc().halls.last(), u"Веранда"_s);
        QCOMPARE(doc().currentHall, u"Веранда"_s);
    }

    void renameHall_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<FloorEditor::HallAnswer>("result");
        QTest::newRow("to itself") << u"Зал 2"_s << FloorEditor::HallAnswer::Nothing;
        QTest::newRow("empty") << u"  "_s << FloorEditor::HallAnswer::Nothing;
        QTest::newRow("another hall's name") << u"Зал 3"_s << FloorEditor::HallAnswer::Taken;
    }

    void renameHall()
    {
        QFETCH(QString, answer);
        QFETCH(FloorEditor::HallAnswer, result);
        editor().load({savedTable(u"t-1"_s, u"Зал 2"_s, 100), savedTable(u"t-2"_s, u"Зал 3"_s, 100)}, {});
        QCOMPARE(editor().renameHall(answer), result);
        QCOMPARE(doc().halls, (QStringList{u"Зал 2"_s, u"Зал 3"_s}));
        QVERIFY(!editor().canUndo());
        QVERIFY(!editor().unsaved());
    }

    void deletingTheOnlyHallLeavesTheUnnamedOne()
    {
        editor().load({savedTable(u"t-1"_s, u"Бар"_s, 100), savedTable(u"t-2"_s, u"Бар"_s, 300)}, {});
        editor().addTable();
        editor().deleteHall();
        QCOMPARE(doc().deletedTableIds, (QStringList{u"t-1"_s, u"t-2"_s}));
        QCOMPARE(doc().halls, QStringList{QString()});
        QVERIFY(doc().tables.isEmpty());
    }

    void batchOfThree()
    {
        editor().addBatch(3);
        QCOMPARE(doc().tables.size(), 3);
        QCOMPARE(positionOf(doc().tables[0].get()), QPointF(20, 20));
        // Each clear of the chairs before it and with room for its own.
        QCOMPARE(positionOf(doc().tables[1].get()), QPointF(160, 20));
        QCOMPARE(positionOf(doc().tables[2].get()), QPointF(300, 20));
        QCOMPARE(doc().tables[2]->name, u"Стол 3"_s);
        QVERIFY(editor().selection().isEmpty());
        editor().undoStep();
        QVERIFY(doc().tables.isEmpty());
    }

    void wallsAndPresets()
    {
        editor().addObject(u"wall"_s);
        QCOMPARE(positionOf(doc().objects[0].get()), QPointF(20, 20));
        QCOMPARE(editor().sel(), doc().objects[0].get());
        editor().addObject(u"wall"_s);
        QCOMPARE(positionOf(doc().objects[1].get()), QPointF(340, 20));
        QCOMPARE(doc().objects[1]->color, u"#55555C"_s);
        editor().addObject(u"bar"_s);
        QCOMPARE(doc().objects[2]->label, u"Бар"_s);
        QCOMPARE(doc().objects[2]->width, 260.0);
        editor().addTable(true);
        QCOMPARE(doc().tables[0]->width, 90.0);
        QVERIFY(doc().tables[0]->round);
        QCOMPARE(doc().tables[0]->name, u"Стол 1"_s);
    }

    void wordsOfTheLanguageAtCreation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("hall");
        QTest::newRow("en") << u"en"_s << u"Table 1"_s << u"Stage"_s << u"Hall 2"_s;
        QTest::newRow("uz") << u"uz"_s << u"Stol 1"_s << u"Sahna"_s << u"Zal 2"_s;
        QTest::newRow("es falls back to ru") << u"es"_s << u"Стол 1"_s << u"Сцена"_s << u"Зал 2"_s;
    }

    // Names and labels are made in the interface language and keep it.
    void wordsOfTheLanguageAtCreation()
    {
        QFETCH(QString, language);
        QFETCH(QString, table);
        QFETCH(QString, stage);
        QFETCH(QString, hall);
        CurrentLanguage::instance().setCode(language);
        editor().addTable();
        editor().addObject(u"area"_s);
        const QString proposed = editor().proposedHallName();
        CurrentLanguage::instance().setCode(u"ru"_s);
        QCOMPARE(doc().tables[0]->name, table);
        QCOMPARE(doc().objects[0]->label, stage);
        QCOMPARE(proposed, hall);
        editor().addTable();
        QCOMPARE(doc().tables[1]->name, u"Стол 2"_s);
    }

    // ---- canvas ----

    void scale() { QCOMPARE(canvas::scaleFor({1400, 800}), 800.0 / 700.0); }

    // The selection moves rigidly and stops at the first edge any box reaches.
    void dragStopsAtAnEdge()
    {
        editor().addTable();
        editor().addTable();
        EItem *left = doc().tables[0].get();
        EItem *right = doc().tables[1].get();
        right->x = 900; // its right edge touches the canvas's
        editor().press(left, false);
        editor().press(right, true);
        editor().startMove(left);
        editor().moveBy({50, 10});
        QCOMPARE(positionOf(left), QPointF(20, 30));
        QCOMPARE(positionOf(right), QPointF(900, 30));
        editor().moveBy({-1000, 0});
        QCOMPARE(positionOf(left), QPointF(0, 30));
    }

    void snap_data()
    {
        QTest::addColumn<bool>("table");
        QTest::addColumn<QRectF>("before");
        QTest::addColumn<QRectF>("after");
        QTest::newRow("table past the right edge keeps off the grid")
            << true << QRectF(996, 100, 46, 80) << QRectF(954, 100, 50, 80);
        QTest::newRow("object raised to 10") << false << QRectF(100, 100, 6, 6) << QRectF(100, 100, 10, 10);
        QTest::newRow("table raised to 40") << true << QRectF(14, 15, 20, 20) << QRectF(10, 20, 40, 40);
        QTest::newRow("halves away from zero") << false << QRectF(25, 35, 45, 55) << QRectF(30, 40, 50, 60);
    }

    void snap()
    {
        QFETCH(bool, table);
        QFETCH(QRectF, before);
        QFETCH(QRectF, after);
        std::shared_ptr<EItem> item = table ? std::shared_ptr<EItem>(std::make_shared<ETable>())
                                            : std::shared_ptr<EItem>(std::make_shared<EObj>());
        item->x = before.x();
        item->y = before.y();
        item->width = before.width();
        item->height = before.height();
        canvas::snap(*item);
        QCOMPARE(*item->box(), after);
    }

    void resizeKeepsTheRotatedCorner_data()
    {
        QTest::addColumn<int>("degrees");
        QTest::newRow("upright") << 0;
        QTest::newRow("quarter turn") << 90;
        QTest::newRow("30 degrees") << 30;
    }

    void resizeKeepsTheRotatedCorner()
    {
        QFETCH(int, degrees);
        ETable table;
        table.x = 200;
        table.y = 200;
        table.width = 100;
        table.height = 80;
        table.rotation = degrees;
        const auto corner = [](const EItem &item) {
            return item.box()->center() + canvas::rotate({-item.width / 2, -item.height / 2}, item.rotation);
        };
        const QPointF before = corner(table);
        canvas::resize(table, {30, -20}, degrees);
        QCOMPARE(table.width, 130.0);
        QCOMPARE(table.height, 60.0);
        const QPointF after = corner(table);
        QVERIFY(qAbs(after.x() - before.x()) < 1e-9 && qAbs(after.y() - before.y()) < 1e-9);
        canvas::resize(table, {-500, -500}, degrees);
        QCOMPARE(table.width, 40.0); // a table never below 40
        EObj column;
        column.kind = u"circle"_s;
        column.x = 0;
        column.y = 0;
        column.width = 40;
        column.height = 40;
        canvas::resize(column, {-100, 10}, 0);
        QCOMPARE(*column.box(), QRectF(0, 0, 6, 6));
    }

    void rotationAngle_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("rotation");
        QTest::newRow("92.9 to the quarter") << 92.9 << false << 90;
        QTest::newRow("93.5 to 95") << 93.5 << false << 95;
        QTest::newRow("93.5 with Shift to 90") << 93.5 << true << 90;
        QTest::newRow("-30 to 330") << -30.0 << false << 330;
        QTest::newRow("-180 to 180") << -180.0 << false << 180;
        QTest::newRow("67.5 with Shift away from zero") << 67.5 << true << 90;
    }

    void rotationAngle()
    {
        QFETCH(double, raw);
        QFETCH(bool, shift);
        QFETCH(int, rotation);
        QCOMPARE(canvas::normalized(canvas::rotationAngle(raw, shift)), rotation);
    }

    // The handle follows the pointer around the centre: straight above is 0.
    void rotateToward()
    {
        editor().addTable();
        EItem *table = doc().tables[0].get();
        const QPointF centre = table->box()->center();
        editor().startHandle();
        editor().rotateToward(table, centre + QPointF(100, 0), false);
        QCOMPARE(table->rotation, 90);
        editor().rotateToward(table, centre + QPointF(-50, -86.6), false);
        QCOMPARE(table->rotation, 330);
        editor().undoStep();
        QCOMPARE(doc().tables[0]->rotation, 0);
    }

    void marquee()
    {
        editor().addTable(); // 20,20 100x80
        editor().addTable(); // 160,20: clear of the first one's chairs
        EItem *first = doc().tables[0].get();
        EItem *second = doc().tables[1].get();
        editor().marquee(QRectF(120, 0, 40, 200), false); // touches both edges only
        QVERIFY(editor().selection().isEmpty());
        editor().marquee(QRectF(119, 0, 42, 200), false);
        QCOMPARE(editor().selection(), (QList<EItem *>{first, second}));
        editor().marquee(QRectF(0, 0, 50, 50), false);
        QCOMPARE(editor().selection(), QList<EItem *>{first});
        editor().marquee(QRectF(150, 0, 50, 50), true);
        QCOMPARE(editor().selection(), (QList<EItem *>{first, second}));
        QVERIFY(!editor().canRedo() && editor().canUndo());
    }

    void pressTapAndLongPress()
    {
        editor().addTable();
        editor().addTable();
        EItem *first = doc().tables[0].get();
        EItem *second = doc().tables[1].get();
        editor().selectAll();
        QCOMPARE(editor().selection().size(), 2);
        editor().press(first, false); // already selected: stays a multi-selection for a drag
        QCOMPARE(editor().selection().size(), 2);
        editor().tap(first, false);
        QCOMPARE(editor().selection(), QList<EItem *>{first});
        editor().press(second, true);
        editor().press(first, true);
        QCOMPARE(editor().selection(), QList<EItem *>{second});
        editor().longPress(first);
        QCOMPARE(editor().selection(), (QList<EItem *>{second, first}));
        editor().tapEmpty();
        QVERIFY(editor().selection().isEmpty());
    }
};

VELK_TEST(FloorEditorTest)
#include "floor_editor_test.moc"
