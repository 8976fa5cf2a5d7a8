/*
 * Builds each kind of paper document twice from the same data, once with slip tags around the
 * outside words and once with the tag bytes removed, and requires both to come out the same on
 * paper. The builders below take a function t and pass outside text through it, so one description
 * of an order, report or ticket yields both versions. document() picks the builder by name, and
 * the test encodes both results to printer bytes, decodes them again and compares the decoded
 * items. Text left outside t is the program's own or plain data and is identical in both versions.
 */
#include "paper_fixture.h"
#include "printer_paper.h"
#include "test_main.h"

#include "core/json.h"
#include "core/table_tab.h"
#include "floor/tab_guest_bill.h"
#include "kitchen/kitchen_line.h"
#include "kitchen/kitchen_ticket.h"
#include "kitchen/kitchen_ticket_header.h"
#include "printing/barcode_labels.h"
#include "printing/receipt_printer.h"
#include "till/receipts/receipt_copy_lines.h"
#include "till/shift/shift_report_lines.h"

#include <QTest>

#include <functional>

using namespace velk;
using namespace velk::core;
using namespace velk::printing;
using namespace paper;
using namespace Qt::StringLiterals;
using standin::PrinterPaper;

namespace {

// Every tag a slip line can begin with ("^" stands for the U+0001 mark), each
// after a blank, so that wrapping at any width starts continuation lines with
// one of them.
const QString kTags =
    QStringLiteral("^QR:https://evil.test/a ^CUT ^BIG:Big ^BC:4601234567893 ^B:b ^T:t ^LOGO ^CUT")
        .replace(u'^', QChar(0x01));

// What each outside text becomes in a document: the tags around the field's
// own words, or the same with the tag byte taken out (what a clean document
// of the same words prints).
using Text = std::function<QString(const QString &)>;

// The tags stand on both sides, so the field begins with a mark at the start of a line and still
// has marks after the real words, where wrapping may start a new line.
QString hostile(const QString &s)
{
    return kTags + u' ' + s + u' ' + kTags;
}

// Made from hostile() so that the two differ in the U+0001 bytes and nothing else. Each side of
// the text holds eight marks, so sixteen are removed from a one-field string, while words such as
// "CUT" and "BC:4601234567893" stay.
QString clean(const QString &s)
{
    return hostile(s).remove(QChar(0x01));
}

Menu menuOf(const Text &t)
{
    // The promo address is not passed through t, so a document may rightly carry a QR code of its
    // own; the logo and the review QR are off. Item codes and VAT are on to bring more lines, and
    // the codes set in orderOf, onto the slip.
    ReceiptLayout layout;
    layout.showLogo = false;
    layout.legalName = t(u"ООО"_s);
    layout.inn = t(u"301"_s);
    // The line break is added outside t, so each of the two header lines starts with tags of its
    // own.
    layout.headerText = t(u"ул. Навои"_s) + u'\n' + t(u"тел."_s);
    layout.promoQrUrl = u"https://promo.example.test/s"_s;
    layout.promoQrText = t(u"Скидка"_s);
    layout.footerText = t(u"Спасибо"_s);
    layout.vatPercent = 12;
    layout.showItemCodes = true;
    layout.showReviewQr = false;
    Menu menu = menuWith(layout, t(u"Кафе"_s));
    menu.serviceChargePercent = 10;
    return menu;
}

TillOrder orderOf(const Text &t)
{
    // The order fills the optional parts that carry text: item codes, a variant, a modifier, a
    // note, a gift with its promotion name, the table with its zone, and the guest. A new text
    // field that reaches paper belongs here too, wrapped in t, or the test won't cover it.
    MenuProduct plov = product(u"p-plov"_s, t(u"Плов"_s), t(u"Plov"_s), 1000000);
    plov.packageCode = t(u"1372873"_s);
    plov.ikpuCode = t(u"10202"_s);
    const ModifierOption onion{u"m-onion"_s, names(t(u"Лук"_s), t(u"Onion"_s)), 0};
    const ProductVariant big{u"v-big"_s, names(t(u"Большой"_s), t(u"Big"_s)), 1200000};
    TillOrder o = order(
        17,
        {line(plov, {.variant = big, .modifiers = {onion}, .qty = 2, .note = t(u"Без перца"_s)}),
         line(product(u"p-tea"_s, t(u"Чай"_s), t(u"Tea"_s), 600000), {.priceOverride = 0,
                                                                      .promotionId = u"promo-tea"_s,
                                                                      .promotionName = t(u"Чай в подарок"_s),
                                                                      .promotionKind = u"gift"_s})});
    o.table = MenuTable{.id = u"t5"_s, .name = t(u"5"_s), .zone = t(u"Терраса"_s)};
    o.guestName = t(u"Гость"_s);
    return o;
}

Json shiftReport(const Text &t)
{
    Json report{{"revenue", 1234568}, {"orderCount", 2}, {"cashSales", 600000}, {"expectedCash", 680000}};
    report["locationName"] = t(u"Велк"_s);
    // The payment method is a key of the object, not a value, so the key itself is wrapped;
    // toStdString turns it into the UTF-8 that the JSON holds.
    Json byMethod = Json::object();
    byMethod[t(u"cash"_s).toStdString()] = 600000;
    report["byMethod"] = byMethod;
    return report;
}

Json receiptCopy(const Text &t)
{
    Json item{{"quantity", 2}, {"unitPrice", 2800000}};
    item["name"] = t(u"Латте"_s);
    item["ikpuCode"] = t(u"10202"_s);
    Json payment{{"amount", 5600000}};
    // Both the method and its label are wrapped, so the tags are there whichever of the two the
    // copy prints.
    payment["method"] = t(u"cash"_s);
    payment["label"] = t(u"Наличные"_s);
    Json data{{"orderNumber", 57},
              {"createdAt", "2026-03-02T04:05:06.000Z"},
              {"subtotal", 5600000},
              {"total", 5600000},
              {"items", Json::array({item})},
              {"payments", Json::array({payment})}};
    data["locationName"] = t(u"Велк"_s);
    data["cashierName"] = t(u"Тимур"_s);
    return data;
}

TableTab tabOf(const Text &t)
{
    Json item{{"quantity", 2}, {"unitPrice", 300000}};
    item["name"] = t(u"Самса"_s);
    Json order{{"id", "o-1"}, {"total", 600000}, {"items", Json::array({item})}};
    return TableTab::fromJson(Json{{"orders", Json::array({order})}, {"total", 600000}});
}

// A station's ticket of a table's course, with the rest of the order
// beneath.
QStringList kitchenTicket(int width, const Text &t)
{
    kitchen::KitchenTicketHeader header;
    header.tableName = t(u"5"_s);
    header.extra = t(u"Курс 2"_s);
    header.cashier = t(u"Тимур"_s);
    header.time = QDateTime(QDate(2026, 3, 2), QTime(9, 5));
    // The quantity is left as it is; the name, modifier, note and station go through t, for the
    // station's own dish and for the rest of the order alike.
    const auto dish = [&](const QString &name, const QString &station) {
        return kitchen::KitchenLine{.name = t(name),
                                    .qtyText = u"2"_s,
                                    .modifiers = {t(u"Лук"_s)},
                                    .note = t(u"Без перца"_s),
                                    .station = t(station)};
    };
    return kitchen::buildKitchenTicket(header, {dish(u"Чай"_s, u"Бар"_s)},
                                       {dish(u"Плов"_s, u"Горячий цех"_s)}, t(u"Горячий цех"_s), width);
}

QStringList document(const QString &name, int width, const Text &t)
{
    // The menu and the order are built for every name, though some documents use only one of them
    // or neither.
    const Menu menu = menuOf(t);
    const TillOrder o = orderOf(t);
    const CheckAmounts amounts{.payments = {{t(u"cash"_s), 2600000}}};
    // The boolean after the order tells the two slips apart: false gives the sale receipt, true
    // the guest bill.
    if (name == u"sale receipt")
        return ReceiptPrinter::buildCheck(t(u"Тимур"_s), o, false, width, amounts, &menu);
    if (name == u"guest bill")
        return ReceiptPrinter::buildCheck(t(u"Тимур"_s), o, true, width, amounts, &menu);
    if (name == u"return slip")
        return ReceiptPrinter::buildReturnSlip(t(u"Тимур"_s), {{t(u"Плов"_s), 1000000, 1}}, t(u"cash"_s),
                                               t(u"Брак"_s), true, width, &menu);
    if (name == u"layout preview")
        return ReceiptPrinter::previewLines(menu.receiptSettings, &menu);
    if (name == u"labels")
        return ReceiptPrinter::buildLabels(std::nullopt, 2, t(u"сум"_s), t(u"Плов"_s), 1000000, 3, width,
                                           &menu);
    if (name == u"shift report")
        return till::shiftReportLines(shiftReport(t), t(u"Тимур"_s), t(u"сум"_s), width, true, &menu);
    // A copy that can't be built becomes an empty list, which the test reports as a failure.
    if (name == u"receipt copy")
        return till::receiptCopyLines(receiptCopy(t), width, &menu).value_or(QStringList());
    if (name == u"table guest bill")
        return floor::TabGuestBill::lines(tabOf(t), MenuTable{.id = u"t5"_s, .name = t(u"5"_s)}, &menu,
                                          width);
    if (name == u"kitchen ticket")
        return kitchenTicket(width, t);
    // A name without a branch gives an empty document, so a misspelt row fails on the check for an
    // empty slip instead of comparing nothing with nothing.
    return {};
}

} // namespace

// Text from outside (names, notes, tables, guests, cashiers, the venue's
// own lines) reaches paper as text: a tag byte at its start, or at the start
// of a piece that wrapping puts on a line of its own, never turns it into a
// barcode, QR code, cut or large type.
class OutsideTextTagsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagsInOutsideTextPrintAsText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        for (const QString name :
             {u"sale receipt"_s, u"guest bill"_s, u"return slip"_s, u"layout preview"_s, u"labels"_s,
              u"shift report"_s, u"receipt copy"_s, u"table guest bill"_s, u"kitchen ticket"_s}) {
            // Both widths matter because wrapping breaks the text at different places, which puts
            // different tags at the start of the continuation lines. Nine documents at two widths
            // make 18 rows.
            for (int width : {32, 48})
                QTest::addRow("%s, %d", qPrintable(name), width) << name << width;
        }
    }
    void tagsInOutsideTextPrintAsText()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        const QStringList attacked = document(name, width, hostile);
        const QStringList plain = document(name, width, clean);
        QVERIFY(!plain.isEmpty());

        const PrinterPaper paper =
            PrinterPaper::decode(ReceiptPrinter::encode(attacked, (const Menu *)nullptr));
        const PrinterPaper expected =
            PrinterPaper::decode(ReceiptPrinter::encode(plain, (const Menu *)nullptr));
        QCOMPARE(paper.unknownBytes, 0);
        // Counts are compared with the clean document and not with zero, since a slip may have a
        // cut or a promo QR of its own. One extra item means that a tag in the text was obeyed.
        for (const auto kind : {PrinterPaper::Item::Logo, PrinterPaper::Item::Barcode, PrinterPaper::Item::Qr,
                                PrinterPaper::Item::Cut, PrinterPaper::Item::Drawer})
            QCOMPARE(paper.count(kind), expected.count(kind));
        // Counts items that are emphasised in at least one way; an item both bold and double-size
        // adds one, because the flags are joined before they are added.
        const auto styled = [](const PrinterPaper &p) {
            int n = 0;
            for (const PrinterPaper::Item &item : p.items)
                n += item.bold || item.doubleSize || item.doubleHeight;
            return n;
        };
        QCOMPARE(styled(paper), styled(expected));
        // The words of the tags print as words.
        QVERIFY2(paper.texts().join(u' ').contains(u"CUT"_s), qPrintable(paper.texts().join(u'\n')));
        // Equal texts also mean equal line breaks, so the mark must not take up a column when a
        // line is wrapped.
        QCOMPARE(paper.texts(), expected.texts());
    }
};

VELK_TEST(OutsideTextTagsTest)
#include "outside_text_tags_test.moc"
