/*
 * Checks the two field formatters as plain functions of text and caret. Both rebuild the text from
 * the characters they accept, group the digits by threes, and place the caret by what stood before
 * it, so that added spaces and dropped characters do not shift it. A new formatter is made for
 * each row, so no edit depends on an earlier one.
 */
#include "test_main.h"

#include "core/numbers/grouped_decimal_input_formatter.h"
#include "core/numbers/money_input_formatter.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;

// One edit at a time: the new text and caret in, the shown text and caret out.
// Typing sequences through a real line edit are in the kit tests.
class EditRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("shown");
        // The caret is optional because a text left with no digits has none. The at() helper gives
        // the rows the exact type of this column, which Qt Test checks at run time as a row is
        // filled.
        QTest::addColumn<std::optional<int>>("shownCaret");
        const auto at = [](int c) { return std::optional<int>(c); };
        QTest::newRow("empty has no caret") << u""_s << 0 << u""_s << std::optional<int>();
        QTest::newRow("no digits is empty") << u"abc"_s << 2 << u""_s << std::optional<int>();
        QTest::newRow("grouped") << u"1234"_s << 4 << u"1 234"_s << at(5);
        QTest::newRow("leading zeros") << u"007"_s << 3 << u"7"_s << at(1);
        QTest::newRow("zeros alone") << u"000"_s << 3 << u"0"_s << at(1);
        QTest::newRow("paste with a point") << u"12.50"_s << 5 << u"1 250"_s << at(5);
        QTest::newRow("minus dropped") << u"-7"_s << 2 << u"7"_s << at(1);
        // Two digits stand before the caret, the 1 and the 2, so in 12 345 it lands right after
        // the 2, at position 2.
        QTest::newRow("typed inside a group") << u"1 2345"_s << 3 << u"12 345"_s << at(2);
        QTest::newRow("caret past the end") << u"12"_s << 99 << u"12"_s << at(2);
        QTest::newRow("caret before the start") << u"12"_s << -3 << u"12"_s << at(0);
        QTest::newRow("swallowed zero keeps the caret") << u"01 234"_s << 1 << u"1 234"_s << at(0);
        // Sixteen digits are kept, and with five spaces the text is 21 characters long, where the
        // caret ends.
        QTest::newRow("seventeenth digit not taken")
            << u"12345678901234567"_s << 17 << u"1 234 567 890 123 456"_s << at(21);
    }
    void money()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, shown);
        QFETCH(std::optional<int>, shownCaret);
        const EditResult result = MoneyInputFormatter().edit(text, caret);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.caret, shownCaret);
    }

    void decimal_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownCaret");
        // Extra decimals are cut, not rounded: .567 becomes .56.
        QTest::newRow("cut to two decimals") << 2 << u"1234,567"_s << 8 << u"1 234.56"_s << 8;
        QTest::newRow("comma first") << 2 << u","_s << 1 << u"0."_s << 2;
        QTest::newRow("leading zeros") << 2 << u"00012"_s << 5 << u"12"_s << 2;
        QTest::newRow("second point dropped") << 2 << u"1.2."_s << 4 << u"1.2"_s << 3;
        // Trailing zeros are kept here, unlike in the display formats, or a fraction such as 0.005
        // could not be typed digit by digit.
        QTest::newRow("three decimals") << 3 << u"0,0005"_s << 6 << u"0.000"_s << 5;
        QTest::newRow("no decimals") << 0 << u"12.5"_s << 4 << u"12"_s << 2;
        QTest::newRow("minus dropped") << 2 << u"-5"_s << 2 << u"5"_s << 1;
        QTest::newRow("empty") << 2 << u""_s << 0 << u""_s << 0;
        QTest::newRow("typed inside a group") << 2 << u"1 2345.6"_s << 5 << u"12 345.6"_s << 5;
        // The caret was before the point and stays before the added zero, at 0.
        QTest::newRow("zero put before a point") << 2 << u".5"_s << 0 << u"0.5"_s << 0;
        QTest::newRow("swallowed zero keeps the caret") << 2 << u"012"_s << 1 << u"12"_s << 0;
        QTest::newRow("extra fraction digits") << 2 << u"1.234"_s << 5 << u"1.23"_s << 4;
    }
    void decimal()
    {
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, shown);
        QFETCH(int, shownCaret);
        const EditResult result = GroupedDecimalInputFormatter(decimals).edit(text, caret);
        QCOMPARE(result.text, shown);
        // An empty text must still give caret 0 here, where the money formatter gives none.
        QCOMPARE(result.caret, std::optional<int>(shownCaret));
    }
};

VELK_TEST(EditRuleTest)

#include "edit_rule_test.moc"
