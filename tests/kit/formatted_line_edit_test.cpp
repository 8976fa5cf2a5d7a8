/*
 * Types key scripts into a real QLineEdit with an edit rule attached and compares the text and the
 * caret with a table of expected results. Each row of typing_data names a rule, a script, the text
 * after each edit, the final text and the caret; ruleFor builds the rule and play sends the keys.
 * The last two tests cover the binding itself: what it does with text set from code, what it
 * announces, and how long it lives.
 */
#include "test_main.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "core/numbers/money_input_formatter.h"
#include "kit/formatted_line_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::kit;

namespace {

constexpr int kMoney = -1; // the rule column: -1 money, else decimals

// Any value other than kMoney is passed on as the number of decimals, so 0 is a valid rule of its
// own and not a missing one.
std::shared_ptr<const EditRule> ruleFor(int rule)
{
    if (rule == kMoney)
        return std::make_shared<MoneyInputFormatter>();
    return std::make_shared<GroupedDecimalInputFormatter>(rule);
}

// Plays a key script on the line edit and returns the text after each step.
// Plain characters are typed with keyClicks; ⌫ backspace, ⌦ delete, ← → caret
// moves, ⇤ home, ⇥ end; {text} is pasted from the clipboard with Ctrl+V.
QStringList play(QLineEdit &edit, const QString &keys)
{
    // Caret moves skip the append at the loop's end, so the list holds one text per edit. An edit
    // that the rule rejects still adds an entry, which repeats the text before it.
    QStringList steps;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        if (c == u'{') {
            // For {12.50} at the start, i is 0 and end is 6, so the five characters between the
            // braces are pasted. A script must close each brace, because end becomes the loop
            // index.
            const qsizetype end = keys.indexOf(u'}', i);
            QApplication::clipboard()->setText(keys.mid(i + 1, end - i - 1));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            // The loop's own increment then steps past the closing brace.
            i = end;
        } else if (c == u'⌫') {
            QTest::keyClick(&edit, Qt::Key_Backspace);
        } else if (c == u'⌦') {
            QTest::keyClick(&edit, Qt::Key_Delete);
        } else if (c == u'←') {
            QTest::keyClick(&edit, Qt::Key_Left);
            continue;
        } else if (c == u'→') {
            QTest::keyClick(&edit, Qt::Key_Right);
            continue;
        } else if (c == u'⇤') {
            QTest::keyClick(&edit, Qt::Key_Home);
            continue;
        } else if (c == u'⇥') {
            QTest::keyClick(&edit, Qt::Key_End);
            continue;
        } else {
            QTest::keyClicks(&edit, QString(c));
        }
        steps << edit.text();
    }
    return steps;
}

} // namespace

// The edit rules driven through a real line edit, key by key.
class FormattedLineEditTest : public QObject
{
    Q_OBJECT

private slots:
    void typing_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("steps"); // empty: only the end is checked
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        const QStringList any;

        QTest::newRow("money: typing 1234")
            << kMoney << u"1234"_s << QStringList{u"1"_s, u"12"_s, u"123"_s, u"1 234"_s} << u"1 234"_s << 5;
        QTest::newRow("money: deleting every digit")
            << kMoney << u"1234⌫⌫⌫⌫"_s
            << QStringList{u"1"_s, u"12"_s, u"123"_s, u"1 234"_s, u"123"_s, u"12"_s, u"1"_s, u""_s} << u""_s
            << 0;
        QTest::newRow("money: 0 then 5") << kMoney << u"05"_s << QStringList{u"0"_s, u"5"_s} << u"5"_s << 1;
        // Money has no fraction here: the point is dropped and the digits around it join, so 12.50
        // becomes 1 250.
        QTest::newRow("money: paste with a point") << kMoney << u"{12.50}"_s << any << u"1 250"_s << 5;
        QTest::newRow("money: minus dropped")
            << kMoney << u"-5"_s << QStringList{u""_s, u"5"_s} << u"5"_s << 1;
        // The caret stands after the 1 when 5 is typed. The digits become 15234, and the caret
        // stays behind the new 5, at 2, although the space has moved.
        QTest::newRow("money: typed inside") << kMoney << u"1234⇤→5"_s << any << u"15 234"_s << 2;
        // Two steps right put the caret just behind the space. Backspace removes the space, the
        // rule puts it back, and the digits stay as they were with the caret now at 1.
        QTest::newRow("money: backspace over a space") << kMoney << u"1234⇤→→⌫"_s << any << u"1 234"_s << 1;
        QTest::newRow("money: delete at the start") << kMoney << u"12345⇤⌦"_s << any << u"2 345"_s << 0;
        QTest::newRow("money: zero at the start swallowed")
            << kMoney << u"1234⇤0"_s << any << u"1 234"_s << 0;
        // Seventeen digits are pasted and the first sixteen stay. With five spaces between the
        // groups the text is 21 characters long, which is where the caret ends.
        QTest::newRow("money: sixteen digits at most")
            << kMoney << u"{12345678901234567}"_s << any << u"1 234 567 890 123 456"_s << 21;
        QTest::newRow("money: typing after the limit")
            << kMoney << u"{1234567890123456}7"_s << any << u"1 234 567 890 123 456"_s << 21;

        // The comma is turned into a point, and the 7 would be a third decimal, so the last step
        // repeats 1 234.56.
        QTest::newRow("2 decimals: cut")
            << 2 << u"1234,567"_s << QStringList{u"1"_s,      u"12"_s,      u"123"_s,      u"1 234"_s,
                                                 u"1 234."_s, u"1 234.5"_s, u"1 234.56"_s, u"1 234.56"_s}
            << u"1 234.56"_s << 8;
        QTest::newRow("2 decimals: comma first")
            << 2 << u",5"_s << QStringList{u"0."_s, u"0.5"_s} << u"0.5"_s << 3;
        // Repeated zeros collapse into one, and the first other digit takes its place.
        QTest::newRow("2 decimals: leading zeros")
            << 2 << u"00012"_s << QStringList{u"0"_s, u"0"_s, u"0"_s, u"1"_s, u"12"_s} << u"12"_s << 2;
        QTest::newRow("2 decimals: second point dropped")
            << 2 << u"1.2."_s << QStringList{u"1"_s, u"1."_s, u"1.2"_s, u"1.2"_s} << u"1.2"_s << 3;
        QTest::newRow("2 decimals: minus dropped")
            << 2 << u"-5"_s << QStringList{u""_s, u"5"_s} << u"5"_s << 1;
        QTest::newRow("2 decimals: typed inside") << 2 << u"1234.5⇤9"_s << any << u"91 234.5"_s << 1;
        // The three zeros after the point use up the decimals, so the 5 is cut and not rounded.
        QTest::newRow("3 decimals") << 3 << u"0,0005"_s << any << u"0.000"_s << 5;
        // Pasted whole, the fraction is seen behind its point and cut. In the next row the point
        // is typed alone and dropped at once, so the 5 that follows joins the whole part and gives
        // 125.
        QTest::newRow("0 decimals: pasted fraction") << 0 << u"{12.5}"_s << any << u"12"_s << 2;
        QTest::newRow("0 decimals: typed point")
            << 0 << u"12.5"_s << QStringList{u"1"_s, u"12"_s, u"12"_s, u"125"_s} << u"125"_s << 3;
    }
    void typing()
    {
        QFETCH(int, rule);
        QFETCH(QString, keys);
        QFETCH(QStringList, steps);
        QFETCH(QString, shown);
        QFETCH(int, caret);

        QLineEdit edit;
        // The returned binding needs no keeping here, since its life is tied to the field, as
        // bindingDiesWithTheField checks.
        FormattedLineEdit::attach(&edit, ruleFor(rule));
        edit.show();
        edit.setFocus();
        const QStringList seen = play(edit, keys);
        if (!steps.isEmpty())
            QCOMPARE(seen, steps);
        QCOMPARE(edit.text(), shown);
        // The caret is checked apart from the text, because a rule that rewrites the text could
        // leave it in the wrong place with the text still right.
        QCOMPARE(edit.cursorPosition(), caret);
    }

    // A form fills the field from code; only the user's edits go through the
    // rule, and listeners hear the text the user now sees.
    void codeTextLeftAloneAndEditsAnnounced()
    {
        QLineEdit edit;
        auto *binding = FormattedLineEdit::attach(&edit, std::make_shared<MoneyInputFormatter>());
        QCOMPARE(binding->lineEdit(), &edit);
        QSignalSpy edited(binding, &FormattedLineEdit::edited);
        edit.show();
        edit.setFocus();

        edit.setText(u"1 500"_s);
        QCOMPARE(edit.text(), u"1 500"_s);
        // Setting the text from code must not count as an edit, or filling a form would look like
        // the user typing.
        QCOMPARE(edited.count(), 0);

        edit.setCursorPosition(edit.text().size());
        // The key makes the raw text 1 5000, which the rule regroups to 15 000. Listeners get one
        // signal for it, already carrying the regrouped text.
        QTest::keyClicks(&edit, u"0"_s);
        QCOMPARE(edit.text(), u"15 000"_s);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toString(), u"15 000"_s);
    }

    void bindingDiesWithTheField()
    {
        // Made on the heap so that the test can delete it while the QPointer still watches the
        // binding; the pointer turns null when the binding is destroyed.
        auto *edit = new QLineEdit;
        QPointer<FormattedLineEdit> binding =
            FormattedLineEdit::attach(edit, std::make_shared<GroupedDecimalInputFormatter>(2));
        delete edit;
        QVERIFY(binding.isNull());
    }
};

VELK_TEST(FormattedLineEditTest)

#include "formatted_line_edit_test.moc"
