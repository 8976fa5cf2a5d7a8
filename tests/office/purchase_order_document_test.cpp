/*
 * Checks two conversions of a purchase order's JSON: into display texts with a total, and into an
 * editable receipt that is turned back into JSON. It also checks which actions an order's status
 * allows. Display rows are flattened to strings so that a whole table can be compared at once. The
 * receipt tests go from texts through isValid() to linesJson(), whose output is checked only for
 * receipts that are accepted. The language is set once, before the other slots run.
 */
#include "test_main.h"

#include "core/json.h"
#include "i18n/current_language.h"
#include "office/purchase_order_document.h"
#include "office/purchase_receipt.h"

#include <QTest>

using namespace Qt::StringLiterals;

using namespace velk;
using namespace velk::core;
using namespace velk::office;

namespace {

// Joins the cells as name|best before|quantity|received|price|amount. An empty cell leaves two
// bars side by side, so "Мука||3 кг||1 000|3 000" has neither a best-before day nor a received
// quantity.
QStringList shown(const PurchaseOrderDocument &document)
{
    QStringList rows;
    for (const PurchaseOrderDocument::Line &line : document.lines) {
        rows.append(
            QStringList{line.name, line.bestBefore, line.quantity, line.received, line.price, line.amount}
                .join(u'|'));
    }
    return rows;
}

} // namespace

// A purchase order's lines as its detail page shows them, and the receipt its
// receive dialog makes of them and sends.
class PurchaseOrderDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once before the other slots, so the expected texts do not depend
    // on the language set earlier.
    void initTestCase() { i18n::CurrentLanguage::instance().setCode(u"ru"_s); }

    void document_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("cost");
        QTest::addColumn<QString>("total");
        // Without any cost the total is an empty text, not "0".
        QTest::newRow("no unit cost anywhere: no prices, no total")
            << R"({"lines":[{"name":"Мука","quantity":1234,"unit":"кг"},{"name":"Соль","quantity":2.5,"unit":"кг"}]})"_ba
            << QStringList{u"Мука||1 234 кг|||"_s, u"Соль||2.5 кг|||"_s} << false << false << QString();
        // 3 at 1000 gives 3 000. The line without a cost keeps blank price and amount cells, not
        // zeros, and adds nothing to the total.
        QTest::newRow("one line with a cost brings the columns, the others count 0")
            << R"({"lines":[{"name":"Мука","quantity":3,"unit":"кг","unitCost":1000},{"name":"Соль","quantity":2,"unit":"кг"}]})"_ba
            << QStringList{u"Мука||3 кг||1 000|3 000"_s, u"Соль||2 кг|||"_s} << false << true << u"3 000"_s;
        // 8 at 12.5 gives 100; the ordered 10 would give 125. The stored ISO day is shown day
        // first.
        QTest::newRow("received 8 of 10 at 12.5: the amount and total from the received")
            << R"({"lines":[{"name":"Мука","quantity":10,"unit":"кг","receivedQuantity":8,"unitCost":12.5,"expiresAt":"2026-09-30"}]})"_ba
            << QStringList{u"Мука|30.09.2026|10 кг|8|12.5|100"_s} << true << true << u"100"_s;
        // The amounts are 0.375 and 0.125, each shown as 0, but their exact sum of 0.5 rounds up
        // to 1. Adding the rounded amounts would give 0, so the total may differ from the sum of
        // the visible cells.
        QTest::newRow("a cost of 0.125 shows as 0.13; amounts exact, rounded once")
            << R"({"lines":[{"name":"Гвоздика","quantity":3,"unit":"г","unitCost":0.125},{"name":"Перец","quantity":1,"unit":"г","unitCost":0.125}]})"_ba
            << QStringList{u"Гвоздика||3 г||0.13|0"_s, u"Перец||1 г||0.13|0"_s} << false << true << u"1"_s;
        // A received 0 is not the same as an absent one: the amount is 0, not the 50 that the
        // ordered 10 would give.
        QTest::newRow("a line received as 0 counts 0, the column shows")
            << R"({"lines":[{"name":"Мука","quantity":10,"unit":"кг","receivedQuantity":0,"unitCost":5}]})"_ba
            << QStringList{u"Мука||10 кг|0|5|0"_s} << true << true << u"0"_s;
    }
    void document()
    {
        QFETCH(QByteArray, order);
        QFETCH(QStringList, rows);
        QFETCH(bool, received);
        QFETCH(bool, cost);
        QFETCH(QString, total);
        const PurchaseOrderDocument document = PurchaseOrderDocument::of(json::parse(order));
        QCOMPARE(shown(document), rows);
        QCOMPARE(document.hasReceived, received);
        QCOMPARE(document.hasCost, cost);
        QCOMPARE(document.total, total);
    }

    void actionsByStatus_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QStringList>("actions");
        // A draft can be received without being ordered first. The comparison covers the order of
        // the actions as well as their presence.
        QTest::newRow("draft") << R"({"status":"draft"})"_ba
                               << QStringList{u"order"_s, u"receive"_s, u"cancel"_s};
        QTest::newRow("ordered") << R"({"status":"ordered"})"_ba << QStringList{u"receive"_s, u"cancel"_s};
        QTest::newRow("received") << R"({"status":"received"})"_ba << QStringList{u"invoice"_s};
        QTest::newRow("cancelled") << R"({"status":"cancelled"})"_ba << QStringList();
        // An unknown or absent status offers no actions, just as a cancelled order does.
        QTest::newRow("unknown") << R"({"status":"lost"})"_ba << QStringList();
        QTest::newRow("absent") << R"({})"_ba << QStringList();
    }
    void actionsByStatus()
    {
        QFETCH(QByteArray, order);
        QFETCH(QStringList, actions);
        QCOMPARE(purchaseOrderActions(json::parse(order)), actions);
    }

    // The dialog starts from the order: quantities at 3 places, costs at 4,
    // no best-before day, the order's invoice or today.
    void receiptStartsFromTheOrder()
    {
        // The first line has a cost with five decimals and a best-before day, the second has
        // neither, so both the rounding and the missing values are covered.
        const Json order = json::parse(
            R"({"invoiceNumber":"A-12","lines":[
                {"productId":"p1","name":"Мука","unit":"кг","quantity":1234,"unitCost":12.34567,"expiresAt":"2026-09-30"},
                {"productId":"p2","name":"Соль","unit":"кг","quantity":2.5}]})");
        // The date passed in stands for today, which keeps the result independent of the clock.
        const PurchaseReceipt receipt = PurchaseReceipt::from(order, QDate(2026, 6, 10));
        QCOMPARE(receipt.lines.size(), 2);
        QCOMPARE(receipt.lines[0].quantityText, u"1 234"_s);
        QCOMPARE(receipt.lines[0].costText, u"12.3457"_s);
        // The order's own expiresAt is not carried over, so the day has to be entered on receipt.
        QVERIFY(!receipt.lines[0].bestBefore);
        QCOMPARE(receipt.lines[1].quantityText, u"2.5"_s);
        // No cost on the order gives an empty text, which is still valid and leaves unitCost out
        // of the JSON below. The other line sends 12.3457, the rounded text, and not the order's
        // 12.34567.
        QCOMPARE(receipt.lines[1].costText, QString());
        QCOMPARE(receipt.invoiceNumber, u"A-12"_s);
        QCOMPARE(receipt.invoiceDate, QDate(2026, 6, 10));
        QVERIFY(receipt.isValid());
        // Unchanged: the ordered quantities and costs, no best-before day.
        QCOMPARE(
            QString::fromStdString(receipt.linesJson().dump()),
            uR"([{"productId":"p1","receivedQuantity":1234,"unitCost":12.3457},{"productId":"p2","receivedQuantity":2.5}])"_s);
        // The order's own invoice date wins over the date passed in.
        const Json dated = json::parse(R"({"invoiceDate":"2026-03-04","lines":[]})");
        QCOMPARE(PurchaseReceipt::from(dated, QDate(2026, 6, 10)).invoiceDate, QDate(2026, 3, 4));
    }

    void receiptLines_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        // An invalid QDate stands for no best-before day.
        QTest::addColumn<QDate>("bestBefore");
        QTest::addColumn<QString>("sent"); // "" when the dialog refuses
        // Zero is a valid quantity, for a line of which nothing arrived.
        QTest::newRow("0 is accepted")
            << u"0"_s << u"5"_s << QDate() << uR"({"productId":"p1","receivedQuantity":0,"unitCost":5})"_s;
        // The space is dropped and the comma read as the decimal sign, giving 1234.5.
        QTest::newRow("grouped with a comma")
            << u"1 234,5"_s << u""_s << QDate() << uR"({"productId":"p1","receivedQuantity":1234.5})"_s;
        // Spaces alone count as an empty cost, and the key is then left out, not sent as null or
        // 0.
        QTest::newRow("an emptied cost: no unitCost")
            << u"8"_s << u"  "_s << QDate() << uR"({"productId":"p1","receivedQuantity":8})"_s;
        QTest::newRow("a best-before day")
            << u"8"_s << u"12.5"_s << QDate(2027, 3, 5)
            << uR"({"productId":"p1","receivedQuantity":8,"unitCost":12.5,"expiresAt":"2027-03-05"})"_s;
        // The quantity is required, while the cost may be empty.
        QTest::newRow("an emptied quantity") << u""_s << u"5"_s << QDate() << QString();
        QTest::newRow("a negative quantity") << u"-1"_s << u"5"_s << QDate() << QString();
        // A text that is not empty has to be a number, so a lone point is refused and not treated
        // as no cost.
        QTest::newRow("a lone point for a cost") << u"8"_s << u"."_s << QDate() << QString();
        QTest::newRow("a negative cost") << u"8"_s << u"-2"_s << QDate() << QString();
    }
    void receiptLines()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        QFETCH(QDate, bestBefore);
        QFETCH(QString, sent);
        PurchaseReceipt receipt;
        // Designated initialisers must follow the order in which the members are declared. The
        // invalid date from the table becomes an empty optional here.
        receipt.lines.append(
            {.productId = u"p1"_s,
             .quantityText = quantity,
             .costText = cost,
             .bestBefore = bestBefore.isValid() ? std::optional<QDate>(bestBefore) : std::nullopt});
        // This second line is valid in itself, so the verdict on the whole receipt depends on the
        // first.
        receipt.lines.append({.productId = u"p2"_s, .quantityText = u"1"_s});
        QCOMPARE(receipt.isValid(), !sent.isEmpty());
        // One wrong line makes the whole receipt invalid, and lineIsWrong() tells which line it
        // is.
        QCOMPARE(receipt.lineIsWrong(0), sent.isEmpty());
        if (!sent.isEmpty()) {
            QCOMPARE(QString::fromStdString(receipt.linesJson()[0].dump()), sent);
            // The other line has no best-before day of its own.
            QCOMPARE(QString::fromStdString(receipt.linesJson()[1].dump()),
                     uR"({"productId":"p2","receivedQuantity":1})"_s);
        }
    }
};

// As the class with Q_OBJECT is defined in this .cpp, its moc output has to be included after it.
VELK_TEST(PurchaseOrderDocumentTest)
#include "purchase_order_document_test.moc"
