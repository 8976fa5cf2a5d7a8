/*
 * Checks the texts that the purchase order and stock screens show: order captions, search, status
 * labels, days, grouped and rounded numbers, and the editing of a number field. Most tests are
 * table driven: Qt Test runs the slot ending in _data first, then calls the slot of the same name
 * once per row, where QFETCH picks up the columns by name. JSON inputs travel as bytes and are
 * parsed in the test body. The expected texts are Russian, so the language is set before the first
 * test, and expected times follow the TZ variable of the process.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "i18n/purchase_orders_l.h"
#include "office/grouped_number_formatter.h"
#include "office/purchase_order_status.h"
#include "office/stock_captions.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// The creation time 2026-03-05T09:07:00Z in the zones the test runs under.
QString createdShown()
{
    const QByteArray zone = qgetenv("TZ");
    // New York is still on winter time on 5 March 2026, five hours behind UTC, so 09:07 becomes
    // 04:07.
    if (zone == "America/New_York")
        return u"05.03.2026 04:07"_s;
    if (zone == "UTC")
        return u"05.03.2026 09:07"_s;
    // Any other TZ value, or none at all, ends up here, so such a run has to be at UTC+5 for the
    // expected times to hold.
    return u"05.03.2026 14:07"_s; // a device at UTC+5
}

} // namespace

// The captions of the purchase orders and stock screens, in Russian.
class StockCaptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void caption_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("caption");
        const QString at = createdShown();
        // The blanks around A-12 are trimmed. The invoice day has no time of its own and stays
        // 04.03.2026 in whichever zone the test runs.
        QTest::newRow("every part")
            << R"({"number":17,"createdAt":"2026-03-05T09:07:00Z","lineCount":5,"invoiceNumber":" A-12 ","invoiceDate":"2026-03-04"})"_ba
            << u"Заказ №17 · "_s + at + u" · 5 позиций · Накладная №A-12 от 04.03.2026"_s;
        QTest::newRow("neither number nor invoice")
            << R"({"createdAt":"2026-03-05T09:07:00Z","lineCount":3})"_ba << at + u" · 3 позиций"_s;
        // A number sent as JSON text is shown as it stands. The word after the line count is not
        // inflected, so one line still gives "1 позиций".
        QTest::newRow("number as text, invoice number only")
            << R"({"number":"A7","createdAt":"2026-03-05T09:07:00Z","lineCount":1,"invoiceNumber":"77"})"_ba
            << u"Заказ №A7 · "_s + at + u" · 1 позиций · Накладная №77"_s;
        // Three blanks count as no invoice number, yet the date alone keeps the invoice part,
        // without the № sign.
        QTest::newRow("blank invoice number with a date")
            << R"({"createdAt":"2026-03-05T09:07:00Z","lineCount":2,"invoiceNumber":"   ","invoiceDate":"2026-03-04"})"_ba
            << at + u" · 2 позиций · Накладная от 04.03.2026"_s;
        QTest::newRow("blank invoice number without a date")
            << R"({"createdAt":"2026-03-05T09:07:00Z","lineCount":2,"invoiceNumber":"  "})"_ba
            << at + u" · 2 позиций"_s;
        // The separator goes together with the unreadable time, so no doubled " · " is left
        // between number and line count.
        QTest::newRow("a time that does not read is left out")
            << R"({"number":3,"createdAt":"вчера","lineCount":4})"_ba << u"Заказ №3 · 4 позиций"_s;
    }
    void caption()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, caption);
        QCOMPARE(orderCaption(json::parse(order), purchaseOrdersL()), caption);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("match");
        QTest::newRow("invoice number, any case") << u"a-12"_s << true;
        QTest::newRow("number") << u"17"_s << true;
        // A piece of ФруктОпт is enough, and case is ignored for Cyrillic letters as well.
        QTest::newRow("supplier") << u"фрукт"_s << true;
        QTest::newRow("blank matches all") << u"   "_s << true;
        QTest::newRow("nothing") << u"молоко"_s << false;
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(bool, match);
        const Json order = json::parse(R"({"number":17,"supplierName":"ФруктОпт","invoiceNumber":" A-12 "})");
        QCOMPARE(orderMatches(order, query), match);
    }

    void status_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("label");
        QTest::addColumn<uint>("colour");
        // A status that is absent, unknown or not text falls back to draft, in label and colour
        // alike.
        QTest::newRow("absent") << R"({})"_ba << u"Черновик"_s << 0xFFFFD60Au;
        QTest::newRow("unknown") << R"({"status":"lost"})"_ba << u"Черновик"_s << 0xFFFFD60Au;
        QTest::newRow("not text") << R"({"status":3})"_ba << u"Черновик"_s << 0xFFFFD60Au;
        QTest::newRow("draft") << R"({"status":"draft"})"_ba << u"Черновик"_s << 0xFFFFD60Au;
        QTest::newRow("ordered") << R"({"status":"ordered"})"_ba << u"Заказан"_s << 0xFF0A84FFu;
        QTest::newRow("received") << R"({"status":"received"})"_ba << u"Получен"_s << 0xFF30D158u;
        QTest::newRow("cancelled") << R"({"status":"cancelled"})"_ba << u"Отменён"_s << 0xFFAEAEB2u;
    }
    void status()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, label);
        QFETCH(uint, colour);
        const PurchaseOrderStatus shown = PurchaseOrderStatus::of(json::parse(order), purchaseOrdersL());
        QCOMPARE(shown.label, label);
        QCOMPARE(uint(shown.colour), colour);
    }

    void days()
    {
        QCOMPARE(fmtDay(u"2026-03-05"_s), u"05.03.2026"_s);
        // Two parts do not make a day, so the text comes back unchanged.
        QCOMPARE(fmtDay(u"2026-3"_s), u"2026-3"_s);
        // The three parts swap places as text and are not padded: 3 and 5 stay single digits.
        QCOMPARE(fmtDay(u"2026-3-5"_s), u"5.3.2026"_s);
        QCOMPARE(dayKey(QDate(2026, 3, 5)), u"2026-03-05"_s);
        // The year is not padded to four digits, here or in expiryDayKey() below, while month and
        // day take two.
        QCOMPARE(dayKey(QDate(987, 11, 30)), u"987-11-30"_s);
        QCOMPARE(expiryDayKey(QDate(2026, 3, 5)), u"2026-03-05"_s);
        QCOMPARE(expiryDayKey(QDate(987, 1, 2)), u"987-01-02"_s);
        QCOMPARE(fmtDay(expiryDayKey(QDate(2026, 3, 5))), u"05.03.2026"_s);
        // A JSON number is no time and gives an empty text.
        QCOMPARE(fmtDate(json::parse("12")), QString());
        QCOMPARE(fmtDate(json::parse("\"2026-03-05T09:07:00.250Z\"")), createdShown());
    }

    void groupDigits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("grouped");
        QTest::newRow("three") << u"123"_s << u"123"_s;
        QTest::newRow("four") << u"1234"_s << u"1 234"_s;
        QTest::newRow("with fraction") << u"1234567.25"_s << u"1 234 567.25"_s;
        // The second point ends the number and the 7 after it goes too. GroupedNumberFormatter
        // differs: it drops just the extra point and keeps the digits behind it.
        QTest::newRow("second point dropped") << u"12.5.7"_s << u"12.5"_s;
        QTest::newRow("trailing point kept") << u"1234."_s << u"1 234."_s;
        QTest::newRow("lone point") << u"."_s << u"."_s;
        QTest::newRow("empty") << u""_s << u""_s;
        // The minus must not count as a place: with it, -123456 would have seven characters and
        // get a blank right after the sign.
        QTest::newRow("minus outside the groups") << u"-123456.5"_s << u"-123 456.5"_s;
    }
    void groupDigits()
    {
        QFETCH(QString, text);
        QFETCH(QString, grouped);
        QCOMPARE(office::groupDigits(text), grouped);
    }

    void parseNum_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("grouped with a comma") << u"1 234,5"_s << u"1234.5"_s;
        // The word none stands for an empty result, as the test body writes it when parseNum()
        // returns no value.
        QTest::newRow("empty") << u""_s << u"none"_s;
        QTest::newRow("lone comma") << u","_s << u"none"_s;
        QTest::newRow("lone point") << u"."_s << u"none"_s;
        QTest::newRow("trailing point") << u"12."_s << u"12"_s;
        // Trailing letters make the whole text unreadable; the leading 12 is not taken on its own.
        QTest::newRow("letters") << u"12кг"_s << u"none"_s;
    }
    void parseNum()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        const auto read = office::parseNum(text);
        QCOMPARE(read ? read->toString() : u"none"_s, value);
    }

    void decimalCaption_data()
    {
        QTest::addColumn<QByteArray>("received"); // a JSON number as the service wrote it
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("caption");
        QTest::newRow("half up") << "0.125"_ba << 2 << u"0.13"_s;
        // The binary double nearest to 2.675 lies slightly below it and would round to 2.67, so
        // the rounding has to work on the decimal digits.
        QTest::newRow("the service's 2.675") << "2.675"_ba << 2 << u"2.68"_s;
        QTest::newRow("four places") << "0.12345"_ba << 4 << u"0.1235"_s;
        QTest::newRow("grouped, short") << "1234.5"_ba << 3 << u"1 234.5"_s;
        // Rounded to three places this is 3.000, and trailing zeros are dropped together with the
        // point.
        QTest::newRow("whole without fraction") << "3.0004"_ba << 3 << u"3"_s;
        QTest::newRow("integer") << "1234567"_ba << 4 << u"1 234 567"_s;
        QTest::newRow("cost per unit") << "12345.67"_ba << 4 << u"12 345.67"_s;
    }
    void decimalCaption()
    {
        QFETCH(QByteArray, received);
        QFETCH(int, places);
        QFETCH(QString, caption);
        const auto value = Decimal::fromJson(json::parse(received));
        // Leaves the test when the number could not be read, before the value is dereferenced
        // below.
        QVERIFY(value);
        QCOMPARE(office::decimalCaption(*value, places), caption);
    }

    // One edit at a time: the field's new text and caret in, what it shows out.
    void formatter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownCaret");
        // One blank is added left of the caret, which moves it from 6 to 7 so that it stays behind
        // the 5.
        QTest::newRow("comma for the point, grouped") << u"1234,5"_s << 6 << u"1 234.5"_s << 7;
        QTest::newRow("second point ignored") << u"1 234.5."_s << 8 << u"1 234.5"_s << 7;
        QTest::newRow("second point typed inside") << u"1.23.4"_s << 4 << u"1.234"_s << 4;
        QTest::newRow("letters dropped") << u"12абв3"_s << 6 << u"123"_s << 3;
        // The first comma or point becomes the decimal point, so a pasted thousands comma is not
        // recognised and the later point is dropped.
        QTest::newRow("paste with a comma first") << u"1,234.56"_s << 8 << u"1.23456"_s << 7;
        // The caret follows the characters kept before it, not its old index: 1, 2 and 5 stand
        // before it, and in "12 534" the 5 ends at index 4.
        QTest::newRow("digit inside a group") << u"1 2534"_s << 4 << u"12 534"_s << 4;
        QTest::newRow("digit before the groups") << u"91 234"_s << 1 << u"91 234"_s << 1;
        QTest::newRow("digit making a new group") << u"123 4564"_s << 8 << u"1 234 564"_s << 9;
        QTest::newRow("deleting a blank's neighbour") << u"1 34"_s << 2 << u"134"_s << 1;
        QTest::newRow("empty") << u""_s << 0 << u""_s << 0;
        // Fifteen significant digits are the limit; with four blanks they fill 19 characters.
        QTest::newRow("sixteenth digit at the end not taken")
            << u"1234567890123456"_s << 16 << u"123 456 789 012 345"_s << 19;
        // The digit refused is the 9 just before the caret, not the last one. Fourteen digits and
        // four blanks then stand before the caret, hence 18.
        QTest::newRow("sixteenth digit inside not taken")
            << u"1234567890123495"_s << 15 << u"123 456 789 012 345"_s << 18;
        // Twenty digits are typed, but the six zeros in front do not count, which leaves fourteen
        // against the limit.
        QTest::newRow("leading zeros are not significant")
            << u"0.0000012345678901234"_s << 21 << u"0.0000012345678901234"_s << 21;
        QTest::newRow("caret before the start") << u"12"_s << -2 << u"12"_s << 0;
    }
    void formatter()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, shown);
        QFETCH(int, shownCaret);
        const EditResult result = GroupedNumberFormatter().edit(text, caret);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.caret, std::optional<int>(shownCaret));
    }
};

VELK_TEST(StockCaptionsTest)

#include "stock_captions_test.moc"
