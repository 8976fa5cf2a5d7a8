/*
 * Opens the whole editor screen over a test device and drives it through keys, clicks and dialogs.
 * Each test declares the device, then the store, then the opened editor, so the screen is torn
 * down before what it was set up on. Checks read the editor's document and selection as well as
 * the widgets, which shows that an input reached the plan or was kept away from it. The plan
 * starts with 7 tables, the base for the table counts below. Dialogs, toasts and closing a screen
 * finish in the event loop, so those checks retry, while saves are awaited.
 */
#include "await.h"
#include "open_editor.h"
#include "test_main.h"

#include "floor/editor/floor_editor.h"
#include "floor/ui/editor/floor_editor_screen.h"
#include "floor/ui/editor/floor_editor_toolbar.h"
#include "floor/ui/editor/floor_hall_tabs.h"
#include "floor/ui/editor/floor_side_panel.h"
#include "floor/ui/editor/floor_table_props.h"
#include "floor/ui/editor/floor_text_field.h"
#include "floor/ui/editor/floor_tool_button.h"
#include "kit/navigator.h"
#include "kit/office/bar_button.h"
#include "kit/office/office_chip.h"
#include "kit/office/office_footer_bar.h"
#include "kit/office/office_icon_button.h"
#include "kit/till/form_field.h"
#include "kit/till/primary_button.h"
#include "kit/velk_toast.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::core;
using namespace velk::floor;
using namespace velk::kit;
using namespace Qt::StringLiterals;

// Test data columns are stored by metatype, so Qt::Key is declared as one before it serves as a
// column type. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Qt::Key)

// The editor's frame: shortcuts with exact modifiers, text fields keeping
// their keys, the save button's looks, and leaving with unsaved changes.
class FloorEditorScreenTest : public QObject
{
    Q_OBJECT

private slots:
    // The table count tells what the key did: 7 after an undo, 9 after a redo, 8 when nothing on
    // the plan changed. An undo or redo also empties the selection, while an ignored key leaves
    // the one selected table.
    void shortcuts_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("selected");
        // Before: 8 tables (one undone, so one to redo), one selected.
        QTest::newRow("Ctrl+Z undoes") << Qt::Key_Z << Qt::KeyboardModifiers(Qt::ControlModifier) << 7 << 0;
        QTest::newRow("Meta+Z undoes") << Qt::Key_Z << Qt::KeyboardModifiers(Qt::MetaModifier) << 7 << 0;
        QTest::newRow("Ctrl+Shift+Z redoes")
            << Qt::Key_Z << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 9 << 0;
        QTest::newRow("Meta+Shift+Z redoes")
            << Qt::Key_Z << Qt::KeyboardModifiers(Qt::MetaModifier | Qt::ShiftModifier) << 9 << 0;
        QTest::newRow("Ctrl+Y redoes") << Qt::Key_Y << Qt::KeyboardModifiers(Qt::ControlModifier) << 9 << 0;
        // Redo has two forms, Shift with Z and plain Ctrl+Y. Mixing them, or using Meta with Y,
        // must not match.
        QTest::newRow("Ctrl+Shift+Y does nothing")
            << Qt::Key_Y << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 8 << 1;
        QTest::newRow("Meta+Y does nothing")
            << Qt::Key_Y << Qt::KeyboardModifiers(Qt::MetaModifier) << 8 << 1;
        QTest::newRow("Ctrl+Alt+Z does nothing")
            << Qt::Key_Z << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << 8 << 1;
        QTest::newRow("Z alone does nothing") << Qt::Key_Z << Qt::KeyboardModifiers() << 8 << 1;
        QTest::newRow("Ctrl+A selects the hall") << Qt::Key_A << Qt::KeyboardModifiers(Qt::ControlModifier)
                                                 << 8 << 14; // 4 placed tables, 10 decor objects, no picture
        QTest::newRow("Escape clears") << Qt::Key_Escape << Qt::KeyboardModifiers() << 8 << 0;
        // Even a key that needs no modifier is refused when one is held.
        QTest::newRow("Shift+Escape does nothing")
            << Qt::Key_Escape << Qt::KeyboardModifiers(Qt::ShiftModifier) << 8 << 1;
    }

    void shortcuts()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, tables);
        QFETCH(int, selected);
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        FloorEditor &editor = opened.editor();
        editor.addTable();
        editor.addTable();
        // 7 tables and two added make 9; undoing one leaves 8, with a step available in both
        // directions.
        editor.undoStep();
        // Leaves exactly one table selected, so a shortcut that clears the selection can be told
        // from one that does nothing.
        editor.press(editor.document().tables.first().get(), false);
        QCOMPARE(editor.document().tables.size(), 8);
        // The shortcuts work through this widget's focus, so a fresh screen must already have
        // given it focus.
        QCOMPARE(QApplication::focusWidget(), opened.screen->keys());
        opened.key(key, modifiers);
        QCOMPARE(editor.document().tables.size(), tables);
        QCOMPARE(editor.selection().size(), selected);
    }

    // A held key repeats its shortcut.
    void keyRepeat()
    {
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        FloorEditor &editor = opened.editor();
        editor.addTable();
        editor.addTable();
        editor.addTable();
        opened.key(Qt::Key_Z, Qt::ControlModifier);
        // The last argument marks the key event as an auto-repeat. If repeats were ignored, 9 of
        // the 10 tables would remain instead of 7.
        opened.key(Qt::Key_Z, Qt::ControlModifier, true);
        opened.key(Qt::Key_Z, Qt::ControlModifier, true);
        QCOMPARE(editor.document().tables.size(), 7);
    }

    // The table panel's name field keeps its keys: they edit the name, and
    // nothing acts on the plan.
    void textFieldKeepsItsKeys()
    {
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        FloorEditor &editor = opened.editor();
        int removed = 0;
        // The remove action is swapped for a counter, so a key that reaches the plan is recorded
        // and deletes nothing.
        opened.screen->setItemActions({.duplicate = {}, .remove = [&removed] { ++removed; }, .underlay = {}});
        // Gives Ctrl+Z something to undo. If the key leaked out of the field, the count would drop
        // from 8 to 7.
        editor.addTable();
        auto *table = static_cast<ETable *>(editor.document().tables.first().get());
        editor.press(table, false);
        // The table properties are there because a table is selected; check the pointer before
        // reaching through it.
        QVERIFY(opened.screen->sidePanel()->tableProps());
        QLineEdit *field = opened.screen->sidePanel()->tableProps()->nameField()->editor();
        QCOMPARE(field->text(), table->name);
        field->setFocus();
        QCOMPARE(QApplication::focusWidget(), field);
        // On the plan these keys would remove the selection, undo, clear the selection and select
        // the hall. Ctrl+A comes last for a reason: it leaves the field's whole text selected.
        for (const auto &[key, modifiers] :
             QList<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_Backspace, {}},
                                                              {Qt::Key_Delete, {}},
                                                              {Qt::Key_Z, Qt::ControlModifier},
                                                              {Qt::Key_Escape, {}},
                                                              {Qt::Key_A, Qt::ControlModifier}})
            QTest::keyClick(field, key, modifiers);
        // Typing replaces the text selected by Ctrl+A, so the name becomes exactly this and keeps
        // nothing of the old one.
        QTest::keyClicks(field, u"Bar 2"_s);
        QCOMPARE(editor.document().tables.size(), 8);
        QCOMPARE(editor.selection(), QList<EItem *>{table});
        QCOMPARE(table->name, u"Bar 2"_s);
        QCOMPARE(removed, 0);
        // With the focus back on the plan, the same two keys reach the remove action once each,
        // which proves the counter works.
        opened.screen->keys()->setFocus();
        opened.key(Qt::Key_Backspace, {});
        opened.key(Qt::Key_Delete, {});
        QCOMPARE(removed, 2);
    }

    // The item keys on the plan copy and delete the selection, one step each.
    void itemKeysCopyAndDelete()
    {
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        FloorEditor &editor = opened.editor();
        const qsizetype before = editor.document().tables.size();
        editor.addTable();
        opened.screen->keys()->setFocus();
        // Nothing is pressed before this, so the copy depends on addTable() leaving its new table
        // selected.
        opened.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(editor.document().tables.size(), before + 2);
        // The copy is appended last and takes over the selection, so the Backspace that follows
        // removes the copy and not the table it was made from.
        QVERIFY(editor.isSelected(editor.document().tables.last().get()));
        opened.key(Qt::Key_Backspace, {});
        QCOMPARE(editor.document().tables.size(), before + 1);
        // The deleted table was the selection, so another has to be selected before Delete has
        // anything to act on.
        editor.press(editor.document().tables.last().get(), false);
        opened.key(Qt::Key_Delete, {});
        QCOMPARE(editor.document().tables.size(), before);
        // One undo brings back one table: the deletion by key was a step of its own.
        editor.undoStep();
        QCOMPARE(editor.document().tables.size(), before + 1);
    }

    // The unsaved notice and the pressed save button follow the document;
    // the hourglass and the held tools last as long as the save.
    void saveButton()
    {
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        FloorEditor &editor = opened.editor();
        BarButton *save = opened.screen->saveButton();
        // A freshly loaded plan counts as saved: no notice, a save button that is not pressed, and
        // nothing to undo.
        QVERIFY(!opened.screen->unsavedNotice()->isVisible());
        QVERIFY(!save->isSelected());
        QVERIFY(!opened.screen->toolbar()->undoButton()->isEnabled());
        opened.screen->toolbar()->tool(u"round"_s)->click();
        QCOMPARE(editor.document().tables.size(), 8);
        QVERIFY(opened.screen->unsavedNotice()->isVisible());
        QCOMPARE(opened.screen->unsavedNotice()->text(), u"Есть несохранённые изменения"_s);
        QVERIFY(save->isSelected());
        QVERIFY(opened.screen->toolbar()->undoButton()->isEnabled());

        // The save is under way when this returns, before it is awaited. That gap is where the
        // checks for the busy state belong; after the await they would see the finished screen.
        auto saving = opened.screen->save();
        QVERIFY(!save->isActive());
        QCOMPARE(save->icon(), QChar(0xe88b));
        QVERIFY(!opened.screen->toolbar()->isEnabled());
        QVERIFY(!opened.screen->hallTabs()->isEnabled());
        velktest::await(std::move(saving));
        QVERIFY(save->isActive());
        QCOMPARE(save->icon(), QChar(0xe161));
        QVERIFY(!save->isSelected());
        QVERIFY(!opened.screen->unsavedNotice()->isVisible());
        // Saving also empties the undo history, so the button is off although a table was added
        // before.
        QVERIFY(!opened.screen->toolbar()->undoButton()->isEnabled());
        QVERIFY(opened.screen->toolbar()->isEnabled());
        // Exactly one request: neither the click on the tool nor the end of the save may send
        // another.
        QCOMPARE(device.service.count("PUT", u"/api/pos/loc-center/floor"_s), 1);
    }

    // The hall chips and their dialogs: the proposed name, a name in use
    // warned about, a rename, and deleting after the question.
    void halls()
    {
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        FloorEditor &editor = opened.editor();
        FloorHallTabs *tabs = opened.screen->hallTabs();
        QCOMPARE(tabs->chips().size(), 2);
        QVERIFY(tabs->chips()[0]->isSelected());

        tabs->addChip()->click();
        // The proposal follows the number of halls: with two present it offers 3. The refused name
        // below adds no hall, so the second dialog offers 3 again.
        QTRY_COMPARE(opened.proposedText(), u"Зал 3"_s);
        // This is the name of the second hall, so the dialog's answer must be refused with a toast
        // and the count must stay at two.
        opened.answerText(u"Терраса"_s);
        QTRY_COMPARE(opened.toasts(), QStringList{u"Зал с таким названием уже есть"_s});
        QCOMPARE(editor.document().halls.size(), 2);

        tabs->addChip()->click();
        QTRY_COMPARE(opened.proposedText(), u"Зал 3"_s);
        // The spaces around the name are there to be trimmed; the chip shows it without them.
        opened.answerText(u" Веранда "_s);
        QTRY_COMPARE(tabs->chips().size(), 3);
        QCOMPARE(tabs->chips()[2]->text(), u"Веранда"_s);
        QVERIFY(tabs->chips()[2]->isSelected());

        // Renaming acts on the current hall, which is the one just added, so its present name is
        // proposed.
        static_cast<QAbstractButton *>(tabs->renameButton())->click();
        QTRY_COMPARE(opened.proposedText(), u"Веранда"_s);
        opened.answerText(u"Летняя"_s);
        QTRY_COMPARE(tabs->chips()[2]->text(), u"Летняя"_s);

        // Deleting also acts on the current hall, so the second one is made current first.
        tabs->chips()[1]->click();
        QCOMPARE(editor.document().currentHall, u"Терраса"_s);
        static_cast<QAbstractButton *>(tabs->deleteButton())->click();
        QTRY_COMPARE(opened.modalTitle(), u"Удалить зал «Терраса»?"_s);
        QCOMPARE(opened.inModal("confirmOk")->text(), u"Удалить"_s);
        opened.inModal("confirmOk")->click();
        QTRY_COMPARE(tabs->chips().size(), 2);
        // The tables of a deleted hall go with it, and their ids are kept in the document. The
        // hall made current afterwards is the first one, not the neighbour of the deleted one.
        QCOMPARE(editor.document().deletedTableIds, (QStringList{u"t-10"_s, u"t-11"_s, u"t-12"_s}));
        QCOMPARE(editor.document().currentHall, u"Основной зал"_s);
    }

    // Closed while the save runs: the plan still goes out, nothing is
    // reloaded or shown, and nothing touches the closed screen.
    void closedWhileSaving()
    {
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        opened.editor().addTable();
        auto saving = opened.screen->save();
        // Unlike maybePop() in the leaving test, pop() closes without asking, even though a table
        // was added and is not saved yet.
        QVERIFY(opened.navigator->pop());
        // The screen is a guarded pointer that turns null once the widget is destroyed. Waiting
        // for that makes sure the rest of the save runs without a screen.
        QTRY_VERIFY(opened.screen.isNull());
        velktest::await(std::move(saving));
        QCOMPARE(device.service.count("PUT", u"/api/pos/loc-center/floor"_s), 1);
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("answer"); // the button pressed, if asked
        QTest::addColumn<bool>("closed");
        // An empty answer means that no question is expected, so the test skips the dialog and
        // goes straight to the closing check.
        QTest::newRow("no changes: at once") << false << QString() << true;
        QTest::newRow("changes, stay") << true << u"confirmCancel"_s << false;
        QTest::newRow("changes, leave") << true << u"confirmOk"_s << true;
    }

    void leaving()
    {
        QFETCH(bool, changed);
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        TestDevice device;
        EditorStore store(device);
        OpenEditor opened;
        if (changed)
            opened.editor().addTable();
        // The window's back, as Escape or the back button ask it.
        opened.navigator->maybePop();
        if (!answer.isEmpty()) {
            QTRY_COMPARE(opened.modalTitle(), u"Выйти без сохранения?"_s);
            QCOMPARE(opened.inModal("confirmOk")->text(), u"Выйти"_s);
            QCOMPARE(opened.inModal("confirmCancel")->text(), u"Остаться"_s);
            // The temporary byte array lives until the end of this statement, so the pointer taken
            // from it stays valid for the lookup.
            opened.inModal(answer.toLatin1().constData())->click();
        }
        // Destruction happens in the event loop, hence the retry; a screen that stays must still
        // be there.
        QTRY_COMPARE(opened.screen.isNull(), closed);
        if (!closed) {
            QCOMPARE(opened.navigator->top(), opened.screen.data());
            // Staying must lose nothing: the added table is kept, 7 + 1 = 8, and the plan still
            // counts as unsaved.
            QCOMPARE(opened.editor().document().tables.size(), 8);
            QVERIFY(opened.editor().unsaved());
        }
    }
};

VELK_TEST(FloorEditorScreenTest)
#include "floor_editor_screen_test.moc"
