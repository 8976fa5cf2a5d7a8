/*
 * Tests the logic behind the till's entry and choice dialogs without any widgets. For the keypads,
 * a data row pairs a Setup with a run of keys; Setup::run() feeds them to a new entry and flattens
 * what it reports into one Outcome, so a single test function serves numbers, weights and
 * prepayments alike. The remaining tests call their subject directly: the key layout for a weight
 * unit, the JSON a prepayment results in, the grouping of options by caption and the search among
 * discount presets. The last two work with indexes into the caller's list.
 */
#include "test_main.h"

#include "core/numbers/number_entry.h"
#include "core/option_group.h"
#include "till/dialogs/discount_choice.h"
#include "till/dialogs/weight_entry.h"
#include "till/payment/prepayment_entry.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// What a person reads off a keypad dialog after a run of keys: the figures,
// whether the confirm button is on, the value (a number, thousandths of a
// weight, a prepayment in minor units) and the second figure (a weight's
// line amount, a prepayment's remainder).
struct Outcome
{
    QString display;
    // Tells whether the confirm button would be on. It can be false while a value is present, as
    // with 0 below a minimum of 1.
    bool valid = false;
    // Empty when nothing is entered, which the display alone can't tell, since it shows "0" then
    // as well. A prepayment reports 0 instead of leaving this empty.
    std::optional<qint64> value;
    // Stays 0 for a number. For a prepayment -1 means that no remainder is shown, while 0 is a
    // remainder of nothing.
    qint64 second = 0;
    // Set by a prepayment that takes the whole amount due; numbers and weights leave it false.
    bool whole = false;
};

// One entry with its settings, as the dialogs make it.
struct Setup
{
    // The kind decides which of the settings below count: run() ignores those that belong to
    // another kind.
    enum Kind { Number, Weight, Prepayment } kind = Number;
    // A double, so that one field can carry a weight with a fraction as well as a whole number.
    std::optional<double> initial;
    qint64 min = 0;
    // The largest number of nine digits, the most the number keypad accepts.
    qint64 max = 999'999'999;
    QString unit;
    // Minor units for one whole unit, not for a thousandth: 1234 thousandths at 12'000 give 1234 *
    // 12000 / 1000 = 14808.
    qint64 unitPrice = 0;
    qint64 total = 0;
    bool roundTotals = false;

    // Makes a new entry on each call, so rows share no state and the order in which they run
    // doesn't matter.
    Outcome run(const QStringList &keys) const
    {
        switch (kind) {
        case Number: {
            // The cast would drop a fraction; number() passes whole values, so none is lost.
            NumberEntry entry(initial ? std::optional<qint64>(qint64(*initial)) : std::nullopt);
            for (const QString &key : keys)
                entry.press(key);
            // The two members left out keep their defaults, 0 and false, and the number rows
            // expect exactly those.
            return {entry.display(), entry.isValid(min, max), entry.value()};
        }
        case Weight: {
            WeightEntry entry(unit, initial);
            for (const QString &key : keys)
                entry.press(key);
            return {entry.display(), entry.isValid(), entry.thousandths(), entry.amount(unitPrice)};
        }
        case Prepayment: {
            PrepaymentEntry entry(total, roundTotals, u"cash"_s);
            for (const QString &key : keys)
                entry.press(key);
            // The amount is in minor units, while the keys enter whole currency units: "50" gives
            // 5000. The -1 keeps a hidden remainder apart from one that is shown as 0.
            return {entry.digits().display(), entry.isValid(), entry.amount(),
                    entry.showsRemainder() ? entry.remainder() : -1, entry.isWholeAmount()};
        }
        }
        // Each kind returns inside the switch; this gives the function a result for a value
        // outside the enum.
        return {};
    }
};

// With the default minimum of 0 a typed zero is valid. Rows that must refuse it pass 1.
Setup number(std::optional<qint64> initial = std::nullopt, qint64 min = 0)
{
    return {.kind = Setup::Number,
            .initial = initial ? std::optional<double>(double(*initial)) : std::nullopt,
            .min = min};
}

Setup weight(const QString &unit, std::optional<double> initial = std::nullopt, qint64 unitPrice = 12'000)
{
    return {.kind = Setup::Weight, .initial = initial, .unit = unit, .unitPrice = unitPrice};
}

Setup prepayment(qint64 total, bool roundTotals)
{
    return {.kind = Setup::Prepayment, .total = total, .roundTotals = roundTotals};
}

// One key for each character, where "⌫" is backspace, "C" is clear and "," is the decimal comma.
// Each of them is a single QChar; a character that needs two would be split into two keys. An
// empty run presses nothing and so shows the entry as it opens.
QStringList keys(const QString &run)
{
    QStringList out;
    for (QChar c : run)
        out.append(QString(c));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(QList<std::optional<QString>>)
Q_DECLARE_METATYPE(QList<OptionGroup>)

class TillEntriesTest : public QObject
{
    Q_OBJECT

private slots:
    void keySequences_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("whole");
        const std::optional<qint64> none;
        using V = std::optional<qint64>;

        // The number keypad: whole numbers, nine digits, the first key replaces.
        QTest::newRow("number: proposed value shown")
            << number(3) << keys(u""_s) << u"3"_s << true << V(3) << 0LL << false;
        // The proposal behaves as if selected: 5 typed over 3 gives 5, not 35.
        QTest::newRow("number: first key replaces")
            << number(3) << keys(u"5"_s) << u"5"_s << true << V(5) << 0LL << false;
        // Backspace as the first key removes the proposal and leaves no value. The display still
        // reads "0", but the entry is not valid even though the minimum is 0.
        QTest::newRow("number: first key backspace empties")
            << number(3) << keys(u"⌫"_s) << u"0"_s << false << none << 0LL << false;
        QTest::newRow("number: tenth digit ignored")
            << number() << keys(u"1234567890"_s) << u"123 456 789"_s << true << V(123456789) << 0LL << false;
        QTest::newRow("number: default maximum")
            << number() << keys(u"999999999"_s) << u"999 999 999"_s << true << V(999999999) << 0LL << false;
        QTest::newRow("number: grouped by three")
            << number() << keys(u"1234567"_s) << u"1 234 567"_s << true << V(1234567) << 0LL << false;
        // The second zero adds nothing, and the value is a real 0, unlike the cleared entry
        // further down, which shows the same "0" without a value.
        QTest::newRow("number: zero twice is one zero")
            << number() << keys(u"00"_s) << u"0"_s << true << V(0) << 0LL << false;
        QTest::newRow("number: a lone zero is replaced")
            << number() << keys(u"05"_s) << u"5"_s << true << V(5) << 0LL << false;
        QTest::newRow("number: zero below a minimum of 1")
            << number(std::nullopt, 1) << keys(u"0"_s) << u"0"_s << false << V(0) << 0LL << false;
        QTest::newRow("number: clear")
            << number() << keys(u"12C"_s) << u"0"_s << false << none << 0LL << false;
        QTest::newRow("number: backspace on empty")
            << number() << keys(u"⌫⌫7"_s) << u"7"_s << true << V(7) << 0LL << false;
        QTest::newRow("number: proposed below the minimum is shown, not valid")
            << number(0, 1) << keys(u""_s) << u"0"_s << false << V(0) << 0LL << false;
        // The minus and the grouping are shown, and the value is kept as given; it is the minimum
        // of 0 that makes it invalid.
        QTest::newRow("number: negative proposed value is shown, not valid")
            << number(-1234) << keys(u""_s) << u"-1 234"_s << false << V(-1234) << 0LL << false;
        QTest::newRow("number: a negative proposal goes at the first key")
            << number(-1234) << keys(u"8"_s) << u"8"_s << true << V(8) << 0LL << false;

        // The weight keypad: kilograms with a comma and three decimals; the
        // amount line at 12 000 a unit.
        QTest::newRow("kg: proposed weight")
            << weight(u"kg"_s, 0.25) << keys(u""_s) << u"0,250"_s << true << V(250) << 3000LL << false;
        QTest::newRow("kg: first key replaces")
            << weight(u"kg"_s, 0.25) << keys(u"1"_s) << u"1"_s << true << V(1000) << 12000LL << false;
        // The fourth decimal is dropped, not rounded in: 1,2345 stays at 1234 thousandths and the
        // amount is 14808.
        QTest::newRow("kg: comma and three decimals, a fourth ignored")
            << weight(u"kg"_s, 0.25) << keys(u"1,2345"_s) << u"1,234"_s << true << V(1234) << 14808LL
            << false;
        // The comma supplies its own leading zero. From here on the value is 0 and no longer
        // empty, yet a weight of 0 can't be confirmed.
        QTest::newRow("kg: comma on empty gives 0,")
            << weight(u"kg"_s) << keys(u","_s) << u"0,"_s << false << V(0) << 0LL << false;
        QTest::newRow("kg: 0 and a comma is no weight")
            << weight(u"kg"_s) << keys(u"0,"_s) << u"0,"_s << false << V(0) << 0LL << false;
        QTest::newRow("kg: a second comma ignored")
            << weight(u"kg"_s) << keys(u"1,,5"_s) << u"1,5"_s << true << V(1500) << 18000LL << false;
        // The unit is in Cyrillic here and must work just like "kg".
        QTest::newRow("kg: trailing comma reads the number before it")
            << weight(u"кг"_s) << keys(u"2,"_s) << u"2,"_s << true << V(2000) << 24000LL << false;
        // The sixth whole digit is ignored, but the comma and the decimals after it still go in.
        // 12345999 * 12000 / 1000 = 148151988.
        QTest::newRow("kg: five whole characters, then decimals")
            << weight(u"kg"_s) << keys(u"123456,999"_s) << u"12345,999"_s << true << V(12345999)
            << 148151988LL << false;
        // Backspace removes the comma as a character of its own, so the 7 joins the 3 as a whole
        // digit.
        QTest::newRow("kg: backspace takes the comma")
            << weight(u"kg"_s) << keys(u"3,⌫7"_s) << u"37"_s << true << V(37000) << 444000LL << false;
        QTest::newRow("kg: a lone zero is replaced")
            << weight(u"kg"_s) << keys(u"04"_s) << u"4"_s << true << V(4000) << 48000LL << false;
        QTest::newRow("kg: empty") << weight(u"kg"_s) << keys(u""_s) << u"0"_s << false << none << 0LL
                                   << false;
        QTest::newRow("l: three decimals")
            << weight(u"l"_s) << keys(u"0,75"_s) << u"0,75"_s << true << V(750) << 9000LL << false;
        // Units without a comma are still counted in thousandths: 99999 becomes 99999000, and at a
        // price of 10 the amount is 999990.
        QTest::newRow("g: five digits at most") << weight(u"g"_s, std::nullopt, 10) << keys(u"999999"_s)
                                                << u"99999"_s << true << V(99999000) << 999990LL << false;
        QTest::newRow("g: no comma key")
            << weight(u"g"_s) << keys(u"1,2"_s) << u"12"_s << true << V(12000) << 144000LL << false;
        QTest::newRow("g: zero is no weight")
            << weight(u"g"_s) << keys(u"00"_s) << u"0"_s << false << V(0) << 0LL << false;
        QTest::newRow("g: clear") << weight(u"g"_s) << keys(u"12C"_s) << u"0"_s << false << none << 0LL
                                  << false;
        // The comma is ignored and the zero after it is taken as one more digit, so 25,0 reads as
        // 250 and not as 25.
        QTest::newRow("ml: no decimals")
            << weight(u"ml"_s) << keys(u"25,0"_s) << u"250"_s << true << V(250000) << 3000000LL << false;
        // The missing comma key limits typing, not the proposal: 12.5 is shown whole and charged
        // as 12500 * 12000 / 1000 = 150000.
        QTest::newRow("g: a proposed fraction is kept")
            << weight(u"г"_s, 12.5) << keys(u""_s) << u"12,5"_s << true << V(12500) << 150000LL << false;

        // The prepayment: part of the total, never all of it.
        QTest::newRow("prepayment: rounded total, its whole amount refused")
            << prepayment(12345, true) << keys(u"123"_s) << u"123"_s << false << V(12300) << 0LL << true;
        // 12345 - 12300 leaves 45, so this is still a part of the total. With rounding on, in the
        // row before, the same keys already take the whole amount and are refused.
        QTest::newRow("prepayment: unrounded total leaves the cents")
            << prepayment(12345, false) << keys(u"123"_s) << u"123"_s << true << V(12300) << 45LL << false;
        // Nothing typed reads as an amount of 0, not as an empty value, and the remainder stays
        // hidden.
        QTest::newRow("prepayment: empty")
            << prepayment(12345, false) << keys(u""_s) << u"0"_s << false << V(0) << -1LL << false;
        QTest::newRow("prepayment: a lone zero")
            << prepayment(12345, false) << keys(u"0"_s) << u"0"_s << false << V(0) << -1LL << false;
        QTest::newRow("prepayment: fifty")
            << prepayment(12345, false) << keys(u"50"_s) << u"50"_s << true << V(5000) << 7345LL << false;
        // 20000 exceeds 12345, yet the remainder stops at 0 instead of going negative, and the
        // amount counts as whole.
        QTest::newRow("prepayment: above the total, nothing left")
            << prepayment(12345, false) << keys(u"200"_s) << u"200"_s << false << V(20000) << 0LL << true;
        // The nine digits that remain, times 100, no longer fit in 32 bits, so the amount has to
        // stay a qint64.
        QTest::newRow("prepayment: tenth digit ignored")
            << prepayment(12345, false) << keys(u"1234567890"_s) << u"123 456 789"_s << false
            << V(12345678900) << 0LL << true;
    }

    void keySequences()
    {
        QFETCH(Setup, setup);
        QFETCH(QStringList, pressed);
        const Outcome outcome = setup.run(pressed);
        // QTEST compares with the named column of the current row and leaves the function at the
        // first mismatch, so the display is reported before the figures derived from the same
        // keys.
        QTEST(outcome.display, "display");
        QTEST(outcome.valid, "valid");
        QTEST(outcome.value, "value");
        QTEST(outcome.second, "second");
        QTEST(outcome.whole, "whole");
    }

    void weightKeys_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("tenth");
        QTest::newRow("kg") << u"kg"_s << u","_s;
        // Blanks around the unit and capital letters must not matter, in Cyrillic either.
        QTest::newRow("кг") << u" КГ "_s << u","_s;
        QTest::newRow("l") << u"l"_s << u","_s;
        QTest::newRow("л") << u"л"_s << u","_s;
        QTest::newRow("g") << u"g"_s << u"C"_s;
        QTest::newRow("ml") << u"ml"_s << u"C"_s;
        // An unknown unit gets the clear key, so it is entered without decimals.
        QTest::newRow("other unit") << u"box"_s << u"C"_s;
    }
    void weightKeys()
    {
        QFETCH(QString, unit);
        QFETCH(QString, tenth);
        const QStringList keys = WeightEntry(unit, std::nullopt).keys();
        // Checked first because keys[9] below needs the list to be that long.
        QCOMPARE(keys.size(), 12);
        QCOMPARE(keys.mid(0, 9),
                 (QStringList{u"7"_s, u"8"_s, u"9"_s, u"4"_s, u"5"_s, u"6"_s, u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(keys[9], tenth);
        QCOMPARE(keys.mid(10), (QStringList{u"0"_s, u"⌫"_s}));
    }

    void prepaymentResult()
    {
        PrepaymentEntry entry(12345, false, u"cash"_s);
        // Replaces the cash the entry was made with, so the result must carry the method chosen
        // last.
        entry.setMethod(u"card_terminal"_s);
        entry.press(u"5");
        entry.press(u"0");
        QVERIFY(entry.result() == Json::parse(R"([{"method":"card_terminal","amount":5000}])"));
    }

    // A caption stands for the option at the same index, and a group lists the indexes of its
    // options in ascending order. An option without a caption holds nullopt.
    void optionGroups_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("captions");
        QTest::addColumn<QList<OptionGroup>>("groups");
        const std::optional<QString> none;
        const QString main = u"Основной зал"_s;
        const QString terrace = u"Терраса"_s;
        QTest::newRow("no group function")
            << QList<std::optional<QString>>{none, none, none} << QList<OptionGroup>{{none, {0, 1, 2}}};
        // Groups follow the first appearance of their caption: terrace at 0, none at 1, main at 2.
        // The later options at 3, 4 and 5 join those groups instead of opening new ones.
        QTest::newRow("halls in first-seen order, uncaptioned where it first occurs")
            << QList<std::optional<QString>>{terrace, none, main, terrace, none, main}
            << QList<OptionGroup>{{terrace, {0, 3}}, {none, {1, 4}}, {main, {2, 5}}};
        QTest::newRow("uncaptioned last") << QList<std::optional<QString>>{main, main, none}
                                          << QList<OptionGroup>{{main, {0, 1}}, {none, {2}}};
        // An optional holding an empty string is not nullopt, so the two options must not end up
        // in one group.
        QTest::newRow("an empty caption is a caption") << QList<std::optional<QString>>{QString(), none}
                                                       << QList<OptionGroup>{{QString(), {0}}, {none, {1}}};
        // No options give no groups, not a single uncaptioned group with nothing in it.
        QTest::newRow("no options") << QList<std::optional<QString>>{} << QList<OptionGroup>{};
    }
    void optionGroups()
    {
        QFETCH(QList<std::optional<QString>>, captions);
        QFETCH(QList<OptionGroup>, groups);
        QCOMPARE(OptionGroup::group(captions), groups);
    }

    void presetSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty keeps all")
            << QString() << QStringList{u"Летняя"_s, u"Staff 20%"_s, u"Летучка"_s};
        QTest::newRow("blanks keep all")
            << u"   "_s << QStringList{u"Летняя"_s, u"Staff 20%"_s, u"Летучка"_s};
        // Surrounding blanks are cut and case is ignored, so "ЛЕТ" finds both names that begin
        // with "Лет".
        QTest::newRow("capitals, trimmed") << u"  ЛЕТ"_s << QStringList{u"Летняя"_s, u"Летучка"_s};
        // A match may start inside a word and run across a blank; blanks within the query are
        // kept.
        QTest::newRow("inside the name") << u"ff 2"_s << QStringList{u"Staff 20%"_s};
        QTest::newRow("nothing") << u"winter"_s << QStringList{};
    }
    void presetSearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QList<DiscountPreset> presets;
        for (const QString &name : {u"Летняя"_s, u"Staff 20%"_s, u"Летучка"_s})
            presets.append({.id = name, .name = name});
        QStringList found;
        // matching() gives indexes into the list it was passed, so presets must stay unchanged
        // until they are used. Comparing whole lists also checks that the matches keep the
        // presets' order.
        for (int index : DiscountChoice::matching(presets, query))
            found.append(presets[index].name);
        QCOMPARE(found, names);
    }
};

VELK_TEST(TillEntriesTest)
#include "till_entries_test.moc"
