/*
 * Takes decimals written as text through PackedDecimal and back, and checks that nothing is lost.
 * Each data row gives the text and the sign it must have; readsBack parses the text, packs the
 * decimal, unpacks it and compares both the value and its printed form. The text of a row
 * therefore has to be in the very form toString gives.
 */
#include "test_main.h"

#include "core/numbers/decimal.h"
#include "core/numbers/packed_decimal.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;

// A packed decimal reads back as exactly the decimal it was made of, from
// the figures every row carries to the widest a Decimal holds.
class PackedDecimalTest : public QObject
{
    Q_OBJECT

private slots:
    void readsBack_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("sign");
        QTest::newRow("zero") << u"0"_s << 0;
        QTest::newRow("a fraction of a unit") << u"0.125"_s << 1;
        QTest::newRow("a negative fraction") << u"-0.125"_s << -1;
        QTest::newRow("minor units") << u"-81250"_s << -1;
        QTest::newRow("a balance") << u"1250.375"_s << 1;
        // The largest signed 64-bit value, 2^63 - 1. The rows from here step over both ends of
        // that range by one.
        QTest::newRow("64 bits at their top") << u"9223372036854775807"_s << 1;
        QTest::newRow("64 bits at their bottom") << u"-9223372036854775808"_s << -1;
        QTest::newRow("just past 64 bits") << u"9223372036854775808"_s << 1;
        QTest::newRow("just past 64 bits below") << u"-9223372036854775809"_s << -1;
        // Without its point this is 123456789012345678900625, so the digits themselves no longer
        // fit 64 bits.
        QTest::newRow("a fraction past 64 bits") << u"-12345678901234567890.0625"_s << -1;
        QTest::newRow("the most digits held") << u"999999999999999999999999999999999999"_s << 1;
        QTest::newRow("the most digits held below") << u"-999999999999999999999999999999999999"_s << -1;
        QTest::newRow("the finest place held") << u"0.000000000000000000000000000000000001"_s << 1;
        QTest::newRow("the finest place below") << u"-0.000000000000000000000000000000000001"_s << -1;
        // Thirty-six places, none of them a padding zero.
        QTest::newRow("every place a digit") << u"0.123456789012345678901234567890123456"_s << 1;
    }
    void readsBack()
    {
        QFETCH(QString, value);
        const Decimal decimal = Decimal::parse(value).value();
        const PackedDecimal packed(decimal);
        QCOMPARE(Decimal(packed), decimal);
        QCOMPARE(Decimal(packed).toString(), value);
        QTEST(packed.sign(), "sign");
        // A default-made packed decimal counts as zero, the same as a default Decimal.
        QCOMPARE(PackedDecimal().sign(), 0);
        QCOMPARE(Decimal(PackedDecimal()), Decimal());
    }
};

VELK_TEST(PackedDecimalTest)

#include "packed_decimal_test.moc"
