/*
 * Checks the EAN-13 functions: validity and check digit, the bar pattern, and the in-store weight
 * labels that carry a product number (PLU) and a weight in grams. The weight cases follow a scan
 * in steps: parseWeightLabel() splits the code, barcodeMatchesPlu() compares a product's barcode
 * with the PLU found, and weightFromGrams() turns the grams into the product's unit. The functions
 * are called directly with literal input, so the tests share no state and need no order.
 */
#include "test_main.h"

#include "core/paper/ean13.h"

#include <QTest>

using namespace velk;
using namespace velk::core;

class Ean13Test : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valid_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << "4601234567893" << true;
        QTest::newRow("check digit 0") << "4006381333931" << true;
        QTest::newRow("weight label") << "2200015001254" << true;
        QTest::newRow("wrong check digit") << "4601234567890" << false;
        QTest::newRow("12 digits") << "460123456789" << false;
        QTest::newRow("14 digits") << "46012345678930" << false;
        // The last character is the right check digit, 3, in another script, and the length is 13.
        // The row fails just because the digit is not ASCII, which a test by QChar::isDigit()
        // would let through.
        QTest::newRow("a full-width digit") << QStringLiteral("460123456789３") << false;
        QTest::newRow("an Arabic-Indic digit") << QStringLiteral("460123456789٣") << false;
        // The code is taken as given: blanks are not trimmed away here, although the unit and the
        // PLU match below do accept them.
        QTest::newRow("a blank around") << " 4601234567893" << false;
        // Thirteen characters with the sign, so a check of the length alone would not refuse it.
        QTest::newRow("a sign") << "+460123456789" << false;
        QTest::newRow("empty") << "" << false;
    }
    void valid()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(isValidEan13(code), valid);
        // 95 modules are 3 for the left guard, 6 x 7 digits, 5 in the middle, 6 x 7 digits and 3
        // for the right guard. An invalid code gives an empty list, not a partial symbol.
        QCOMPARE(ean13Modules(code).size(), valid ? 95 : 0);
    }

    void checkDigit()
    {
        // Weights 1 and 3 alternate from the left: 4+0+2+4+6+8 = 24 and 3 x (6+1+3+5+7+9) = 93
        // make 117, and 3 more reach 120.
        QCOMPARE(ean13CheckDigit(u"460123456789"), 3);
        QCOMPARE(ean13CheckDigit(u"4601234567890"), 3); // only the first 12 count
        QCOMPARE(ean13CheckDigit(u"400638133393"), 1);
        // A sum that is already a multiple of ten gives 0, not 10.
        QCOMPARE(ean13CheckDigit(u"000000000000"), 0);
        // Fewer than 12 digits, or a character that is no digit among them, gives no value, so 0
        // stays a real check digit.
        QCOMPARE(ean13CheckDigit(u"46012345678"), std::nullopt);
        QCOMPARE(ean13CheckDigit(u"46012345678x"), std::nullopt);
    }

    void weightLabel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("grams"); // 0: no label
        QTest::addColumn<QString>("plu");
        QTest::addColumn<QString>("prefix");
        // The code splits as 22 | 00015 | 00125 | 4: prefix, PLU, grams, check digit. The PLU
        // stays text, so its leading zeros survive.
        QTest::newRow("prefix 22, PLU 00015, 125 g") << "2200015001254" << 125 << "00015"
                                                     << "22";
        QTest::newRow("prefix 29") << "2912345999995" << 99999 << "12345"
                                   << "29";
        // The check digit is right in this row and in the two prefix rows below, so they are
        // refused for the weight or the prefix itself.
        QTest::newRow("weight 0") << "2200015000004" << 0 << ""
                                  << "";
        // 21 and 30 lie just outside the accepted prefixes, whose ends 22 and 29 are covered
        // above.
        QTest::newRow("prefix 21") << "2100015001257" << 0 << ""
                                   << "";
        QTest::newRow("prefix 30") << "3000015001259" << 0 << ""
                                   << "";
        QTest::newRow("wrong check digit") << "2200015001250" << 0 << ""
                                           << "";
    }
    void weightLabel()
    {
        QFETCH(QString, code);
        QFETCH(int, grams);
        QFETCH(QString, plu);
        QFETCH(QString, prefix);
        QVERIFY2(grams == 0 || isValidEan13(code), "the fixture's codes are valid");
        const auto label = parseWeightLabel(code);
        QCOMPARE(label.has_value(), grams > 0);
        if (label) {
            QCOMPARE(label->grams, grams);
            QCOMPARE(label->plu, plu);
            QCOMPARE(label->prefix, prefix);
        }
    }

    void weightFromGrams_data()
    {
        QTest::addColumn<int>("grams");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("qty");
        // Kilograms and litres divide the grams by 1000, whatever the case of the letters or the
        // blanks around; other units, an empty one included, take the number unchanged.
        QTest::newRow("КГ with blanks around") << 1250 << "  КГ " << 1.25;
        QTest::newRow("kg") << 1250 << "kg" << 1.25;
        QTest::newRow("KG") << 500 << "KG" << 0.5;
        QTest::newRow("л") << 330 << "л" << 0.33;
        QTest::newRow("L") << 1000 << "L" << 1.0;
        QTest::newRow("г") << 1250 << "г" << 1250.0;
        QTest::newRow("ml") << 330 << "ml" << 330.0;
        QTest::newRow("empty") << 7 << "" << 7.0;
        QTest::newRow("pieces") << 7 << "шт" << 7.0;
    }
    void weightFromGrams()
    {
        QFETCH(int, grams);
        QFETCH(QString, unit);
        QFETCH(double, qty);
        // The slot has the same name and hides the function, hence the full qualification.
        QCOMPARE(::velk::core::weightFromGrams(grams, unit), qty);
    }

    void pluMatch_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<bool>("match");
        QTest::newRow("the PLU itself") << "00015" << true;
        QTest::newRow("prefix and PLU") << "2200015" << true;
        QTest::newRow("the same value, shorter") << "15" << true;
        QTest::newRow("the same value, blanks around") << " 015 " << true;
        // Seven digits must be the prefix followed by the PLU, 2200015; equal value is not enough
        // at this length, though it is for the shorter "15" and " 015 ".
        QTest::newRow("the same value, longer") << "0000015" << false;
        QTest::newRow("another value") << "16" << false;
        QTest::newRow("another prefix") << "2300015" << false;
        QTest::newRow("no barcode") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        // A plain conversion to a number would accept the sign and find 15, so the characters have
        // to be checked first.
        QTest::newRow("a sign is no number") << "+15" << false;
        QTest::newRow("full-width digits") << QStringLiteral("１５") << false;
    }
    void pluMatch()
    {
        QFETCH(QString, barcode);
        QFETCH(bool, match);
        QCOMPARE(barcodeMatchesPlu(barcode, QStringLiteral("00015"), QStringLiteral("22")), match);
    }

    // The symbol of a known code, module for module.
    void modules()
    {
        // The leading 4 is not among the bars. The right half holds 5 6 7 8 9 3, each the inverse
        // of its A pattern: 6 is 0101111 on the left and 1010000 on the right.
        const QList<bool> modules = ean13Modules(u"4601234567893");
        QString bars;
        for (bool bar : modules)
            bars += bar ? u'1' : u'0';
        // 4 -> parity A B A A B B over the digits 6 0 1 2 3 4.
        QCOMPARE(bars, QStringLiteral("101"
                                      "0101111"
                                      "0100111"
                                      "0011001"
                                      "0010011"
                                      "0100001"
                                      "0011101"
                                      "01010"
                                      "1001110"
                                      "1010000"
                                      "1000100"
                                      "1001000"
                                      "1110100"
                                      "1000010"
                                      "101"));
    }
};

VELK_TEST(Ean13Test)

#include "ean13_test.moc"
