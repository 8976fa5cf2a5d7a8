/*
 * Tests text insertion, backspace, the shift key's states and the Uzbek letter keys without any
 * window. Editing cases are written as strings with the caret or selection marked in them: parse
 * turns one into an EditingValue, the edit runs, and marked writes the result back for comparison.
 * Shift cases replay timed taps and letters on a ShiftState and record one character after each
 * step.
 */
#include "test_main.h"

#include "kit/keyboard/keyboard_editing.h"
#include "kit/keyboard/keyboard_layouts.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::kit;

Q_DECLARE_METATYPE(EditingValue)

using ShiftSteps = QList<QPair<char, int>>;

namespace {

// "ab|c" is a caret after b; "a[bc]" selects bc; no marker: no selection;
// "^" a caret reported past the end of the text.
EditingValue parse(const QString &marked)
{
    EditingValue value;
    QString text;
    for (const QChar c : marked) {
        if (c == u'|') {
            // Markers are never added to the text, so its size so far is the caret's UTF-16
            // position: "ab|c" gives 2.
            value.selectionStart = value.selectionEnd = int(text.size());
        } else if (c == u'^') {
            // 99 lies beyond the end of the text it is used with, "ab".
            value.selectionStart = value.selectionEnd = 99;
        } else if (c == u'[') {
            // Each bracket sets its own end, so a selection can run backwards: "a]bc[d" gives
            // start 3 and end 1.
            value.selectionStart = int(text.size());
        } else if (c == u']') {
            value.selectionEnd = int(text.size());
        } else {
            text += c;
        }
    }
    value.text = text;
    return value;
}

// Only a collapsed caret is drawn. A result that still holds a range, or no selection, comes back
// as bare text and fails against an expected string with "|" in it.
QString marked(const EditingValue &value)
{
    QString text = value.text;
    if (value.selectionStart >= 0 && value.selectionStart == value.selectionEnd)
        text.insert(value.selectionStart, u'|');
    return text;
}

const QString kFamily = u"👨‍👩‍👧‍👦"_s; // four people joined by ZWJ
const QString kFlag = u"🇺🇿"_s;                          // two regional indicators
const QString kThumb = u"👍🏽"_s;                   // with a skin tone
const QString kCombined = u"e\u0301"_s;                 // e + combining acute
const QString kStacked = u"й\u0308\u0323"_s;            // a letter with two marks

} // namespace

// What the editing keys make of a field's text and selection.
class KeyboardEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void insert_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");

        QTest::newRow("at the caret") << u"ab|c"_s << u"x"_s << u"abx|c"_s;
        QTest::newRow("over a selection") << u"a[bc]d"_s << u"x"_s << u"ax|d"_s;
        QTest::newRow("over a backwards selection") << u"a]bc[d"_s << u"xy"_s << u"axy|d"_s;
        QTest::newRow("no selection reported: appended") << u"abc"_s << u"d"_s << u"abcd|"_s;
        QTest::newRow("caret past the text: appended") << u"ab^"_s << u"c"_s << u"abc|"_s;
        QTest::newRow("two characters in one key") << u"|"_s << u"o\u02BB"_s << u"o\u02BB|"_s;
        // The family takes 11 UTF-16 units, four surrogate pairs and three joiners, so the caret
        // moves from 11 to 12. Counted in visible characters it would land inside the emoji.
        QTest::newRow("caret counted in UTF-16 after an emoji")
            << kFamily + u"|"_s << u"a"_s << kFamily + u"a|"_s;
    }

    void insert()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QCOMPARE(marked(insertEdit(parse(before), typed).result), after);
    }

    void backspace_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after"); // empty: nothing happens

        QTest::newRow("plain letter") << u"abc|"_s << u"ab|"_s;
        QTest::newRow("in the middle") << u"ab|c"_s << u"a|c"_s;
        QTest::newRow("at the very start") << u"|abc"_s << QString();
        QTest::newRow("empty field") << u"|"_s << QString();
        QTest::newRow("selection only") << u"a[bc]d"_s << u"a|d"_s;
        QTest::newRow("selection at the start") << u"[ab]c"_s << u"|c"_s;
        QTest::newRow("emoji family whole") << u"x"_s + kFamily + u"|"_s << u"x|"_s;
        QTest::newRow("flag whole") << u"x"_s + kFlag + u"|"_s << u"x|"_s;
        // Two equal emoji side by side, four units each: just the last four may go, not both emoji
        // and not the skin tone alone.
        QTest::newRow("skin tone whole") << kThumb + kThumb + u"|"_s << kThumb + u"|"_s;
        QTest::newRow("combining mark with its letter") << u"caf"_s + kCombined + u"|"_s << u"caf|"_s;
        QTest::newRow("two marks with their letter") << u"a"_s + kStacked + u"|"_s << u"a|"_s;
        QTest::newRow("no selection reported: from the end") << u"abc"_s << u"ab|"_s;
    }

    void backspace()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        const auto edit = backspaceEdit(parse(before));
        // An empty expectation means that no edit is returned at all. A field emptied by an edit
        // would be written "|" instead.
        if (after.isEmpty()) {
            QVERIFY(!edit);
            return;
        }
        QVERIFY(edit);
        QCOMPARE(marked(edit->result), after);
    }

    // Each step: S a shift tap after the given pause, L a letter typed.
    void shift_data()
    {
        QTest::addColumn<ShiftSteps>("steps");
        QTest::addColumn<QString>("states"); // after each step: s shift, C caps lock, - neither

        using Steps = ShiftSteps;
        QTest::newRow("one tap is a one-shot shift") << Steps{{'S', 0}, {'L', 10}} << u"s-"_s;
        QTest::newRow("double tap locks the capitals")
            << Steps{{'S', 0}, {'S', 200}, {'L', 10}, {'L', 10}} << u"sCCC"_s;
        QTest::newRow("a tap after the lock ends it") << Steps{{'S', 0}, {'S', 100}, {'S', 1000}} << u"sC-"_s;
        QTest::newRow("349 ms is still a double tap") << Steps{{'S', 0}, {'S', 349}} << u"sC"_s;
        // With the row above, this fixes the limit: the second tap at 350 ms counts as a new
        // single tap and switches the waiting shift off.
        QTest::newRow("350 ms is two single taps") << Steps{{'S', 0}, {'S', 350}} << u"s-"_s;
        // The taps are 100 ms apart, close enough to lock, yet the letter has used up the first
        // one, so the second starts a fresh one-shot shift.
        QTest::newRow("a letter between breaks the double tap")
            << Steps{{'S', 0}, {'L', 50}, {'S', 50}} << u"s-s"_s;
        QTest::newRow("third quick tap after the lock unlocks")
            << Steps{{'S', 0}, {'S', 100}, {'S', 100}} << u"sC-"_s;
    }

    void shift()
    {
        QFETCH(ShiftSteps, steps);
        QFETCH(QString, states);
        ShiftState state;
        // Pauses add up on a made-up clock, so nothing waits: steps of 0 and 200 tap at 1000000
        // and 1000200. A letter's pause moves the clock too.
        qint64 now = 1'000'000;
        QString seen;
        for (const auto &[kind, pause] : steps) {
            now += pause;
            if (kind == 'S') {
                state.tap(now);
            } else {
                // A letter makes both calls before the state is read, so a one-shot shift already
                // shows as spent: "s-".
                state.otherKey();
                state.letterTyped();
            }
            // Caps lock is asked first, so C is recorded whatever shift() answers at that moment.
            seen += state.capsLock() ? u'C' : state.shift() ? u's' : u'-';
        }
        QCOMPARE(seen, states);
    }

    void uzbekKeys()
    {
        const KeyRows &uz = letterRows(KeyboardLanguage::Uz);
        QCOMPARE(uz[1].last(), QString(QChar(0x02BC)));
        // Taking the rest of the row from index 7 also proves that these two keys end it. Each
        // holds two characters that are typed together.
        QCOMPARE(uz[2].mid(7), (QStringList{u"o"_s + QChar(0x02BB), u"g"_s + QChar(0x02BB)}));
        // Upper case changes the letter alone; the modifier marks have no case and must come
        // through as they are.
        QCOMPARE(QString(uz[2][7]).toUpper(), u"O"_s + QChar(0x02BB));
        QCOMPARE(QString(uz[1].last()).toUpper(), QString(QChar(0x02BC)));
    }
};

VELK_TEST(KeyboardEditingTest)

#include "keyboard_editing_test.moc"
