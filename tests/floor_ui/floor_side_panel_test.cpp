/*
 * Drives a real floor editor through the widgets of its side panel and checks both the document
 * and what the controls then show. A test loads a plan, presses items to select them, clicks or
 * types in the panel, and reads the result back from the editor. Edits return to the controls
 * through the editor's changed signal, which init() connects to the panel's refresh. The property
 * panels come and go with the selection, so tests fetch them again after selecting something else.
 * Time moves only when a test advances the clock, which makes the pauses between keystrokes exact.
 */
#include "../floor/editor_on_test_clock.h"
#include "test_main.h"

#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_empty_panel.h"
#include "floor/ui/editor/floor_group_panel.h"
#include "floor/ui/editor/floor_item_actions.h"
#include "floor/ui/editor/floor_object_props.h"
#include "floor/ui/editor/floor_rotation_controls.h"
#include "floor/ui/editor/floor_side_panel.h"
#include "floor/ui/editor/floor_stepper.h"
#include "floor/ui/editor/floor_swatch.h"
#include "floor/ui/editor/floor_table_props.h"
#include "floor/ui/editor/floor_text_field.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "kit/office/office_chip.h"
#include "kit/toggle_switch.h"
#include "platform/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::floor;
using namespace Qt::StringLiterals;

namespace {

// The id doubles as the name, so a test can tell tables apart by the text in the name field. Width
// and height differ (100 x 80) so that a change which makes the sides equal can be seen.
MenuTable planTable(const QString &id, int x, int y, const QString &zone = u"Зал 1"_s)
{
    return MenuTable{
        .id = id, .name = id, .zone = zone, .seats = 4, .x = x, .y = y, .width = 100, .height = 80};
}

// An empty colour or text rotation means that none is stored, which the panel shows differently
// from a stored value such as 0. The sides are unequal here too, 100 x 40.
FloorObject planObject(int x, int y, const QString &kind = u"rect"_s, std::optional<QString> color = {},
                       std::optional<int> textRotation = {})
{
    return FloorObject{.zone = u"Зал 1"_s,
                       .kind = kind,
                       .x = x,
                       .y = y,
                       .width = 100,
                       .height = 40,
                       .color = std::move(color),
                       .textRotation = textRotation};
}

// Gives the text on show, which may differ from what is stored: the font stepper shows 22 for a
// table that has no font size.
QString valueOf(const FloorStepper *stepper)
{
    return stepper->value()->text();
}

} // namespace

// The side panel over a real editor on the test clock: which panel the
// selection brings, what each control edits, and how edits enter the history.
class FloorSidePanelTest : public QObject
{
    Q_OBJECT

private:
    // Owns both the clock and the editor. The two plain pointers below point into it, so they are
    // good only between init() and cleanup().
    std::unique_ptr<EditorOnTestClock> m_on;
    TestClock *m_clock = nullptr;
    FloorEditor *m_editor = nullptr;
    // Built on a reference to the editor, so it has to be destroyed before m_on.
    std::unique_ptr<FloorSidePanel> m_panel;
    // Counts calls of the callback given to the panel, which stands in for choosing an underlay
    // file.
    int m_picks = 0;

    FloorEditor &editor() { return *m_editor; }
    const FloorDocument &doc() { return m_editor->document(); }
    // The index follows the order of loading, and copies come after. The document keeps ownership,
    // so after an undo the tests look the table up again instead of trusting an older pointer.
    ETable *tableAt(qsizetype i) { return doc().tables[i].get(); }
    EObj *objectAt(qsizetype i) { return doc().objects[i].get(); }

    void open(const QList<MenuTable> &tables, const QList<FloorObject> &objects = {})
    {
        m_editor->load(tables, objects);
    }
    // With false the press replaces the selection; with true, as the group tests use it, the item
    // is added to what is selected already.
    void selectOnly(EItem *item) { editor().press(item, false); }
    // Null when the selection is not a single table, so tests check it before use where the
    // selection has changed.
    FloorTableProps *tableProps() { return m_panel->tableProps(); }
    FloorObjectProps *objectProps() { return m_panel->objectProps(); }

private slots:
    // Qt Test calls this before every test function and again for each data row, so no row sees
    // the plan or history of another.
    void init()
    {
        m_on = std::make_unique<EditorOnTestClock>();
        m_clock = &m_on->installed.clock;
        m_editor = &m_on->editor;
        m_panel = std::make_unique<FloorSidePanel>(*m_editor, [this] { ++m_picks; });
        // The panel is the receiver, so the connection ends with it and the editor may outlive it
        // for the moment cleanup() needs.
        connect(m_editor, &FloorEditor::changed, m_panel.get(), &FloorSidePanel::refresh);
        m_panel->resize(300, 900);
        // isVisible() is true only when all the parents are shown as well, so without this every
        // visibility check would read false.
        m_panel->show();
        // One test object serves all the tests, so the count would otherwise carry over from the
        // one before.
        m_picks = 0;
    }

    void cleanup()
    {
        // The panel goes first, while the editor it refers to still exists.
        m_panel.reset();
        m_on.reset();
    }

    // ---- the choice ----

    void choiceBySelection()
    {
        open({planTable(u"a"_s, 100, 100), planTable(u"b"_s, 300, 100)}, {planObject(500, 500)});
        QVERIFY(m_panel->emptyPanel()->isVisible());
        QVERIFY(!m_panel->groupPanel()->isVisible());

        selectOnly(tableAt(0));
        QVERIFY(!m_panel->emptyPanel()->isVisible());
        // A QPointer turns null if the panel is deleted, so the later comparison neither touches a
        // dead object nor is fooled by a new panel at the same address.
        QPointer<FloorTableProps> first = tableProps();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->nameField()->editor()->text(), u"a"_s);

        // Another table: a fresh panel with its own name.
        selectOnly(tableAt(1));
        QVERIFY(tableProps() && tableProps() != first);
        QCOMPARE(tableProps()->nameField()->editor()->text(), u"b"_s);

        selectOnly(objectAt(0));
        QVERIFY(!tableProps());
        QVERIFY(objectProps() && objectProps()->isVisible());

        // Adds the table to the selected object. A mixed pair is a group like any other, and the
        // single object's panel goes away.
        editor().press(tableAt(0), true);
        QVERIFY(!objectProps());
        QVERIFY(m_panel->groupPanel()->isVisible());
        QCOMPARE(m_panel->groupPanel()->heading()->text(), u"Выбрано: 2"_s);

        editor().clearSelection();
        QVERIFY(m_panel->emptyPanel()->isVisible());
        QVERIFY(!m_panel->groupPanel()->isVisible());
    }

    // The same table's panel is brought up to date, never made anew: the
    // text being typed stays where it is.
    void samePanelFollowsItsTable()
    {
        open({planTable(u"a"_s, 100, 100)});
        selectOnly(tableAt(0));
        // Were the panel rebuilt by the edit, this pointer would turn null or differ from
        // tableProps(), and the last check would fail.
        QPointer<FloorTableProps> props = tableProps();
        props->seats()->plus()->click();
        QCOMPARE(tableAt(0)->seats, 5);
        QCOMPARE(valueOf(props->seats()), u"5"_s);
        QCOMPARE(tableProps(), props.data());
    }

    // ---- the name and the history ----

    void typingCoalesces_data()
    {
        QTest::addColumn<qint64>("pause");
        QTest::addColumn<bool>("dragBetween");
        QTest::addColumn<QString>("afterUndo");
        // The pause counts from the previous keystroke, not from the first: X, Y and Z come at 0,
        // 599 and 1198 ms and still make one step, so one undo goes back to "a".
        QTest::newRow("short pauses: one step") << qint64(599) << false << u"a"_s;
        // The limit itself already splits. At 600 ms each letter is its own step, and one undo
        // takes away only Z.
        QTest::newRow("a long pause starts a step") << qint64(600) << false << u"aXY"_s;
        // At 100 ms the letters would merge, but the drag puts a step of its own after Y. Z can't
        // join the typing before it, so undo leaves "aXY".
        QTest::newRow("a drag between splits them") << qint64(100) << true << u"aXY"_s;
    }

    void typingCoalesces()
    {
        QFETCH(qint64, pause);
        QFETCH(bool, dragBetween);
        QFETCH(QString, afterUndo);
        open({planTable(u"a"_s, 100, 100)});
        ETable *table = tableAt(0);
        selectOnly(table);
        QLineEdit *name = tableProps()->nameField()->editor();
        name->setFocus();
        // Puts the cursor behind the loaded name without selecting it, so the letters are appended
        // and "a" grows to "aXYZ".
        name->end(false);
        QTest::keyClicks(name, u"X"_s);
        m_clock->advance(pause);
        QTest::keyClicks(name, u"Y"_s);
        m_clock->advance(pause);
        if (dragBetween) {
            // A complete gesture, from start to end, so that it enters the history before Z is
            // typed.
            editor().startMove(table);
            editor().moveBy({10, 0});
            editor().endMove();
        }
        QTest::keyClicks(name, u"Z"_s);
        QCOMPARE(table->name, u"aXYZ"_s);
        editor().undoStep();
        // Read through the document again, since the pointer taken before the undo may no longer
        // be the table in it.
        QCOMPARE(doc().tables[0]->name, afterUndo);
    }

    void clearButtonEmptiesTheName()
    {
        open({planTable(u"Стол 3"_s, 100, 100)});
        selectOnly(tableAt(0));
        QAbstractButton *clear = tableProps()->nameField()->clearButton();
        QVERIFY(clear->isVisible());
        clear->click();
        QCOMPARE(tableAt(0)->name, QString());
        // Shows that clearing with the button counts as an edit of the plan, just as typing does.
        QVERIFY(editor().unsaved());
    }

    void objectLabel_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("stored");
        // Blank text is stored as no label at all, not as an empty one. The trimming serves only
        // for that decision, as the next row shows: real text keeps its outer spaces.
        QTest::newRow("spaces only: no label") << u"   "_s << std::optional<QString>();
        QTest::newRow("spaces around words kept") << u"  Бар "_s << std::optional<QString>(u"  Бар "_s);
    }

    void objectLabel()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, stored);
        open({}, {planObject(100, 100)});
        // Set on the object directly and before it is selected, so the panel is filled with it
        // from the start and no edit is involved.
        objectAt(0)->label = u"Сцена"_s;
        selectOnly(objectAt(0));
        QLineEdit *label = objectProps()->labelField()->editor();
        QCOMPARE(label->text(), u"Сцена"_s);
        // The insertion then replaces the old label. Without the selection the typed text would be
        // added to it.
        label->selectAll();
        label->insert(typed); // as typed: Qt Test types no Cyrillic
        QCOMPARE(objectAt(0)->label, stored);
    }

    // ---- table controls ----

    void roundHidesHeight()
    {
        open({planTable(u"a"_s, 100, 100)});
        selectOnly(tableAt(0));
        FloorTableProps *props = tableProps();
        QVERIFY(props->heightStepper()->isVisible());
        QVERIFY(props->squareSegment()->isSelected());
        props->roundSegment()->click();
        QVERIFY(tableAt(0)->round);
        // A round table takes its width as its height, so 80 becomes 100.
        QCOMPARE(tableAt(0)->height, 100.0);
        QVERIFY(props->roundSegment()->isSelected());
        QVERIFY(!props->heightStepper()->isVisible());
        props->widthStepper()->plus()->click();
        // One step of 10 on the width moves both sides while the table is round: 100 becomes 110
        // twice.
        QCOMPARE(QSizeF(tableAt(0)->width, tableAt(0)->height), QSizeF(110, 110));
        props->squareSegment()->click();
        QVERIFY(!tableAt(0)->round);
        // Going back to square keeps the equal sides. The former height of 80 is not restored.
        QCOMPARE(QSizeF(tableAt(0)->width, tableAt(0)->height), QSizeF(110, 110));
        QVERIFY(props->heightStepper()->isVisible());
    }

    void steppers_data()
    {
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("after");
        // Both button states are those before the click, with the first value on show.
        QTest::addColumn<bool>("plusEnabled");
        QTest::addColumn<bool>("minusEnabled");
        // The table: 4 seats, 100 x 80, no font size, rotation set below.
        QTest::newRow("font: 22 when none, plus stores 24")
            << u"font"_s << true << u"22"_s << u"24"_s << true << true;
        // Seats go by one, while the height in the next row goes by ten.
        QTest::newRow("seats down") << u"seats"_s << false << u"4"_s << u"3"_s << true << true;
        QTest::newRow("height up") << u"height"_s << true << u"80"_s << u"90"_s << true << true;
        // Rotation goes by 15 degrees: 350 - 15 = 335. A step up would give 365, past the full
        // turn, and here the button is off instead of wrapping round.
        QTest::newRow("rotation 350: plus off, minus 335")
            << u"rotation"_s << false << u"350"_s << u"335"_s << false << true;
    }

    void steppers()
    {
        QFETCH(QString, stepper);
        QFETCH(bool, plus);
        QFETCH(QString, shown);
        QFETCH(QString, after);
        QFETCH(bool, plusEnabled);
        QFETCH(bool, minusEnabled);
        open({planTable(u"a"_s, 100, 100)});
        // Set for every row, though only the rotation row looks at it. It must come before the
        // selection, so that the panel opens with it.
        tableAt(0)->rotation = 350;
        selectOnly(tableAt(0));
        FloorTableProps *props = tableProps();
        // A name not listed here falls through to the rotation stepper, so a new row for another
        // control needs a branch of its own.
        FloorStepper *row = stepper == u"font"     ? props->fontStepper()
                            : stepper == u"seats"  ? props->seats()
                            : stepper == u"height" ? props->heightStepper()
                                                   : props->rotation()->stepper();
        QCOMPARE(valueOf(row), shown);
        QCOMPARE(row->plus()->isEnabled(), plusEnabled);
        QCOMPARE(row->minus()->isEnabled(), minusEnabled);
        (plus ? row->plus() : row->minus())->click();
        QCOMPARE(valueOf(row), after);
    }

    // Unlike the stepper, the quarter turn wraps: 300 + 90 = 390, stored as 30.
    void quarterTurnWraps()
    {
        open({planTable(u"a"_s, 100, 100)});
        tableAt(0)->rotation = 300;
        selectOnly(tableAt(0));
        tableProps()->rotation()->quarterTurn()->click();
        QCOMPARE(tableAt(0)->rotation, 30);
    }

    void halls_data()
    {
        QTest::addColumn<QStringList>("zones");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("listed");
        // The list is left empty because the test returns before comparing it when the drop-down
        // is hidden.
        QTest::newRow("one hall: no drop-down") << QStringList{u"Зал 1"_s} << false << QStringList();
        QTest::newRow("two halls, one unnamed")
            << QStringList{u"Зал 1"_s, QString()} << true << QStringList{u"Зал 1"_s, u"Зал"_s};
    }

    void halls()
    {
        QFETCH(QStringList, zones);
        QFETCH(bool, shown);
        QFETCH(QStringList, listed);
        QList<MenuTable> tables;
        for (const QString &zone : zones)
            tables.append(planTable(u"t"_s + QString::number(tables.size()), 300, 300, zone));
        open(tables);
        editor().setCurrentHall(u"Зал 1"_s);
        selectOnly(tableAt(0));
        QComboBox *box = tableProps()->hallBox();
        // Asks whether the box would show if its panel did, so the answer concerns the box's own
        // hidden state only.
        QCOMPARE(box->isVisibleTo(tableProps()), shown);
        if (!shown)
            return;
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        QCOMPARE(texts, listed);
        QCOMPARE(box->currentText(), u"Зал 1"_s);
        // Another hall: to (20, 20) there, nothing selected, its own step.
        box->setCurrentIndex(1);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test emits it itself.
        emit box->activated(1);
        // The unnamed hall is listed as "Зал" but stored as an empty zone; the shown text must not
        // end up in the table.
        QCOMPARE(tableAt(0)->zone, QString());
        QCOMPARE(QPointF(*tableAt(0)->x, *tableAt(0)->y), QPointF(20, 20));
        QVERIFY(editor().selection().isEmpty());
        // Objects passed to deleteLater() wait for the event loop, which doesn't run inside this
        // function. Sending the events here lets the old panel go before the check.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tableProps());
        editor().undoStep();
        // A single undo is enough to bring the table back to its hall.
        QCOMPARE(doc().tables[0]->zone, u"Зал 1"_s);
    }

    void itemActions()
    {
        open({planTable(u"Стол 1"_s, 100, 100)});
        selectOnly(tableAt(0));
        tableProps()->actions()->copyButton()->click();
        QCOMPARE(doc().tables.size(), 2);
        // The copy becomes the selection, so the buttons pressed next act on it and not on the
        // original.
        QCOMPARE(editor().sel(), tableAt(1));
        // Clears away any panel still waiting for deletion before the new one is read.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tableProps()->nameField()->editor()->text(), u"Стол 2"_s);

        // Off the plan: its chip comes under "Не на схеме".
        tableProps()->actions()->unplaceButton()->click();
        QVERIFY(!tableAt(1)->placed());
        QVERIFY(m_panel->emptyPanel()->isVisible());
        QCOMPARE(m_panel->emptyPanel()->chips().size(), 1);
        QCOMPARE(m_panel->emptyPanel()->chips()[0]->text(), u"Стол 2"_s);

        selectOnly(tableAt(0));
        FloorToolButton *remove = tableProps()->actions()->deleteButton();
        QCOMPARE(remove->text(), u"Удалить"_s);
        remove->click();
        // What remains is the copy taken off the plan: leaving the plan does not remove a table
        // from the document.
        QCOMPARE(doc().tables.size(), 1);
        // The id of a removed table that came with the load is kept in this list, apart from the
        // remaining tables.
        QCOMPARE(doc().deletedTableIds, QStringList{u"Стол 1"_s});
    }

    // ---- object controls ----

    void swatches_data()
    {
        QTest::addColumn<std::optional<QString>>("colour");
        QTest::addColumn<int>("chosen"); // -1 for none
        QTest::newRow("no colour: the first") << std::optional<QString>() << 0;
        QTest::newRow("a window") << std::optional<QString>(u"#7DD3FC"_s) << 2;
        // Colours are compared letter by letter, case included, so the same window colour in lower
        // case matches no swatch.
        QTest::newRow("lower-case: none chosen") << std::optional<QString>(u"#7dd3fc"_s) << -1;
    }

    void swatches()
    {
        QFETCH(std::optional<QString>, colour);
        QFETCH(int, chosen);
        open({}, {planObject(100, 100, u"rect"_s, colour)});
        selectOnly(objectAt(0));
        const QList<FloorSwatch *> &swatches = objectProps()->swatches();
        QCOMPARE(swatches.size(), 12);
        // Checks every swatch, so a second one wrongly marked fails as well; with -1 none may be
        // marked.
        for (int i = 0; i < swatches.size(); ++i)
            QCOMPARE(swatches[i]->isChosen(), i == chosen);
        swatches[11]->click();
        QCOMPARE(objectAt(0)->color, std::optional<QString>(u"#E5E7EB"_s));
        QVERIFY(swatches[11]->isChosen());
        swatches[0]->click();
        // The first swatch stands for no colour: it clears the stored value instead of writing a
        // default.
        QCOMPARE(objectAt(0)->color, std::nullopt);
    }

    void textDirection_data()
    {
        // The numbers shown and tapped are chip positions: 0 automatic, 1 horizontal, 2 vertical.
        QTest::addColumn<std::optional<int>>("loaded");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("tap");
        QTest::addColumn<std::optional<int>>("stored");
        // Both 90 and 270 count as vertical, but the chip writes 270. Tapping a chip that is
        // already selected can therefore still change the object.
        QTest::newRow("90 shows vertical; tapping it stores 270")
            << std::optional<int>(90) << 2 << 2 << std::optional<int>(270);
        // None and 0 are different values: none leaves the direction automatic, 0 fixes it as
        // horizontal.
        QTest::newRow("none shows automatic") << std::optional<int>() << 0 << 1 << std::optional<int>(0);
        QTest::newRow("0 shows horizontal; automatic stores none")
            << std::optional<int>(0) << 1 << 0 << std::optional<int>();
    }

    void textDirection()
    {
        QFETCH(std::optional<int>, loaded);
        QFETCH(int, shown);
        QFETCH(int, tap);
        QFETCH(std::optional<int>, stored);
        open({}, {planObject(100, 100, u"label"_s, {}, loaded)});
        selectOnly(objectAt(0));
        const QList<kit::OfficeChip *> &chips = objectProps()->directionChips();
        QCOMPARE(chips[2]->text(), u"Вертикально"_s);
        for (int i = 0; i < chips.size(); ++i)
            QCOMPARE(chips[i]->isSelected(), i == shown);
        chips[tap]->click();
        QCOMPARE(objectAt(0)->textRotation, stored);
        QVERIFY(editor().canUndo());
    }

    void circleKeepsItsSides()
    {
        open({}, {planObject(100, 100, u"circle"_s)});
        selectOnly(objectAt(0));
        QVERIFY(!objectProps()->heightStepper()->isVisibleTo(objectProps()));
        objectProps()->widthStepper()->minus()->click();
        // The object is loaded as 100 x 40. One step down on the width gives 90, and the height
        // follows it, so the sides come out equal.
        QCOMPARE(QSizeF(objectAt(0)->width, objectAt(0)->height), QSizeF(90, 90));
        // Objects get no button for leaving the plan; the accessor gives null, so callers must
        // check it.
        QVERIFY(!objectProps()->actions()->unplaceButton());
    }

    // ---- the group ----

    void group_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("distributes");
        QTest::newRow("two: no distribution") << 2 << false;
        QTest::newRow("three: distribution") << 3 << true;
    }

    void group()
    {
        QFETCH(int, selected);
        QFETCH(bool, distributes);
        open({planTable(u"a"_s, 100, 100), planTable(u"b"_s, 300, 200), planTable(u"c"_s, 600, 300)});
        // Each press adds to the selection, starting from none, so the first two or all three
        // tables are chosen.
        for (int i = 0; i < selected; ++i)
            editor().press(tableAt(i), true);
        FloorGroupPanel *group = m_panel->groupPanel();
        const QList<FloorToolButton *> &tools = group->tools();
        QCOMPARE(tools.size(), 8);
        QStringList tips;
        for (FloorToolButton *tool : tools)
            tips.append(tool->toolTip());
        QCOMPARE(tips, (QStringList{u"По левому краю"_s, u"По центру"_s, u"По правому краю"_s, u"По верху"_s,
                                    u"По середине"_s, u"По низу"_s, u"Равномерно по горизонтали"_s,
                                    u"Равномерно по вертикали"_s}));
        for (int i = 0; i < 6; ++i)
            QVERIFY(tools[i]->isEnabled());
        // The last two tools spread items evenly and are enabled only from three on; the six that
        // align already work with two.
        QCOMPARE(tools[6]->isEnabled(), distributes);
        QCOMPARE(tools[7]->isEnabled(), distributes);
        tools[0]->click();
        // Aligning to the left edge brings the second table from 300 to 100, where the leftmost
        // one stands.
        QCOMPARE(*tableAt(1)->x, 100.0);
        QVERIFY(group->actions()->copyButton());
        QVERIFY(!group->actions()->unplaceButton());
        group->actions()->deleteButton()->click();
        // Deleting takes the whole selection: one table is left of three after a pair, none after
        // all three.
        QCOMPARE(doc().tables.size(), 3 - selected);
    }

    // ---- nothing selected ----

    void unplacedChipPlacesTheTable()
    {
        MenuTable off = planTable(u"Стол 9"_s, 0, 0);
        // A table without coordinates is one that is not on the plan; 0 would be a real position.
        off.x.reset();
        off.y.reset();
        // Copied after the reset, so this one is off the plan too and differs only in name and
        // hall.
        MenuTable elsewhere = off;
        elsewhere.id = elsewhere.name = u"Стол 8"_s;
        elsewhere.zone = u"Зал 2"_s;
        open({planTable(u"Стол 1"_s, 20, 20), off, elsewhere});
        editor().setCurrentHall(u"Зал 1"_s);
        FloorEmptyPanel *empty = m_panel->emptyPanel();
        QCOMPARE(empty->chips().size(), 1); // only the current hall's
        empty->chips()[0]->click();
        // The first table covers 20 to 120 across, so placing this one at 160 leaves 40 between
        // them in the same row.
        QCOMPARE(QPointF(*tableAt(1)->x, *tableAt(1)->y),
                 QPointF(160, 20)); // clear of the first table's chairs
        QCOMPARE(editor().sel(), tableAt(1));
        QVERIFY(tableProps());
        QCOMPARE(tableProps()->nameField()->editor()->text(), u"Стол 9"_s);
    }

    void underlayControls()
    {
        // The plan starts with a picture under the hall, so the panel offers the switch for moving
        // it and hides the button for adding one.
        open({}, {FloorObject{.zone = u"Зал 1"_s,
                              .kind = u"image"_s,
                              .width = 1000,
                              .height = 700,
                              .image = u"/uploads/floor/p.png"_s}});
        FloorEmptyPanel *empty = m_panel->emptyPanel();
        QVERIFY(empty->moveRow()->isVisible());
        QVERIFY(!empty->underlayButton()->isVisible());
        empty->moveSwitch()->click();
        QVERIFY(editor().moveUnderlay());
        // The switch changes how the editor behaves and selects the picture, but it is no edit of
        // the plan.
        QVERIFY(!editor().unsaved());
        QCOMPARE(editor().sel(), objectAt(0));
        QVERIFY(objectProps());
        objectProps()->actions()->deleteButton()->click();
        QVERIFY(empty->isVisible());
        QVERIFY(!empty->moveRow()->isVisible());
        FloorToolButton *pick = empty->underlayButton();
        QVERIFY(pick->isVisible());
        QCOMPARE(pick->text(), u"Подложка"_s);
        pick->click();
        // The button itself opens nothing: it only calls the callback given to the panel.
        QCOMPARE(m_picks, 1);
        editor().setUploading(true);
        // No second file can be asked for from here while an upload is under way.
        QVERIFY(!pick->isEnabled());
    }
};

VELK_TEST(FloorSidePanelTest)
#include "floor_side_panel_test.moc"
