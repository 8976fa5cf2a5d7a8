/*
 * Covers the money, quantity, weight and unit texts shown to the user and read back from fields,
 * and the amounts reckoned from them. Money is a qint64 count of hundredths: the format functions
 * turn it into text, the parse functions turn text into it, and lineAmount(), roundDown() and
 * roundingFor() work on it directly. Quantities are doubles, brought to thousandths for display
 * and for amounts. The only state the tests set is the shared CurrentLanguage, for the currency
 * text.
 */
#include "test_main.h"

#include "core/numbers/format.h"
#include "core/numbers/money_text.h"
#include "i18n/current_language.h"

#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;

namespace {
// kMin has no positive counterpart in 64 bits, so turning it positive before formatting or
// multiplying would overflow; the rows that use it cover that.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
// The texts stand in the order kilogram, gram, litre, millilitre; swapping two would still compile
// and show the wrong unit.
const UnitTexts kRu{u"кг"_s, u"г"_s, u"л"_s, u"мл"_s};
const UnitTexts kEn{u"kg"_s, u"g"_s, u"l"_s, u"ml"_s};
} // namespace

class FormatTest : public QObject
{
    Q_OBJECT

private slots:
    // One amount in two forms: whole units with halves going away from zero, and exact with
    // trailing zeros and a bare point dropped. So -150 gives -2 and -1.5.
    void money_data()
    {
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("exact");
        QTest::newRow("zero") << qint64(0) << u"0"_s << u"0"_s;
        QTest::newRow("one cent") << qint64(1) << u"0"_s << u"0.01"_s;
        QTest::newRow("half rounds up") << qint64(50) << u"1"_s << u"0.5"_s;
        QTest::newRow("negative half") << qint64(-50) << u"-1"_s << u"-0.5"_s;
        // -49 is less than half a unit, so it rounds to 0 and loses its minus; the exact form
        // keeps it as -0.49.
        QTest::newRow("never minus zero") << qint64(-49) << u"0"_s << u"-0.49"_s;
        QTest::newRow("99") << qint64(99) << u"1"_s << u"0.99"_s;
        QTest::newRow("149") << qint64(149) << u"1"_s << u"1.49"_s;
        QTest::newRow("-150") << qint64(-150) << u"-2"_s << u"-1.5"_s;
        QTest::newRow("-5") << qint64(-5) << u"0"_s << u"-0.05"_s;
        QTest::newRow("groups") << qint64(123456) << u"1 235"_s << u"1 234.56"_s;
        QTest::newRow("drops a trailing zero") << qint64(123450) << u"1 235"_s << u"1 234.5"_s;
        QTest::newRow("drops the point") << qint64(123400) << u"1 234"_s << u"1 234"_s;
        QTest::newRow("negative grouped") << qint64(-123456) << u"-1 235"_s << u"-1 234.56"_s;
        QTest::newRow("a million") << qint64(100000000) << u"1 000 000"_s << u"1 000 000"_s;
        // 9223372036854775807 splits into 92233720368547758 units and 07 hundredths; the zero
        // before the 7 has to be kept.
        QTest::newRow("largest") << kMax << u"92 233 720 368 547 758"_s << u"92 233 720 368 547 758.07"_s;
        QTest::newRow("smallest") << kMin << u"-92 233 720 368 547 758"_s << u"-92 233 720 368 547 758.08"_s;
    }
    void money()
    {
        QFETCH(qint64, minor);
        QFETCH(QString, whole);
        QFETCH(QString, exact);
        QCOMPARE(formatMoney(minor), whole);
        QCOMPARE(formatMoneyExact(minor), exact);
        // The field texts differ only for nothing.
        QCOMPARE(formatMoneyInput(minor), minor == 0 ? QString() : whole);
        // Only a true zero leaves the field empty. One hundredth still puts 0 in the whole field
        // and 0.01 in the exact one.
        QCOMPARE(formatMoneyExactInput(minor), minor == 0 ? QString() : exact);
    }

    void moneyExactInputOfNone() { QCOMPARE(formatMoneyExactInput(std::nullopt), QString()); }

    // An amount and its currency keep their order in an Arabic sentence
    // (isolated as left to right), and are left alone elsewhere.
    void moneyWithCurrency_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        // U+2066 opens a left-to-right isolate and U+2069 closes it. Both are invisible, so
        // writing them by code keeps them apparent in the expected texts.
        const QString lri(QChar(0x2066));
        const QString pdi(QChar(0x2069));
        QTest::newRow("ru") << u"ru"_s << qint64(3700000) << u"UZS"_s << u"37 000 UZS"_s;
        QTest::newRow("uz") << u"uz"_s << qint64(3700000) << u"so‘m"_s << u"37 000 so‘m"_s;
        QTest::newRow("ar") << u"ar"_s << qint64(3700000) << u"UZS"_s << lri + u"37 000 UZS"_s + pdi;
        QTest::newRow("ar, negative")
            << u"ar"_s << qint64(-250000) << u"UZS"_s << lri + u"-2 500 UZS"_s + pdi;
        // A currency of blanks counts as none: no space follows the amount, yet it is still
        // isolated.
        QTest::newRow("no currency") << u"ar"_s << qint64(3700000) << u" "_s << lri + u"37 000"_s + pdi;
    }
    void moneyWithCurrency()
    {
        QFETCH(QString, language);
        QFETCH(qint64, minor);
        QFETCH(QString, currency);
        QFETCH(QString, text);
        CurrentLanguage::instance().setCode(language);
        // The language is shared by the whole process, and QCOMPARE returns from the method when
        // it fails. The guard sets ru on that way out too, so a failure here does not carry Arabic
        // into later tests.
        const auto back = qScopeGuard([] { CurrentLanguage::instance().setCode(u"ru"_s); });
        QCOMPARE(formatMoneyWithCurrency(minor, currency), text);
    }

    void parseMoney_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minor");
        QTest::newRow("grouped") << u"1 500"_s << qint64(150000);
        QTest::newRow("empty") << u""_s << qint64(0);
        QTest::newRow("sign dropped") << u"-7"_s << qint64(700);
        // The whole-unit field keeps the digits and nothing else, then multiplies by 100: 12.50 is
        // read as 1250 units, or 125000 hundredths.
        QTest::newRow("point dropped") << u"12.50"_s << qint64(125000);
        QTest::newRow("no digits") << u"abc"_s << qint64(0);
        QTest::newRow("leading zeros") << u"00012"_s << qint64(1200);
        QTest::newRow("sixteen digits") << u"9999999999999999"_s << qint64(999999999999999900);
        // The result stops at 9223372036854775800, the largest multiple of 100 that fits in a
        // qint64, not at the limit itself.
        QTest::newRow("too many digits stop at the top")
            << u"99999999999999999999"_s << qint64(9223372036854775800);
    }
    void parseMoney()
    {
        QFETCH(QString, text);
        QFETCH(qint64, minor);
        QCOMPARE(parseMoneyInput(text), minor);
    }

    void parseMoneyExact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("minor");
        QTest::newRow("comma, half away") << u"12,345"_s << std::optional<qint64>(1235);
        QTest::newRow("not a number") << u"x"_s << std::optional<qint64>();
        // Empty text is no value here, where parseMoneyInput() reads it as 0.
        QTest::newRow("empty") << u""_s << std::optional<qint64>();
        QTest::newRow("grouped") << u"1 234,56"_s << std::optional<qint64>(123456);
        // A double holds 1.005 as slightly less, and rounding that would give 100; the typed
        // digits give 100.5 and so 101.
        QTest::newRow("typed digits, not binary") << u"1.005"_s << std::optional<qint64>(101);
        QTest::newRow("negative half") << u"-0.005"_s << std::optional<qint64>(-1);
        QTest::newRow("below half") << u"0.004"_s << std::optional<qint64>(0);
        QTest::newRow("exponent") << u"1e2"_s << std::optional<qint64>(10000);
        QTest::newRow("small exponent") << u"5e-3"_s << std::optional<qint64>(1);
        // Zero times a power of ten is still zero, so a huge exponent must not get it refused, as
        // 1e30 is.
        QTest::newRow("zero far shifted") << u"0e999999"_s << std::optional<qint64>(0);
        QTest::newRow("beyond the count") << u"1e30"_s << std::optional<qint64>();
        QTest::newRow("two points") << u"1,2,3"_s << std::optional<qint64>();
        QTest::newRow("infinity") << u"inf"_s << std::optional<qint64>();
    }
    void parseMoneyExact()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, minor);
        QCOMPARE(parseMoneyExactInput(text), minor);
    }

    void qty_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << u"2"_s;
        QTest::newRow("half") << 1.5 << u"1.5"_s;
        QTest::newRow("rounded to thousandths") << 1234.5678 << u"1 234.568"_s;
        QTest::newRow("tiny is zero") << 0.0004 << u"0"_s;
        QTest::newRow("tiny negative is zero") << -0.0004 << u"0"_s;
        QTest::newRow("negative half thousandth") << -0.0005 << u"-0.001"_s;
        QTest::newRow("a million") << 1000000.0 << u"1 000 000"_s;
        QTest::newRow("negative") << -1.2 << u"-1.2"_s;
        QTest::newRow("binary sum") << 0.1 + 0.2 << u"0.3"_s;
        // 1e20 is past the range of a qint64, so the text cannot come from a 64-bit count of
        // units.
        QTest::newRow("huge") << 1e20 << u"100 000 000 000 000 000 000"_s;
        QTest::newRow("not a number") << std::nan("") << u"0"_s;
    }
    void qty()
    {
        QFETCH(double, q);
        QFETCH(QString, text);
        QCOMPARE(formatQty(q), text);
    }

    void parseQty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        const auto none = std::optional<double>();
        QTest::newRow("grouped comma") << u"1 234,5"_s << std::optional(1234.5);
        QTest::newRow("letters") << u"abc"_s << none;
        QTest::newRow("empty") << u""_s << none;
        QTest::newRow("spaces around") << u"  -2.5 "_s << std::optional(-2.5);
        QTest::newRow("plus") << u"+3"_s << std::optional(3.0);
        QTest::newRow("leading point") << u".5"_s << std::optional(0.5);
        QTest::newRow("trailing point") << u"5."_s << std::optional(5.0);
        QTest::newRow("point alone") << u"."_s << none;
        QTest::newRow("exponent") << u"1e3"_s << std::optional(1000.0);
        QTest::newRow("negative exponent") << u"1E-2"_s << std::optional(0.01);
        QTest::newRow("exponent without digits") << u"1e"_s << none;
        QTest::newRow("inf") << u"inf"_s << none;
        QTest::newRow("nan") << u"nan"_s << none;
        QTest::newRow("Infinity") << u"Infinity"_s << none;
        QTest::newRow("hex") << u"0x10"_s << none;
        QTest::newRow("two points") << u"1.2.3"_s << none;
        QTest::newRow("two signs") << u"--1"_s << none;
        // Past the range of a double the two ends differ: too large is refused, too small becomes
        // 0.
        QTest::newRow("overflow") << u"1e400"_s << none;
        QTest::newRow("underflow is zero") << u"1e-400"_s << std::optional(0.0);
        // The escape takes four hex digits, so this is 1, a no-break space and 000. That space
        // separates groups just as a plain one does.
        QTest::newRow("no-break space") << u"1\u00a0000"_s << std::optional(1000.0);
        // U+0661 is the Arabic-Indic digit one. Unicode counts it as a digit, so a check such as
        // QChar::isDigit() would let it through; here it is refused.
        QTest::newRow("other digits") << u"\u0661"_s << none;
    }
    void parseQty()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(parseQtyInput(text), value);
    }

    void jsonQuantity_data()
    {
        QTest::addColumn<std::optional<double>>("q");
        QTest::addColumn<QByteArray>("written");
        // A missing quantity is written as 1, not as null or 0. Whole numbers go out as JSON
        // integers, 3 and not 3.0.
        QTest::newRow("none is one") << std::optional<double>() << QByteArray("1");
        QTest::newRow("whole") << std::optional(3.0) << QByteArray("3");
        QTest::newRow("negative whole") << std::optional(-2.0) << QByteArray("-2");
        QTest::newRow("fraction") << std::optional(0.75) << QByteArray("0.75");
    }
    void jsonQuantity()
    {
        QFETCH(std::optional<double>, q);
        QFETCH(QByteArray, written);
        QCOMPARE(json::dump(jsonQty(q)), written);
    }

    void units()
    {
        // A missing or empty unit and the piece units шт and pcs become kg; the other units here
        // are kept, with the spaces around them removed.
        QCOMPARE(saleUnit(std::nullopt), u"kg"_s);
        QCOMPARE(saleUnit(u""_s), u"kg"_s);
        QCOMPARE(saleUnit(u" шт "_s), u"kg"_s);
        QCOMPARE(saleUnit(u"pcs"_s), u"kg"_s);
        QCOMPARE(saleUnit(u"PCS"_s), u"PCS"_s); // compared exactly
        QCOMPARE(saleUnit(u"KG"_s), u"KG"_s);   // kept, not lowered
        QCOMPARE(saleUnit(u" g "_s), u"g"_s);

        // Here case is ignored, as opposed to saleUnit(), and Latin and Cyrillic names both count.
        for (const QString &big : {u"kg"_s, u"KG"_s, u"кг"_s, u"Л"_s, u" l "_s}) {
            QVERIFY2(isBigWeightUnit(big), qPrintable(big));
            QCOMPARE(weightDecimals(big), 3);
        }
        for (const QString &small : {u"g"_s, u"мл"_s, u"pcs"_s, u""_s}) {
            QVERIFY2(!isBigWeightUnit(small), qPrintable(small));
            QCOMPARE(weightDecimals(small), 0);
        }
    }

    void weight_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("text");
        // Kilograms and litres are padded to three decimals, with a comma and no group spaces,
        // unlike formatQty().
        QTest::newRow("kg three decimals") << u"kg"_s << 1.5 << u"1,500"_s;
        QTest::newRow("litres") << u"l"_s << 0.25 << u"0,250"_s;
        QTest::newRow("grams whole") << u"g"_s << 250.0 << u"250"_s;
        // weightDecimals() gives 0 for grams, yet the fraction is not cut: 12.5 stays 12,5 and
        // 0.125 stays 0,125. Only the padding is absent.
        QTest::newRow("grams fraction") << u"g"_s << 12.5 << u"12,5"_s;
        QTest::newRow("кг") << u"кг"_s << 2.0 << u"2,000"_s;
        QTest::newRow("ml") << u"ml"_s << 330.0 << u"330"_s;
        QTest::newRow("pieces are not large") << u"шт"_s << 1.5 << u"1,5"_s;
        QTest::newRow("no grouping") << u"kg"_s << 1234.5 << u"1234,500"_s;
        QTest::newRow("rounded to thousandths") << u"kg"_s << 0.0004 << u"0,000"_s;
        QTest::newRow("negative") << u"kg"_s << -0.5 << u"-0,500"_s;
        QTest::newRow("small thousandths") << u"g"_s << 0.125 << u"0,125"_s;
    }
    void weight()
    {
        QFETCH(QString, unit);
        QFETCH(double, qty);
        QFETCH(QString, text);
        QCOMPARE(formatWeight(unit, qty), text);
    }

    void unitNames()
    {
        QCOMPARE(unitLabel(u"kg"_s, kRu), u"кг"_s);
        // Names match with outer spaces and case ignored and in either alphabet; the table passed
        // in decides the language of the result.
        QCOMPARE(unitLabel(u" KG "_s, kRu), u"кг"_s);
        QCOMPARE(unitLabel(u"кг"_s, kEn), u"kg"_s);
        QCOMPARE(unitLabel(u"Г"_s, kEn), u"g"_s);
        QCOMPARE(unitLabel(u"л"_s, kEn), u"l"_s);
        QCOMPARE(unitLabel(u"ml"_s, kRu), u"мл"_s);
        QCOMPARE(unitLabel(u" box "_s, kRu), u" box "_s); // unknown: unchanged, untrimmed

        QCOMPARE(unitLabelRu(u"kg"_s), u"кг"_s);
        QCOMPARE(unitLabelRu(u"G"_s), u"г"_s);
        QCOMPARE(unitLabelRu(u" l"_s), u"л"_s);
        QCOMPARE(unitLabelRu(u"ml"_s), u"мл"_s);
        QCOMPARE(unitLabelRu(u"pcs"_s), u"шт"_s);
        QCOMPARE(unitLabelRu(u"кг"_s), u"кг"_s);
        QCOMPARE(unitLabelRu(u" box"_s), u" box"_s);
    }

    void prefix()
    {
        // With no unit the count has a point and a × sign, as formatQty() writes it; with one it
        // has the comma and padding of formatWeight(), 0,500. Both end in a space, so a name can
        // follow directly.
        QCOMPARE(qtyPrefix(2, std::nullopt, kRu), u"2× "_s);
        QCOMPARE(qtyPrefix(1.25, std::nullopt, kRu), u"1.25× "_s);
        QCOMPARE(qtyPrefix(0.5, u"kg"_s, kRu), u"0,500 кг "_s);
        QCOMPARE(qtyPrefix(0.5, u"kg"_s, kEn), u"0,500 kg "_s);
        QCOMPARE(qtyPrefix(250, u"g"_s, kRu), u"250 г "_s);
    }

    void amount_data()
    {
        QTest::addColumn<qint64>("price");
        QTest::addColumn<double>("qty");
        QTest::addColumn<qint64>("amount");
        // The price is per unit of quantity, in hundredths: 12000 × 0.333 is 3996.
        QTest::newRow("a third of a kilo") << qint64(12000) << 0.333 << qint64(3996);
        QTest::newRow("half rounds up") << qint64(100) << 0.005 << qint64(1);
        QTest::newRow("negative half rounds down") << qint64(-100) << 0.005 << qint64(-1);
        QTest::newRow("weight rounded first") << qint64(1000) << -0.0005 << qint64(-1);
        QTest::newRow("plain") << qint64(12000) << 1.5 << qint64(18000);
        QTest::newRow("free") << qint64(0) << 5.0 << qint64(0);
        // A product that does not fit in 64 bits stops at the limit of its own sign instead of
        // wrapping round.
        QTest::newRow("saturates high") << kMax << 1e6 << kMax;
        QTest::newRow("saturates low") << kMin << 1e6 << kMin;
        // The weight is held to 9223372036854775807 thousandths before it is multiplied; at a
        // price of 1 that comes to 9223372036854775.807, rounded to 9223372036854776.
        QTest::newRow("huge weight") << qint64(1) << 1e300 << qint64(9223372036854776);
        QTest::newRow("not a number") << qint64(100) << std::nan("") << qint64(0);
    }
    void amount()
    {
        QFETCH(qint64, price);
        QFETCH(double, qty);
        QFETCH(qint64, amount);
        QCOMPARE(lineAmount(price, qty), amount);
    }

    void totalsRounding_data()
    {
        QTest::addColumn<qint64>("minor");
        QTest::addColumn<qint64>("down");
        QTest::addColumn<qint64>("removed");
        // Positive amounts lose their hundredths, 12345 giving 12300 and 45 removed; negative ones
        // pass through with nothing removed.
        QTest::newRow("cents removed") << qint64(12345) << qint64(12300) << qint64(45);
        QTest::newRow("negative unchanged") << qint64(-150) << qint64(-150) << qint64(0);
        QTest::newRow("whole unchanged") << qint64(100) << qint64(100) << qint64(0);
        QTest::newRow("zero") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("below a unit") << qint64(99) << qint64(0) << qint64(99);
        QTest::newRow("largest") << kMax << kMax - 7 << qint64(7);
    }
    void totalsRounding()
    {
        QFETCH(qint64, minor);
        QFETCH(qint64, down);
        QFETCH(qint64, removed);
        QCOMPARE(roundDown(minor), down);
        QCOMPARE(roundingFor(minor), removed);
        // What is removed must be exactly what is missing, so that a rounded total and its
        // rounding add up to the amount: 12300 + 45 = 12345.
        if (minor > 0)
            QCOMPARE(roundDown(minor) + roundingFor(minor), minor);
    }
};

VELK_TEST(FormatTest)

#include "format_test.moc"
