/*
 * Runs receiptCopyLines on JSON receipts and checks the lines it returns for a paper width, or the
 * empty optional it returns for data it cannot read. Apart from the sparse receipt and the bare
 * array, the cases start from one full sample and state just what differs. A returned line is
 * either plain text or a styled line that starts with character 1 and a tag ending in a colon.
 * Amounts in the data are in hundredths of the printed ones: 6020000 prints as 60 200.
 */
#include "slip_fixture.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "till/receipts/receipt_copy_lines.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;
using namespace Qt::StringLiterals;

namespace {

// A fiscal receipt with every block: the legal name and tax id, a variant,
// modifiers, a weighed line, codes, VAT of 12 %, a discount of 5,00 of which
// 2,00 is rounding, a service charge, one payment by its method and one with
// a label of its own, the fiscal block and a two-line footer.
const char *const kReceipt = R"({
    "locationName": "Велк Центр",
    "orderNumber": 57,
    "createdAt": "2026-03-02T04:05:06.000Z",
    "cashierName": "Тимур",
    "items": [
        {"name": "Латте", "variantName": "большой", "quantity": 2, "unitPrice": 2800000,
         "modifiers": [{"name": "Овсяное молоко"}], "packageCode": "1372873", "ikpuCode": 10202001002000000},
        {"name": "Сыр", "quantity": 0.35, "unitPrice": 1200000, "weightUnit": "kg"}
    ],
    "payments": [
        {"method": "cash", "amount": 5000000},
        {"label": "Бонусы", "method": "bonus", "amount": 1019500}
    ],
    "subtotal": 6020000,
    "discount": 50000,
    "rounding": 20000,
    "serviceCharge": 49500,
    "total": 5970000,
    "fiscalSign": "123456789012",
    "fiscalTerminal": "UZ170703100400",
    "fiscalReceiptNo": 4412,
    "settings": {"legalName": "ООО Велк", "inn": "301234567", "vatPercent": 12,
                 "footerText": "Спасибо!\n  Ждём вас снова  "}
})";

// Every call parses the text again, so a test may alter its receipt without touching another's.
// The value slipfixture::dropped() makes a key absent.
Json receipt(std::initializer_list<std::pair<const char *, Json>> changes = {})
{
    Json data = json::parse(QByteArray(kReceipt));
    // Out of the raw string: the meta-object compiler reads a "//" in one as
    // a comment and loses the test class after it.
    data["fiscalQrUrl"] = "https://ofd.example/check?s=123456789012";
    return slipfixture::changed(std::move(data), changes);
}

QStringList golden(const QString &name)
{
    return slipfixture::golden(u"receipt_copy"_s, name);
}

// The lines from the first one starting with `from` up to the one starting
// with `to`, both included.
QStringList block(const QStringList &lines, const QString &from, const QString &to)
{
    // A missing `from` gives an empty list, which the fiscal block's test relies on; a missing
    // `to` runs the block to the last line.
    QStringList out;
    bool in = false;
    for (const QString &line : lines) {
        // Drops the prefix of a styled line up to the first colon, which is the tag's: character 1
        // and "B:ИТОГО К ОПЛАТЕ:" become "ИТОГО К ОПЛАТЕ:". Later colons belong to the text and
        // stay.
        const QString shown = line.startsWith(QChar(1)) ? line.mid(line.indexOf(u':') + 1) : line;
        in = in || shown.startsWith(from);
        if (in)
            out.append(shown);
        if (in && shown.startsWith(to))
            break;
    }
    return out;
}

// A label and a value flush right on a line `width` wide.
QString row(const QString &left, const QString &right, int width = 40)
{
    // The gap is what the two texts leave: "Сумма:" and "60 200" have 6 characters each, so 36
    // spaces at width 48 and 20 at 32. Texts that fill the width get no gap, as QString takes a
    // count of zero or less as empty.
    return left + QString(width - left.size() - right.size(), u' ') + right;
}

// The fiscal block's title centred on a line 40 wide.
QString fiscalTitle()
{
    // The title has 17 characters; half of the 23 left, rounded down, puts 11 spaces in front, and
    // nothing is added behind.
    return QString((40 - 17) / 2, u' ') + u"ФИСКАЛЬНЫЕ ДАННЫЕ"_s;
}

} // namespace

// The copy of a receipt from the service's data: golden copies at both
// widths, the totals block by discount and rounding, the fiscal block only
// with both its sign and QR, payment names, the layout's source, and data
// that makes no copy.
class ReceiptCopyLinesTest : public QObject
{
    Q_OBJECT
private slots:
    void goldenCopy_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::newRow("fiscal 48") << receipt() << 48 << u"fiscal_48"_s;
        QTest::newRow("fiscal 32") << receipt() << 32 << u"fiscal_32"_s;
        // Assigning settings replaces the whole object, so the sample's legal name and tax id are
        // gone as well.
        Json english = receipt();
        english["settings"] = Json{{"language", "en"},
                                   {"vatPercent", 0},
                                   {"showOrderNumber", false},
                                   {"showItemCodes", false},
                                   {"footerText", ""}};
        QTest::newRow("english 48") << english << 48 << u"english_48"_s;
        QTest::newRow("english 32") << english << 32 << u"english_32"_s;
    }
    void goldenCopy()
    {
        QFETCH(Json, data);
        QFETCH(int, width);
        QFETCH(QString, name);
        const std::optional<QStringList> lines = receiptCopyLines(data, width);
        QVERIFY(lines);
        QCOMPARE(*lines, golden(name));
        for (const QString &line : *lines) {
            // Styled lines are left out, because size() would count their prefix along with the
            // text.
            if (!line.startsWith(QChar(1)))
                QVERIFY2(line.size() <= width, qPrintable(line));
        }
    }

    // At both paper widths.
    void totals_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("rounding");
        QTest::addColumn<int>("serviceCharge");
        QTest::addColumn<QStringList>("shown");
        for (const int width : {48, 32}) {
            const auto line = [width](const QString &left, const QString &right) {
                return row(left, right, width);
            };
            // Both amounts are the sample's subtotal and total, which the rows leave alone. The
            // amount due therefore stays 59 700 whatever the discount, and the printed figures
            // need not add up.
            const QString sum = line(u"Сумма:"_s, u"60 200"_s);
            const QString toPay = line(u"ИТОГО К ОПЛАТЕ:"_s, u"59 700"_s);
            // The discount includes the rounding: 50000 - 20000 = 30000 prints as -300, and the
            // 20000 gets a line of its own, -200.
            QTest::addRow("discount 500, rounding 200 at %d", width)
                << width << 50000 << 20000 << 0
                << QStringList{sum, line(u"Скидка:"_s, u"-300"_s), line(u"Округление:"_s, u"-200"_s), toPay};
            // 20000 - 20000 leaves no discount, so its line is dropped instead of showing a zero.
            QTest::addRow("all of it rounding at %d", width)
                << width << 20000 << 20000 << 0 << QStringList{sum, line(u"Округление:"_s, u"-200"_s), toPay};
            QTest::addRow("none: no sum line at %d", width) << width << 0 << 0 << 0 << QStringList{toPay};
            // The service charge comes on top of total: 5970000 + 49500 = 6019500, printed as 60
            // 195.
            QTest::addRow("a service charge alone at %d", width)
                << width << 0 << 0 << 49500
                << QStringList{sum, line(u"Обслуживание:"_s, u"+495"_s),
                               line(u"ИТОГО К ОПЛАТЕ:"_s, u"60 195"_s)};
        }
    }
    void totals()
    {
        QFETCH(int, width);
        QFETCH(int, discount);
        QFETCH(int, rounding);
        QFETCH(int, serviceCharge);
        QFETCH(QStringList, shown);
        const Json data = receipt({{"discount", discount},
                                   {"rounding", rounding},
                                   {"serviceCharge", serviceCharge},
                                   {"settings", Json::object()}});
        const QStringList lines = *receiptCopyLines(data, width);
        // From the rule under the items to the amount due.
        const QString rule(width, u'-');
        QStringList totals = block(lines, rule, u"ИТОГО К ОПЛАТЕ"_s);
        // The block begins at the first rule on the receipt, which may lie above the items.
        // Cutting after the last rule in it leaves just the totals.
        totals = totals.mid(totals.lastIndexOf(rule) + 1);
        QCOMPARE(totals, shown);
    }

    // One item's lines, up to the rule under the items: its quantity and
    // amount, and a weighed line's detail in the receipt's language.
    void item_data()
    {
        QTest::addColumn<Json>("item");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("shown");
        const QString rule(48, u'-');
        QTest::newRow("no quantity counts as one")
            << Json{{"name", "Чай"}, {"unitPrice", 1200}} << u"ru"_s
            << QStringList{u"Чай                                 1         12"_s, rule};
        QTest::newRow("2.0 is 2") << Json{{"name", "Чай"}, {"quantity", 2.0}, {"unitPrice", 1200}} << u"ru"_s
                                  << QStringList{u"Чай                                 2         24"_s, rule};
        // 0.5 x 1200 = 600, printed as 6. Without a weightUnit the quantity shows just the
        // decimals it needs, and no detail line follows.
        QTest::newRow("a part of a piece")
            << Json{{"name", "Пирог"}, {"quantity", 0.5}, {"unitPrice", 1200}} << u"ru"_s
            << QStringList{u"Пирог                             0,5          6"_s, rule};
        // A weightUnit brings three decimals and a second line with the price per unit: 0.35 x
        // 12000 = 4200 prints as 42, and 12000 as 120.
        const Json cheese{{"name", "Сыр"}, {"quantity", 0.35}, {"unitPrice", 12000}, {"weightUnit", "kg"}};
        QTest::newRow("0.35 kg at 12 000")
            << cheese << u"ru"_s
            << QStringList{u"Сыр                             0,350         42"_s, u"  0,350 кг x 120"_s,
                           rule};
        QTest::newRow("weighed, English receipt: the unit key")
            << cheese << u"en"_s
            << QStringList{u"Сыр                             0,350         42"_s, u"  0,350 kg x 120"_s,
                           rule};
    }
    void item()
    {
        QFETCH(Json, item);
        QFETCH(QString, language);
        QFETCH(QStringList, shown);
        const Json data =
            receipt({{"items", Json::array({item})},
                     {"settings", Json{{"language", language.toStdString()}, {"vatPercent", 0}}}});
        const QStringList lines = *receiptCopyLines(data, 48);
        // The item is found by its full first line, padding included. The expected list ends with
        // the rule, so an extra line under the item fails the comparison.
        const qsizetype at = lines.indexOf(shown.first());
        QVERIFY2(at >= 0, qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.mid(at, shown.size()), shown);
    }

    void fiscalBlock_data()
    {
        QTest::addColumn<Json>("data");
        QTest::addColumn<QStringList>("shown");
        const QString title = fiscalTitle();
        QTest::newRow("sign without QR")
            << receipt({{"fiscalQrUrl", slipfixture::dropped()}}) << QStringList();
        QTest::newRow("QR without sign")
            << receipt({{"fiscalSign", slipfixture::dropped()}}) << QStringList();
        // The key is there but holds null, which must count as absent.
        QTest::newRow("a null sign") << receipt({{"fiscalSign", nullptr}}) << QStringList();
        // createdAt is no date here. The copy is still made, and with the other two keys gone the
        // sign follows the title directly.
        QTest::newRow("only sign and QR")
            << receipt({{"fiscalTerminal", slipfixture::dropped()},
                        {"fiscalReceiptNo", slipfixture::dropped()},
                        {"createdAt", "вчера"}})
            << QStringList{title, row(u"Фискальный признак"_s, u"123456789012"_s)};
        QTest::newRow("a number as the sign") << receipt({{"fiscalSign", 98765},
                                                          {"fiscalTerminal", slipfixture::dropped()},
                                                          {"fiscalReceiptNo", slipfixture::dropped()},
                                                          {"createdAt", slipfixture::dropped()}})
                                              << QStringList{title, row(u"Фискальный признак"_s, u"98765"_s)};
    }
    void fiscalBlock()
    {
        QFETCH(Json, data);
        QFETCH(QStringList, shown);
        // The width has to be 40, because fiscalTitle() and row() build the expected lines for it.
        const QStringList lines = *receiptCopyLines(data, 40);
        QCOMPARE(block(lines, fiscalTitle(), u"Фискальный признак"_s), shown);
        // The QR is a styled line outside the block compared above, so it is checked separately:
        // it must be there exactly when the block is.
        const bool qr = std::any_of(lines.cbegin(), lines.cend(),
                                    [](const QString &line) { return line.startsWith(QChar(1) + u"QR:"_s); });
        QCOMPARE(qr, !shown.isEmpty());
    }

    // The layout comes from the data, else the menu, else the default.
    void layoutSource_data()
    {
        QTest::addColumn<bool>("ownSettings");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<QString>("footer");
        // The test reads the last line of the footer. The default text equals the first line of
        // the sample's footer, not its last, so the three sources stay distinguishable.
        QTest::newRow("the data's own") << true << true << u"Ждём вас снова"_s;
        QTest::newRow("the menu's") << false << true << u"Из меню"_s;
        QTest::newRow("the default") << false << false << u"Спасибо!"_s;
    }
    void layoutSource()
    {
        QFETCH(bool, ownSettings);
        QFETCH(bool, withMenu);
        QFETCH(QString, footer);
        Menu menu;
        menu.receiptSettings.footerText = u"Из меню"_s;
        const Json data = ownSettings ? receipt() : receipt({{"settings", slipfixture::dropped()}});
        const QStringList lines = *receiptCopyLines(data, 48, withMenu ? &menu : nullptr);
        QCOMPARE(lines.last().trimmed(), footer);
    }

    // Nothing a copy could be made of: the data is refused whole.
    void unreadable_data()
    {
        QTest::addColumn<Json>("data");
        // The bad item joins two good ones, so these rows show that one unreadable entry refuses
        // the receipt and is not skipped.
        const auto withItem = [](Json item) {
            Json data = receipt();
            data["items"].push_back(std::move(item));
            return data;
        };
        const auto withPayment = [](Json payment) {
            Json data = receipt();
            data["payments"].push_back(std::move(payment));
            return data;
        };
        QTest::newRow("no unitPrice") << withItem(Json{{"name", "Чай"}});
        QTest::newRow("unitPrice as text") << withItem(Json{{"name", "Чай"}, {"unitPrice", "1000"}});
        QTest::newRow("an item that is no object") << withItem(Json("Чай"));
        QTest::newRow("no payment amount") << withPayment(Json{{"method", "cash"}});
        // Null counts as missing here too, but an amount is required, so the receipt is refused.
        QTest::newRow("a null payment amount") << withPayment(Json{{"method", "cash"}, {"amount", nullptr}});
        QTest::newRow("settings of the wrong shape") << receipt({{"settings", Json{{"vatPercent", "12"}}}});
        QTest::newRow("no object") << Json::array();
    }
    void unreadable()
    {
        QFETCH(Json, data);
        QCOMPARE(receiptCopyLines(data, 48), std::nullopt);
    }

    // Codes and numbers sent as JSON numbers print every digit.
    void numericCodes()
    {
        Json data = receipt({{"settings", Json::object()}, {"orderNumber", 1234567}});
        // Above 2^53 a double no longer holds every integer, so a detour through one would change
        // the last digits.
        data["items"][0]["ikpuCode"] = 102020010020000001ULL;
        // This is 2^53 + 1, the first whole number a double cannot hold; it would come back as
        // 9007199254740992.
        data["items"][0]["packageCode"] = 9007199254740993LL;
        const QStringList lines = *receiptCopyLines(data, 48);
        QVERIFY(lines.contains(u"  ИКПУ                        102020010020000001"_s));
        QVERIFY(lines.contains(u"  Код упаковки                  9007199254740993"_s));
        QVERIFY(lines.contains(QChar(1) + u"BIG:№ 1234567"_s));
    }

    // Absent keys read as nothing to print, not as a failure.
    void sparse()
    {
        // With no quantity, 1 x 1000.5 is rounded up to 1001 and prints as 10,01. The missing
        // total prints as 0, while the missing cashier leaves no line.
        const Json data = Json{{"items", Json::array({Json{{"name", "Чай"}, {"unitPrice", 1000.5}}})}};
        const QStringList lines = *receiptCopyLines(data, 32);
        QVERIFY(lines.contains(u"Чай                 1      10,01"_s));
        QVERIFY(lines.contains(QChar(1) + u"B:ИТОГО К ОПЛАТЕ:                0"_s));
        QVERIFY(!lines.join(u'\n').contains(u"Кассир"_s));
    }
};

VELK_TEST(ReceiptCopyLinesTest)
#include "receipt_copy_lines_test.moc"
