/*
 * Pins down exact decimal arithmetic: parsing typed input, JSON numbers in and out, sums,
 * products, quotients, rounding and the display formats built on them. Where a result is compared
 * as text through toString(), a difference in the last digit shows, and no double takes part in
 * the check. Operands go through dec(), which insists on text that parses; refused input is tested
 * directly with parse() and fromJson().
 */
#include "test_main.h"

#include "core/numbers/decimal.h"
#include "core/numbers/format.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;

namespace {

// Turns a literal into a value for the tests. A text that does not parse ends the whole run
// through qFatal() instead of passing on as some default, so use parse() itself to test refusals.
Decimal dec(const QString &text)
{
    const auto value = Decimal::parse(text);
    if (!value)
        qFatal("not a decimal: %s", qPrintable(text));
    return *value;
}

} // namespace

// What is typed or received stays exactly what it was: no binary fraction
// between the text and the screen or the request.
class DecimalTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value"); // "none": refused
        QTest::newRow("grouped with a comma") << u"1 234,5"_s << u"1234.5"_s;
        // Whitespace goes wherever it stands and the comma counts as the point: 12,50 is left, and
        // the trailing zero is dropped.
        QTest::newRow("tabs and spaces anywhere") << u" 1\t2 ,50 "_s << u"12.5"_s;
        QTest::newRow("trailing zeros dropped") << u"2.500"_s << u"2.5"_s;
        QTest::newRow("lone point after digits") << u"7."_s << u"7"_s;
        QTest::newRow("point first") << u".25"_s << u"0.25"_s;
        QTest::newRow("leading zeros") << u"007.0"_s << u"7"_s;
        QTest::newRow("negative") << u"-0,07"_s << u"-0.07"_s;
        QTest::newRow("minus zero is zero") << u"-0.000"_s << u"0"_s;
        QTest::newRow("plus sign") << u"+3"_s << u"3"_s;
        QTest::newRow("exponent") << u"1.5e3"_s << u"1500"_s;
        QTest::newRow("negative exponent") << u"12E-4"_s << u"0.0012"_s;
        QTest::newRow("fifteen digits exactly") << u"123456789.012345"_s << u"123456789.012345"_s;
        QTest::newRow("beyond a double's digits")
            << u"0.1000000000000000000001"_s << u"0.1000000000000000000001"_s;
        // Too fine and too large are not treated alike: 1e-40 becomes 0, while 1e40 further down
        // is refused.
        QTest::newRow("far too fine rounds away") << u"1e-40"_s << u"0"_s;
        QTest::newRow("empty") << u""_s << u"none"_s;
        QTest::newRow("lone comma") << u","_s << u"none"_s;
        QTest::newRow("two points") << u"1.2.3"_s << u"none"_s;
        QTest::newRow("letters") << u"12a"_s << u"none"_s;
        QTest::newRow("exponent without digits") << u"1e"_s << u"none"_s;
        QTest::newRow("not a number word") << u"nan"_s << u"none"_s;
        QTest::newRow("infinity word") << u"inf"_s << u"none"_s;
        QTest::newRow("hex") << u"0x10"_s << u"none"_s;
        QTest::newRow("too large to hold") << u"1e40"_s << u"none"_s;
    }
    void parse()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        const auto read = Decimal::parse(typed);
        // A refused text is turned into the table's own word for it, so one string column holds
        // both outcomes.
        QCOMPARE(read ? read->toString() : u"none"_s, value);
    }

    // A JSON number comes in by the text the service wrote and goes out by
    // the exact digits.
    void json_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("fraction as written") << "2.675"_ba << u"2.675"_s << "2.675"_ba;
        QTest::newRow("tenths") << "0.1"_ba << u"0.1"_s << "0.1"_ba;
        QTest::newRow("integer stays integer") << "12"_ba << u"12"_s << "12"_ba;
        QTest::newRow("whole float goes out whole") << "3.0"_ba << u"3"_s << "3"_ba;
        QTest::newRow("negative") << "-1234.5"_ba << u"-1234.5"_s << "-1234.5"_ba;
        QTest::newRow("fifteen digits")
            << "12345678.9012345"_ba << u"12345678.9012345"_s << "12345678.9012345"_ba;
        // 2^53 + 1, the first whole number a double cannot hold; read through one it would come
        // back as 9007199254740992.
        QTest::newRow("large integer")
            << "9007199254740993"_ba << u"9007199254740993"_s << "9007199254740993"_ba;
        QTest::newRow("exponent form") << "1.5e-3"_ba << u"0.0015"_s << "0.0015"_ba;
    }
    void json()
    {
        QFETCH(QByteArray, received);
        QFETCH(QString, value);
        QFETCH(QByteArray, sent);
        const auto read = Decimal::fromJson(json::parse(received));
        QVERIFY(read);
        QCOMPARE(read->toString(), value);
        QCOMPARE(QByteArray::fromStdString(read->toJson().dump()), sent);
        // What goes out reads back as the same value.
        QCOMPARE(Decimal::fromJson(json::parse(sent)), read);
    }

    void jsonOthers()
    {
        // Digits inside quotes are a JSON string, and fromJson() refuses them like null and true
        // instead of parsing the text.
        QVERIFY(!Decimal::fromJson(json::parse("\"1.5\"")));
        QVERIFY(!Decimal::fromJson(json::parse("null")));
        QVERIFY(!Decimal::fromJson(json::parse("true")));
        const Json row = json::parse(R"({"balance": 2.5, "name": "x", "cost": null})");
        QCOMPARE(Decimal::fromJson(row, "balance"), dec(u"2.5"_s));
        // With a key the result is a plain value, not an optional: a string, a null and a missing
        // key give the fallback, which is zero when none is passed.
        QCOMPARE(Decimal::fromJson(row, "name", Decimal(7)), Decimal(7));
        QCOMPARE(Decimal::fromJson(row, "cost"), Decimal());
        QCOMPARE(Decimal::fromJson(row, "missing"), Decimal());
        // Every typed number of at most fifteen digits writes back as itself.
        for (const QString &typed : {u"0.000000000000001"_s, u"999999999999999"_s, u"99999999.9999999"_s,
                                     u"0.3"_s, u"1.005"_s, u"4.35"_s}) {
            const Decimal value = dec(typed);
            QCOMPARE(Decimal::fromJson(json::parse(value.toJson().dump())), value);
        }
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("difference");
        QTest::addColumn<QString>("product");
        QTest::newRow("tenths add up") << u"0.1"_s << u"0.2"_s << u"0.3"_s << u"-0.1"_s << u"0.02"_s;
        QTest::newRow("quantity times price")
            << u"1234.5"_s << u"12345.67"_s << u"13580.17"_s << u"-11111.17"_s << u"15240729.615"_s;
        QTest::newRow("signs") << u"-2.5"_s << u"4"_s << u"1.5"_s << u"-6.5"_s << u"-10"_s;
        QTest::newRow("zero") << u"0"_s << u"3.7"_s << u"3.7"_s << u"-3.7"_s << u"0"_s;
        // The sum needs thirty digits, fifteen on either side of the point, about twice what a
        // double carries. The product, 999999999999999 times 10^-15, is exactly 0.999999999999999.
        QTest::newRow("fifteen digits each, exact product")
            << u"999999999999999"_s << u"0.000000000000001"_s << u"999999999999999.000000000000001"_s
            << u"999999999999998.999999999999999"_s << u"0.999999999999999"_s;
    }
    void arithmetic()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, sum);
        QFETCH(QString, difference);
        QFETCH(QString, product);
        QCOMPARE((dec(a) + dec(b)).toString(), sum);
        QCOMPARE((dec(a) - dec(b)).toString(), difference);
        QCOMPARE((dec(a) * dec(b)).toString(), product);
        QCOMPARE((dec(b) * dec(a)).toString(), product);
    }

    void beyondWhatIsTyped()
    {
        // Far past any typed number the value stays finite and close.
        const Decimal huge = dec(u"99999999999999999999999999999999"_s);
        // The exact square has twice as many digits as huge, so only its order against huge is
        // checked here, not the digits themselves.
        const Decimal product = huge * huge;
        QVERIFY(product > huge);
        const Decimal fine = dec(u"0.000000000000000000000000000001"_s);
        // rounded(0) takes off the fraction, so this holds whether the sum kept the tiny part or
        // lost it.
        QCOMPARE((huge + fine).rounded(0), huge);
        // Whatever rounding the product went through must be the same for both signs.
        QCOMPARE(-(-huge * huge), product);
    }

    void compare()
    {
        QVERIFY(dec(u"2.5"_s) == dec(u"2.50"_s));
        // The two differ by far less than the gap between neighbouring doubles near 0.1, so as
        // doubles they would compare equal.
        QVERIFY(dec(u"0.1"_s) < dec(u"0.10000000000000000001"_s));
        QVERIFY(dec(u"-3"_s) < dec(u"-2.9"_s));
        QVERIFY(dec(u"-0.5"_s) < Decimal());
        QVERIFY(Decimal() < dec(u"0.000001"_s));
        QVERIFY(dec(u"10"_s) > dec(u"9.99999"_s));
        // Zeros at either end do not count: 1200 has the digits 1 and 2, and so has 0.00120. Zero
        // itself has none.
        QCOMPARE(dec(u"1200"_s).significantDigits(), 2);
        QCOMPARE(dec(u"0.00120"_s).significantDigits(), 2);
        QCOMPARE(dec(u"1234.5"_s).significantDigits(), 5);
        QCOMPARE(Decimal().significantDigits(), 0);
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("rounded");
        // Halves go away from zero, not to the even digit, which would give 0.12 here.
        QTest::newRow("half up at two") << u"0.125"_s << 2 << u"0.13"_s;
        // As a double 2.675 lies slightly below the half and would give 2.67.
        QTest::newRow("the service's 2.675") << u"2.675"_s << 2 << u"2.68"_s;
        QTest::newRow("half up at four") << u"0.12345"_s << 4 << u"0.1235"_s;
        QTest::newRow("below half") << u"1.0049"_s << 2 << u"1"_s;
        QTest::newRow("negative half away") << u"-2.5"_s << 0 << u"-3"_s;
        QTest::newRow("negative to zero") << u"-0.004"_s << 2 << u"0"_s;
        QTest::newRow("already short") << u"1234.5"_s << 3 << u"1234.5"_s;
        QTest::newRow("carry through nines") << u"9.9995"_s << 3 << u"10"_s;
        // -1 works like 0 and gives 8; it does not round to tens, which would give 10.
        QTest::newRow("negative places count as none") << u"7.5"_s << -1 << u"8"_s;
    }
    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(int, places);
        QFETCH(QString, rounded);
        QCOMPARE(dec(value).rounded(places).toString(), rounded);
    }

    void whole()
    {
        QCOMPARE(dec(u"2.5"_s).roundedWhole(), 3);
        QCOMPARE(dec(u"-2.5"_s).roundedWhole(), -3);
        QCOMPARE(dec(u"2.4999"_s).roundedWhole(), 2);
        QCOMPARE((dec(u"12345.67"_s) * Decimal(100)).roundedWhole(), 1234567);
        // A value that does not fit in 64 bits stops at the nearer end of the range, so either
        // limit as a result can also mean that the value was out of range.
        QCOMPARE(dec(u"1e30"_s).roundedWhole(), std::numeric_limits<qint64>::max());
        QCOMPARE(dec(u"-1e30"_s).roundedWhole(), std::numeric_limits<qint64>::min());
    }

    // The quotient is rounded once, from its exact value.
    void division_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("divisor");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("quotient");
        // 400 / 230 is 1.7391..., so two places give 1.74; 300 / 230 is 1.3043..., which gives
        // 1.30, shown as 1.3.
        QTest::newRow("rounded up") << u"400"_s << u"230"_s << 2 << u"1.74"_s;
        QTest::newRow("rounded down") << u"300"_s << u"230"_s << 2 << u"1.3"_s;
        // 1 / 8 is 0.125, a true half, and goes away from zero for both signs.
        QTest::newRow("exact half away") << u"1"_s << u"8"_s << 2 << u"0.13"_s;
        QTest::newRow("negative half away") << u"-1"_s << u"8"_s << 2 << u"-0.13"_s;
        QTest::newRow("fine divisor") << u"0.24"_s << u"0.008"_s << 0 << u"30"_s;
        QTest::newRow("fine dividend") << u"0.0001"_s << u"3"_s << 3 << u"0"_s;
        QTest::newRow("whole") << u"250"_s << u"500"_s << 2 << u"0.5"_s;
    }
    void division()
    {
        QFETCH(QString, value);
        QFETCH(QString, divisor);
        QFETCH(int, places);
        QFETCH(QString, quotient);
        const std::optional<Decimal> result = dec(value).dividedBy(dec(divisor), places);
        QVERIFY(result);
        QCOMPARE(result->toString(), quotient);
        // A zero divisor gives no result, whatever the row's value and places.
        QVERIFY(!dec(value).dividedBy(Decimal(), places));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("money"); // the value as minor units
        // Quantities keep at most three decimals, 1234.5678 to 1 234.568; the same number read as
        // minor units is 12.345678, shown as 12.
        QTest::newRow("grouped thousandths") << u"1234.5678"_s << u"1 234.568"_s << u"12"_s;
        QTest::newRow("half a thousandth") << u"0.0005"_s << u"0.001"_s << u"0"_s;
        QTest::newRow("whole") << u"2500"_s << u"2 500"_s << u"25"_s;
        QTest::newRow("negative") << u"-1234567.1"_s << u"-1 234 567.1"_s << u"-12 346"_s;
        QTest::newRow("never minus zero") << u"-0.0004"_s << u"0"_s << u"0"_s;
        // Two steps lead to 3: 249.5 goes to 250 whole minor units, and 250 to 3. Dividing first
        // would give 2.495 and then 2.
        QTest::newRow("minor half rounds once") << u"249.5"_s << u"249.5"_s << u"3"_s;
        QTest::newRow("beyond a double's digits")
            << u"123456789012345678.25"_s << u"123 456 789 012 345 678.25"_s << u"1 234 567 890 123 457"_s;
        // The amount is held to the largest qint64, 9223372036854775807, and a hundredth of that
        // is shown. The quantity in the same row has no such limit and keeps its digits.
        QTest::newRow("money beyond 64 bits saturates")
            << u"12345678901234567890123.5"_s << u"12 345 678 901 234 567 890 123.5"_s
            << u"92 233 720 368 547 758"_s;
    }
    void formats()
    {
        QFETCH(QString, value);
        QFETCH(QString, qty);
        QFETCH(QString, money);
        QCOMPARE(formatQty(dec(value)), qty);
        QCOMPARE(formatMoney(dec(value)), money);
    }
};

VELK_TEST(DecimalTest)

#include "decimal_test.moc"
