/*
 * Exercises the on-screen keyboard from the tap on a key to the text in the field, together with
 * its modes, its layouts and its rules for the focus. A test makes its fields in a
 * KeyboardFixture, sets their hints, type or action, and then calls start(), which loads the
 * controller and focuses a field; taps go through the window as mouse or touch events. Results are
 * read from the field's text and caret, the controller's state and the labels in the panel's rows.
 * Timing runs on the fixture's test clock, so long presses and double taps need no real waiting.
 * Storing the mode is tested without the fixture, as it takes two controllers in turn over one
 * file.
 */
#include "test_main.h"

#include "keyboard_fixture.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "core/numbers/money_input_formatter.h"
#include "kit/formatted_line_edit.h"
#include "kit/keyboard/keyboard_text_toggle.h"
#include "kit/keyboard/keyboard_toggle_button.h"

#include <QIntValidator>
#include <QPlainTextEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::kit;

namespace {

// The fields of the typing table.
enum class Field { Plain, Validated, Money, Decimal, Password, Email };

// Builds a field of the given kind inside the fixture's page. The hints choose the layout the
// panel shows, while the validator or formatter decides what becomes of the typed characters, so a
// typing row tests both together.
QLineEdit *makeField(KeyboardFixture &f, Field kind)
{
    switch (kind) {
    case Field::Plain:
        return f.addField();
    case Field::Validated: {
        QLineEdit *edit = f.addField(Qt::ImhDigitsOnly);
        // The validator is a child of the field and is deleted along with it.
        edit->setValidator(new QIntValidator(0, 999, edit));
        return edit;
    }
    case Field::Money: {
        QLineEdit *edit = f.addField(Qt::ImhDigitsOnly);
        FormattedLineEdit::attach(edit, std::make_shared<MoneyInputFormatter>());
        return edit;
    }
    case Field::Decimal: {
        QLineEdit *edit = f.addField(Qt::ImhFormattedNumbersOnly);
        FormattedLineEdit::attach(edit, std::make_shared<GroupedDecimalInputFormatter>(2));
        return edit;
    }
    case Field::Password: {
        QLineEdit *edit = f.addField();
        edit->setEchoMode(QLineEdit::Password);
        return edit;
    }
    case Field::Email:
        return f.addField(Qt::ImhEmailCharactersOnly);
    }
    // Reached only with a value that names no enumerator, which the cast from the table's int
    // would allow.
    return nullptr;
}

} // namespace

// The on-screen keyboard driven as a user would: taps on its keys, a
// physical keyboard beside it, fields gaining and losing the focus.
class VirtualKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void typingThroughThePanel_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("start"); // the field's text before, caret at its end
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");

        // Keeps the rows short and turns the enum into the int that the table's first column
        // holds; the test casts it back.
        const auto row = [](const char *name, Field field, const QString &start, const QStringList &keys,
                            const QString &shown) {
            QTest::newRow(name) << int(field) << start << keys << shown;
        };
        // The fourth digit turns "123" into "1 234". The caret must end up behind the added
        // separator as well, at 5, which the test checks against the length of the text.
        row("money field groups as it is typed", Field::Money, {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s},
            u"1 234"_s);
        // Deleting the 4 leaves three digits, so the separator has to go with it: "1 234" becomes
        // "123", not "1 23".
        row("money field backspace regroups", Field::Money, {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"⌫"_s},
            u"123"_s);
        row("money field drops a leading zero", Field::Money, {}, {u"0"_s, u"7"_s}, u"7"_s);
        // Three nines are still within 0 to 999; a fourth would make 9999, so the key is tapped
        // but the text stays as it was.
        row("validator refuses a fourth digit", Field::Validated, {}, {u"9"_s, u"9"_s, u"9"_s, u"9"_s},
            u"999"_s);
        row("decimal field takes the point", Field::Decimal, {}, {u"1"_s, u"2"_s, u"."_s, u"5"_s}, u"12.5"_s);
        // The 9 would be a third decimal and is dropped, leaving 1.25 without rounding.
        row("decimal field keeps two decimals", Field::Decimal, {}, {u"1"_s, u"."_s, u"2"_s, u"5"_s, u"9"_s},
            u"1.25"_s);
        // Shift lasts for one letter: П comes out large, р and и small again. The fixture finds
        // keys without regard to case, so the names used for tapping say nothing about the case
        // typed.
        row("shift capitalises one letter", Field::Plain, {}, {u"⇧"_s, u"п"_s, u"р"_s, u"и"_s}, u"При"_s);
        row("space and punctuation", Field::Plain, u"да"_s, {u","_s, u"пробел"_s, u"ж"_s}, u"да, ж"_s);
        // RU is the caption of the language key, and tapping it steps on to Uzbek. The letter
        // after it is a single key that enters two characters, so the caret ends at 2.
        row("uzbek oʻ is o and the turned comma", Field::Plain, {}, {u"RU"_s, u"o\u02BB"_s}, u"o\u02BB"_s);
        // Shift may change only the o; the turned comma behind it has no capital and must come
        // through as it is.
        row("uzbek oʻ under shift", Field::Plain, {}, {u"RU"_s, u"⇧"_s, u"o\u02BB"_s}, u"O\u02BB"_s);
        row("uzbek apostrophe is the same under shift", Field::Plain, {},
            {u"RU"_s, u"⇧"_s, u"\u02BC"_s, u"\u02BC"_s}, u"\u02BC\u02BC"_s);
        // The family is four emoji of two UTF-16 units each with three joiners between them, 4 * 2
        // + 3 = 11 units. Deleting a single unit or code point would leave a broken remainder
        // behind "ok".
        row("emoji family goes in one backspace", Field::Plain, u"ok👨‍👩‍👧‍👦"_s, {u"⌫"_s},
            u"ok"_s);
        // The e and the accent U+0301 are two characters but one visible letter, so one backspace
        // takes the text from five units to three.
        row("letter with a combining mark goes whole", Field::Plain, u"cafe\u0301"_s, {u"⌫"_s}, u"caf"_s);
        // Goes to the symbols and back within one text: ABC returns to the Russian letters, where
        // а is found again.
        row("symbols keys", Field::Plain, {}, {u"#+="_s, u"1"_s, u"\""_s, u"ABC"_s, u"а"_s}, u"1\"а"_s);
        // No language key is tapped first, so the Latin letters must be there as soon as the
        // password field has the focus.
        row("password field types latin letters", Field::Password, {}, {u"q"_s, u"w"_s}, u"qw"_s);
    }

    void typingThroughThePanel()
    {
        QFETCH(int, field);
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        KeyboardFixture f;
        QLineEdit *edit = makeField(f, Field(field));
        edit->setText(start);
        QVERIFY(f.start(edit));
        QVERIFY(f.keyboard->isOpen());
        // Qt emits textEdited for edits by the user and not for setText(), so the spy shows that
        // keys of the panel reach the field as typing. Code listening for user edits depends on
        // that.
        QSignalSpy edited(edit, &QLineEdit::textEdited);
        for (const QString &key : keys)
            QVERIFY2(f.tap(key), qPrintable(key));
        QCOMPARE(edit->text(), shown);
        // The caret is compared in UTF-16 units, as both cursorPosition() and QString::size()
        // count them.
        QCOMPARE(edit->cursorPosition(), int(shown.size()));
        QVERIFY(!edited.isEmpty());
        // Our own keys are no physical typing: the panel stays.
        QVERIFY(f.keyboard->isOpen());
        QVERIFY(edit->hasFocus());
    }

    void editsReplaceTheSelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        QTest::newRow("a letter replaces it") << u"ж"_s << u"aжd"_s << 2;
        QTest::newRow("backspace removes only it") << u"⌫"_s << u"ad"_s << 1;
    }

    // An edit with a selection has to act on the selection and not on the caret: from "abcd" with
    // "bc" selected, ж gives "aжd" with the caret at 2, and backspace gives "ad" with the caret at
    // 1.
    void editsReplaceTheSelection()
    {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        KeyboardFixture f;
        QLineEdit *edit = f.addField();
        edit->setText(u"abcd"_s);
        QVERIFY(f.start(edit));
        // The negative length selects backwards from 3 to 1. A backspace that went by the caret
        // alone would delete the a in front of it and leave "bcd", which this direction brings to
        // light.
        edit->setSelection(3, -2); // "bc", caret before b
        QVERIFY(f.tap(key));
        QCOMPARE(edit->text(), shown);
        QCOMPARE(edit->cursorPosition(), caret);
        QVERIFY(!edit->hasSelectedText());
    }

    void backspaceAtTheStartChangesNothing()
    {
        KeyboardFixture f;
        QLineEdit *edit = f.addField();
        edit->setText(u"abc"_s);
        QVERIFY(f.start(edit));
        edit->setCursorPosition(0);
        // Nothing in front of the caret means no edit at all: the text stays, and no textEdited
        // goes out to listeners that would take it for a change.
        QSignalSpy edited(edit, &QLineEdit::textEdited);
        QVERIFY(f.tap(u"⌫"_s));
        QCOMPARE(edit->text(), u"abc"_s);
        QCOMPARE(edited.count(), 0);
    }

    void layoutFollowsTheField_data()
    {
        QTest::addColumn<int>("hints");
        QTest::addColumn<int>("languageTaps");
        QTest::addColumn<QStringList>("firstRow");
        QTest::addColumn<QStringList>("fourthRow");
        QTest::addColumn<QString>("languageKey"); // empty: a number pad

        const QString bs(KeyboardPanel::kBackspaceIcon);
        const QString shiftIcon(KeyboardPanel::kShiftIcon);
        QTest::newRow("plain text starts in Russian")
            << int(Qt::ImhNone) << 0 << QString(u"йцукенгшщзхъ"_s).split(QString(), Qt::SkipEmptyParts)
            << QStringList{u"#+="_s, shiftIcon, u"@"_s, u"."_s, u","_s, bs} << u"RU"_s;
        // Russian is still the chosen language, but an e-mail field shows Latin letters, and the
        // language key says EN to match what is shown.
        QTest::newRow("e-mail with Russian chosen is English")
            << int(Qt::ImhEmailCharactersOnly) << 0
            << QString(u"qwertyuiop"_s).split(QString(), Qt::SkipEmptyParts)
            << QStringList{u"#+="_s, shiftIcon, u"@"_s, u"."_s, u","_s, bs} << u"EN"_s;
        // The tap moves on from the chosen Russian, not from the EN on the key, so it arrives at
        // Uzbek. The top row of letters stays the same, which leaves the caption as the visible
        // difference.
        QTest::newRow("e-mail: a tap steps from Russian to Uzbek")
            << int(Qt::ImhEmailCharactersOnly) << 1
            << QString(u"qwertyuiop"_s).split(QString(), Qt::SkipEmptyParts)
            << QStringList{u"#+="_s, shiftIcon, u"@"_s, u"."_s, u","_s, bs} << u"UZ"_s;
        // Three taps bring the caption round to EN again, the same face the key had before the
        // first one.
        QTest::newRow("URL after three taps is back to English")
            << int(Qt::ImhUrlCharactersOnly) << 3
            << QString(u"qwertyuiop"_s).split(QString(), Qt::SkipEmptyParts)
            << QStringList{u"#+="_s, shiftIcon, u"@"_s, u"."_s, u","_s, bs} << u"EN"_s;
        // The gap is no key and does not appear in the row's list, so the fourth row has two
        // entries here and three in the other number pads.
        QTest::newRow("whole number: 7 8 9 on top, a gap left of 0")
            << int(Qt::ImhDigitsOnly) << 0 << QStringList{u"7"_s, u"8"_s, u"9"_s} << QStringList{u"0"_s, bs}
            << QString();
        QTest::newRow("decimal number: a point left of 0")
            << int(Qt::ImhFormattedNumbersOnly) << 0 << QStringList{u"7"_s, u"8"_s, u"9"_s}
            << QStringList{u"."_s, u"0"_s, bs} << QString();
        QTest::newRow("phone: 1 2 3 on top, plus left of 0")
            << int(Qt::ImhDialableCharactersOnly) << 0 << QStringList{u"1"_s, u"2"_s, u"3"_s}
            << QStringList{u"+"_s, u"0"_s, bs} << QString();
    }

    void layoutFollowsTheField()
    {
        QFETCH(int, hints);
        QFETCH(int, languageTaps);
        QFETCH(QStringList, firstRow);
        QFETCH(QStringList, fourthRow);
        QFETCH(QString, languageKey);
        KeyboardFixture f;
        QLineEdit *edit = f.addField(Qt::InputMethodHints(hints));
        QVERIFY(f.start(edit));
        // The caption is read afresh for each tap, because the language key changes its label
        // every time and the fixture finds keys by label.
        for (int i = 0; i < languageTaps; ++i)
            QVERIFY(f.tap(f.rowLabels(4).first()));
        QCOMPARE(f.rowLabels(0), firstRow);
        QCOMPARE(f.rowLabels(3), fourthRow);
        if (!languageKey.isEmpty()) {
            QCOMPARE(f.rowLabels(4).first(), languageKey);
            return;
        }
        // The number pad: "0" stays under the middle column, gap or not.
        KeyboardKey *zero = f.key(u"0"_s);
        // The middle key of the third row stands for the column. Were the gap in the fourth row
        // left out of the layout, 0 would slide to the left and its x would differ from this
        // key's.
        KeyboardKey *middle = f.panel()->rows()[2][1];
        QCOMPARE(zero->mapTo(f.panel(), QPoint()).x(), middle->mapTo(f.panel(), QPoint()).x());
        QVERIFY(f.panel()->rows()[3].last()->flags().danger);
        QVERIFY(f.panel()->rows()[0][0]->flags().largeText);
    }

    void symbolsKeepShiftForTheLetters()
    {
        KeyboardFixture f;
        QLineEdit *edit = f.addField();
        QVERIFY(f.start(edit));
        QVERIFY(f.tap(u"⇧"_s));
        // Two shift taps 100 ms apart on the test clock count as a double tap and lock the
        // capitals; a single tap would have set shift for one letter.
        f.clock.advance(100);
        QVERIFY(f.tap(u"⇧"_s));
        QVERIFY(f.keyboard->capsLock());
        // The fixture looks for the caps lock icon while the lock is on, so this also shows that
        // the key has changed its icon.
        QVERIFY(f.key(u"⇧"_s)->flags().primary);
        QVERIFY(f.tap(u"#+="_s));
        QVERIFY(!f.key(u"⇧"_s)); // no shift key among the symbols
        QCOMPARE(f.rowLabels(0).first(), u"1"_s);
        QVERIFY(f.tap(u"ABC"_s));
        QVERIFY(f.keyboard->capsLock());
        // Coming back from the symbols, the lock must show in the labels too and not just in the
        // controller's flag.
        QCOMPARE(f.rowLabels(0).first(), u"Й"_s);
    }

    // A field that takes capitals (the pairing code) opens the panel with
    // caps lock on; shift still releases it, and the next field is back in
    // lower case.
    void capitalsField()
    {
        KeyboardFixture f;
        QLineEdit *code = f.addField(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
        QLineEdit *plain = f.addField();
        QVERIFY(f.start(code));
        QVERIFY(f.keyboard->capsLock());
        QCOMPARE(f.rowLabels(0).first(), u"Й"_s);
        // Looking up the key ignores case, so the tap would succeed on a small й as well; the
        // capitals are proved by the field's text below. Two letters are typed because a one-time
        // shift would get the first one right.
        QVERIFY(f.tap(u"Й"_s));
        QVERIFY(f.tap(u"Ц"_s));
        QCOMPARE(code->text(), u"ЙЦ"_s);
        QVERIFY(f.keyboard->capsLock());
        // The focus goes straight from one field to the other, so the panel has no closing in
        // between that could reset the lock. The lock belongs to the field with the hint and must
        // not carry over.
        plain->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(f.keyboard->field(), plain);
        QVERIFY(!f.keyboard->capsLock());
        QVERIFY(!f.keyboard->shift());
        QCOMPARE(f.rowLabels(0).first(), u"й"_s);
    }

    void movingToAnotherFieldKeepsThePanelOnTheLetters()
    {
        KeyboardFixture f;
        QLineEdit *first = f.addField();
        QLineEdit *second = f.addField();
        QVERIFY(f.start(first));
        QVERIFY(f.tap(u"#+="_s));
        QVERIFY(f.keyboard->symbols());
        // The panel stays open across the move but drops the symbols page, so the next field
        // starts on the letters whatever page the last one was left on.
        second->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(f.keyboard->isOpen());
        QCOMPARE(f.keyboard->field(), second);
        QVERIFY(!f.keyboard->symbols());
        // Focus leaving the fields altogether closes it.
        second->clearFocus();
        QCoreApplication::processEvents();
        QVERIFY(!f.keyboard->isOpen());
    }

    void actionKey_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("secondFocused");
        QTest::addColumn<bool>("submitted");
        QTest::addColumn<bool>("openAfter");
        // Although a second field follows, an unspecified action does not move to it: the first
        // field reports Return once and the panel closes.
        QTest::newRow("done submits and closes")
            << int(KeyboardInputAction::Unspecified) << u"Готово"_s << false << true << false;
        // Moving on is no submission: the second field gets the focus, returnPressed stays silent
        // and the panel remains for the next entry.
        QTest::newRow("next moves on")
            << int(KeyboardInputAction::Next) << u"Далее"_s << true << false << true;
        QTest::newRow("search submits")
            << int(KeyboardInputAction::Search) << u"Найти"_s << false << true << false;
    }

    void actionKey()
    {
        QFETCH(int, action);
        QFETCH(QString, caption);
        QFETCH(bool, secondFocused);
        QFETCH(bool, submitted);
        QFETCH(bool, openAfter);
        KeyboardFixture f;
        QLineEdit *first = f.addField();
        QLineEdit *second = f.addField();
        // Set before start() focuses the field, so the panel already opens with the matching
        // caption, and tapping by that caption checks it along the way.
        VirtualKeyboard::setFieldInputAction(first, KeyboardInputAction(action));
        QSignalSpy returned(first, &QLineEdit::returnPressed);
        QVERIFY(f.start(first));
        QVERIFY(f.tap(caption));
        QCoreApplication::processEvents();
        QCOMPARE(second->hasFocus(), secondFocused);
        QCOMPARE(returned.count(), submitted ? 1 : 0);
        QCOMPARE(f.keyboard->isOpen(), openAfter);
    }

    void multilineField()
    {
        KeyboardFixture f;
        auto *notes = new QPlainTextEdit(f.page);
        f.column->addWidget(notes);
        QVERIFY(f.start(notes));
        // A multi-line field splits what one key does elsewhere: ↵ puts a line break into the
        // text, and the action key is left with closing the panel.
        QVERIFY(f.keyboard->multiline());
        for (const QString &key : {u"ф"_s, u"↵"_s, u"ы"_s})
            QVERIFY(f.tap(key));
        QCOMPARE(notes->toPlainText(), u"ф\nы"_s);
        // At the start of the second paragraph backspace joins the two.
        QVERIFY(f.tap(u"⌫"_s));
        QCOMPARE(notes->toPlainText(), u"ф\n"_s);
        QVERIFY(f.tap(u"⌫"_s));
        QCOMPARE(notes->toPlainText(), u"ф"_s);
        // The action key only closes the panel.
        QVERIFY(f.tap(u"Готово"_s));
        QVERIFY(!f.keyboard->isOpen());
        QVERIFY(notes->hasFocus());
        QCOMPARE(notes->toPlainText(), u"ф"_s);
        QCOMPARE(notes->toPlainText(), u"ф"_s);
    }

    // The first deletion comes 450 ms after the long press is recognised and the next ones every
    // 60 ms, so the count is 1 + (held - 450) / 60, rounded down. At 510 that gives 2, and at 450
    // + 4 * 60 = 690 it gives 5.
    void holdingBackspaceRepeats_data()
    {
        QTest::addColumn<int>("heldMs"); // after the press is recognised as a long one
        QTest::addColumn<int>("deleted");
        QTest::newRow("recognised, not yet 450 ms") << 449 << 0;
        QTest::newRow("450 ms: the first") << 450 << 1;
        QTest::newRow("one interval more") << 510 << 2;
        QTest::newRow("four intervals more") << 450 + 4 * 60 << 5;
    }

    void holdingBackspaceRepeats()
    {
        QFETCH(int, heldMs);
        QFETCH(int, deleted);
        KeyboardFixture f;
        QLineEdit *edit = f.addField();
        // Sixteen letters are more than the longest row takes (five while holding and one by the
        // tap), so the text never runs out and hides a wrong count.
        const QString text = u"abcdefghijklmnop"_s;
        edit->setText(text);
        QVERIFY(f.start(edit));
        KeyboardKey *key = f.key(u"⌫"_s);
        f.press(key);
        // Stops one millisecond short of a long press, where nothing may have been deleted yet.
        f.clock.advance(KeyboardKey::longPressMs() - 1);
        QCOMPARE(edit->text(), text);
        // The 1 completes the long press and heldMs counts from there, as the table's column means
        // it.
        f.clock.advance(1 + heldMs);
        QCOMPARE(edit->text(), text.left(text.size() - deleted));
        // Lifting the finger ends it, and is no tap of its own.
        f.release(key);
        f.clock.advance(1000);
        QCOMPARE(edit->text(), text.left(text.size() - deleted));
        // A short tap deletes one.
        QVERIFY(f.tap(u"⌫"_s));
        QCOMPARE(edit->text(), text.left(text.size() - deleted - 1));
    }

    void modePersists_data()
    {
        QTest::addColumn<QString>("stored"); // JSON, empty for none
        QTest::addColumn<int>("mode");
        QTest::newRow("nothing stored") << QString() << int(KeyboardMode::Auto);
        QTest::newRow("0 auto") << u"0"_s << int(KeyboardMode::Auto);
        QTest::newRow("1 always") << u"1"_s << int(KeyboardMode::Always);
        QTest::newRow("2 off") << u"2"_s << int(KeyboardMode::Off);
        QTest::newRow("3 is out of range") << u"3"_s << int(KeyboardMode::Auto);
        QTest::newRow("-1 is out of range") << u"-1"_s << int(KeyboardMode::Auto);
        QTest::newRow("not a number") << u"\"always\""_s << int(KeyboardMode::Auto);
    }

    // Whatever is in the store, load() must end in one of the three modes; numbers outside 0 to 2
    // and values of another type fall back to Auto.
    void modePersists()
    {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"prefs.sqlite"_s);
        {
            // The block closes the first store before the same file is opened again below, so the
            // second one can only know what was really written. The controller is declared after
            // the store it points to and is therefore destroyed before it.
            Prefs prefs(path);
            if (!stored.isEmpty())
                prefs.set(QString::fromLatin1(VirtualKeyboard::kModeKey), Json::parse(stored.toStdString()));
            VirtualKeyboard keyboard(&prefs);
            keyboard.load();
            QCOMPARE(int(keyboard.mode()), mode);
            // Set, then read back by the next run.
            keyboard.setMode(KeyboardMode::Always);
            keyboard.setMode(KeyboardMode::Off);
            QCOMPARE(int(keyboard.mode()), int(KeyboardMode::Off));
        }
        Prefs prefs(path);
        VirtualKeyboard next(&prefs);
        next.load();
        QCOMPARE(next.mode(), KeyboardMode::Off);
        // Checks the stored number itself, since later runs read the mode back by this value.
        QCOMPARE(prefs.integer(QString::fromLatin1(VirtualKeyboard::kModeKey)), std::optional<qint64>(2));
    }

    void physicalKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("openAfterKey");
        QTest::addColumn<bool>("tapReopens");

        QTest::newRow("auto: a letter closes it for good")
            << int(KeyboardMode::Auto) << int(Qt::Key_A) << u"a"_s << false << false;
        QTest::newRow("auto: a barcode scanner's digit counts")
            << int(KeyboardMode::Auto) << int(Qt::Key_4) << u"4"_s << false << false;
        QTest::newRow("auto: shift alone carries no character")
            << int(KeyboardMode::Auto) << int(Qt::Key_Shift) << QString() << true << true;
        QTest::newRow("always: physical keys change nothing")
            << int(KeyboardMode::Always) << int(Qt::Key_A) << u"a"_s << true << true;
    }

    // In Auto, a physical key that carries a character closes the panel, and from then on tapping
    // the field does not reopen it. Shift alone carries none and has no such effect. In Always,
    // physical keys do not count against the panel.
    void physicalKeys()
    {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, openAfterKey);
        QFETCH(bool, tapReopens);
        // The mode is put into the store before the controller is made, so it takes effect through
        // load() as in a normal start.
        KeyboardFixture f{KeyboardMode(mode)};
        QLineEdit *edit = f.addField();
        QVERIFY(f.start(edit));
        QVERIFY(f.keyboard->isOpen());
        QTest::keyClick(edit, Qt::Key(key), Qt::NoModifier);
        if (!text.isEmpty())
            QCOMPARE(edit->text(), text); // the key went on to the field
        QCOMPARE(f.keyboard->isOpen(), openAfterKey);

        // Both outcomes start from a closed panel here; otherwise a panel still open from before
        // would pass for one reopened by the tap.
        f.keyboard->hide();
        f.click(edit);
        QCOMPARE(f.keyboard->isOpen(), tapReopens);
        // The toggles still open it.
        if (!tapReopens) {
            // An explicit toggle outranks the physical keyboard, but it does not lift the block on
            // taps; setting the mode does that below.
            f.keyboard->toggle();
            QVERIFY(f.keyboard->isOpen());
            // Until the mode is set again.
            f.keyboard->hide();
            // The detour through Always makes the return to Auto an actual change of mode, after
            // which a tap on the field opens the panel again.
            f.keyboard->setMode(KeyboardMode::Always);
            f.keyboard->setMode(KeyboardMode::Auto);
            f.click(edit);
            QVERIFY(f.keyboard->isOpen());
        }
    }

    void offModeStaysOutOfTheWay()
    {
        KeyboardFixture f(KeyboardMode::Off);
        QLineEdit *edit = f.addField();
        auto *textToggle = new KeyboardTextToggle(f.page);
        auto *barToggle = new KeyboardToggleButton(false, f.page);
        f.column->addWidget(textToggle);
        f.column->addWidget(barToggle);
        QVERIFY(f.start(edit));
        f.click(edit);
        QVERIFY(!f.keyboard->isOpen());
        // Off means more than closed: the controller is not installed and follows no field, even
        // though one has the focus.
        QVERIFY(!f.keyboard->isInstalled());
        QVERIFY(!f.keyboard->field());
        QVERIFY(!textToggle->isVisible());
        QVERIFY(!barToggle->isVisible());
        // Typing is the platform's own.
        QTest::keyClicks(edit, u"abc"_s);
        QCOMPARE(edit->text(), u"abc"_s);

        // Switching the keyboard on connects the focused field, which asks
        // for the panel, and brings the toggles.
        f.keyboard->setMode(KeyboardMode::Always);
        QCoreApplication::processEvents();
        QCOMPARE(f.keyboard->field(), edit);
        QVERIFY(f.keyboard->isOpen());
        QVERIFY(textToggle->isVisible());
        QVERIFY(barToggle->isVisible());
        QCOMPARE(textToggle->text(), u"Скрыть клавиатуру"_s);
        QCOMPARE(barToggle->caption(), u"СКРЫТЬ"_s);
        QVERIFY(barToggle->isSelected());
        // The toggle must not take the focus when clicked: the field keeps it, which lets the
        // second click open the panel again for the same field.
        f.click(barToggle);
        QVERIFY(!f.keyboard->isOpen());
        QVERIFY(edit->hasFocus());
        QCOMPARE(textToggle->text(), u"Экранная клавиатура"_s);
        QCOMPARE(barToggle->caption(), u"КЛАВИАТУРА"_s);
        QVERIFY(!barToggle->isSelected());
        f.click(barToggle);
        QVERIFY(f.keyboard->isOpen());
        // Off again: closed, and the toggles gone.
        f.keyboard->setMode(KeyboardMode::Off);
        QVERIFY(!f.keyboard->isOpen());
        QVERIFY(!barToggle->isVisible());
    }

    void fieldWithItsOwnKeysNeverOpensIt()
    {
        KeyboardFixture f;
        QLineEdit *edit = f.addField();
        // Set before the focus arrives. The controller still follows such a field, unlike in Off
        // mode where field() is null, but neither focus nor a click on it opens the panel.
        VirtualKeyboard::setFieldInputType(edit, KeyboardInputType::None);
        QVERIFY(f.start(edit));
        f.click(edit);
        QVERIFY(!f.keyboard->isOpen());
        QCOMPARE(f.keyboard->field(), edit);
    }

    void focusRule_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("target");     // space, button, field, key, toggle
        QTest::addColumn<QString>("focusAfter"); // field, other, button, none
        QTest::addColumn<bool>("openAfter");

        // With the panel open, a touch leaves the field focused unless it lands on another field,
        // so scrolling or pressing a button does not shut the keyboard. A mouse press moves or
        // clears the focus as on a desktop, except on the panel's keys and the toggle.
        QTest::newRow("touch on empty space keeps the field")
            << true << true << u"space"_s << u"field"_s << true;
        QTest::newRow("touch on a button keeps the field")
            << true << true << u"button"_s << u"field"_s << true;
        QTest::newRow("touch on another field moves there")
            << true << true << u"field"_s << u"other"_s << true;
        QTest::newRow("touch on a key keeps the field") << true << true << u"key"_s << u"field"_s << true;
        // Qt's own click handling leaves the focus alone when neither the pressed widget nor a
        // parent takes it, so letting go here is the keyboard's rule.
        QTest::newRow("mouse on empty space lets go") << false << true << u"space"_s << u"none"_s << false;
        QTest::newRow("mouse on a button moves to it")
            << false << true << u"button"_s << u"button"_s << false;
        QTest::newRow("mouse on a key keeps the field") << false << true << u"key"_s << u"field"_s << true;
        // The field stays focused, yet the panel ends closed because the click did its work as a
        // toggle.
        QTest::newRow("mouse on the toggle keeps the field")
            << false << true << u"toggle"_s << u"field"_s << false;
        QTest::newRow("touch with the panel closed lets go")
            << true << false << u"space"_s << u"none"_s << false;
    }

    void focusRule()
    {
        QFETCH(bool, touch);
        QFETCH(bool, open);
        QFETCH(QString, target);
        QFETCH(QString, focusAfter);
        QFETCH(bool, openAfter);
        KeyboardFixture f;
        QLineEdit *field = f.addField();
        QLineEdit *other = f.addField();
        auto *button = new QPushButton(u"OK"_s, f.page);
        f.column->addWidget(button);
        auto *toggle = new KeyboardToggleButton(false, f.page);
        f.column->addWidget(toggle);
        auto *space = new QWidget(f.page);
        space->setMinimumHeight(100);
        f.column->addWidget(space, 1);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(f.start(field));
        if (!open)
            f.keyboard->hide();
        QCOMPARE(f.keyboard->isOpen(), open);

        // The key is looked up after start(), when the panel has its rows. The target "field"
        // means the second field, and a name not tested for falls through to the toggle.
        QWidget *pressed = target == u"space"_s    ? space
                           : target == u"button"_s ? static_cast<QWidget *>(button)
                           : target == u"field"_s  ? other
                           : target == u"key"_s    ? static_cast<QWidget *>(f.key(u"ж"_s))
                                                   : toggle;
        const QPoint at = pressed->rect().center();
        if (touch) {
            // Static, so that the rows share one touch device instead of registering a new one
            // each time.
            static QPointingDevice *screen = QTest::createTouchDevice();
            const QPoint inWindow = pressed->mapTo(f.window.get(), at);
            // Each touch sequence is sent when its temporary is destroyed at the end of the
            // statement, so press and release arrive as two separate events.
            QTest::touchEvent(f.window.get(), screen).press(0, inWindow);
            QTest::touchEvent(f.window.get(), screen).release(0, inWindow);
        } else {
            f.click(pressed);
        }
        QCoreApplication::processEvents();

        // "none" falls through to a null pointer, which is what focusWidget() returns when nothing
        // has the focus.
        QWidget *expected = focusAfter == u"field"_s    ? static_cast<QWidget *>(field)
                            : focusAfter == u"other"_s  ? static_cast<QWidget *>(other)
                            : focusAfter == u"button"_s ? static_cast<QWidget *>(button)
                                                        : nullptr;
        QCOMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(f.keyboard->isOpen(), openAfter);
        if (target == u"button"_s)
            QCOMPARE(clicked.count(), 1); // the tap itself still lands
        if (target == u"key"_s)
            QCOMPARE(field->text(), u"ж"_s);
        // The button takes the focus again on later presses.
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    }
};

// The moc output follows the class here because Q_OBJECT is used in a source file.
VELK_TEST(VirtualKeyboardTest)

#include "virtual_keyboard_test.moc"
