/*
 * Prints one fiscal receipt copy through ReceiptPrinter to a local sink and compares what the sink
 * received with the lines that went in. Each data row gives a paper width, and that width goes
 * both to the line builder and to the printer settings, so the two agree. The sink turns the
 * received job back into paper items, which are then checked for text, QR code and cut.
 */
#include "await.h"
#include "printed_texts.h"
#include "printer_sink.h"
#include "sync/offline_store.h"
#include "test_main.h"

#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "till/receipts/receipt_copy_lines.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace Qt::StringLiterals;
using standin::PrinterPaper;
using standin::PrinterSink;

namespace {

// A fiscal copy: its QR code must reach the paper with the service's content.
Json fiscalReceipt()
{
    // The sums agree: 2 × 2800000 is 5600000, 0.35 × 1200000 is 420000, and together they make the
    // 6020000 of the subtotal, total and payment.
    Json data = json::parse(QByteArray(R"({
        "locationName": "Велк Центр", "orderNumber": 57, "createdAt": "2026-03-02T04:05:06.000Z",
        "cashierName": "Тимур",
        "items": [{"name": "Латте", "quantity": 2, "unitPrice": 2800000, "ikpuCode": "10202001002000000"},
                  {"name": "Сыр", "quantity": 0.35, "unitPrice": 1200000, "weightUnit": "kg"}],
        "payments": [{"method": "cash", "amount": 6020000}],
        "subtotal": 6020000, "total": 6020000, "fiscalSign": "123456789012", "fiscalTerminal": "UZ1707",
        "settings": {"vatPercent": 12}})"));
    data["fiscalQrUrl"] = "https://ofd.example/check?s=123456789012&t=20260302T090506";
    return data;
}

} // namespace

// The receipt copy on paper at both widths: the text read back from code
// page 866 is the lines', and the QR store command carries the service's
// fiscal address.
class ReceiptCopyPrintTest : public QObject
{
    Q_OBJECT
private slots:
    // The sink lives across data rows, so a job left from the row before would spoil the count of
    // one.
    void init() { m_sink.clear(); }

    void onPaper_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("48") << 48;
        QTest::newRow("32") << 32;
    }
    void onPaper()
    {
        QFETCH(int, width);
        const Json data = fiscalReceipt();
        const QStringList lines = *receiptCopyLines(data, width);
        PrinterSettings settings;
        settings.useWindows = false;
        settings.host = u"127.0.0.1"_s;
        settings.port = m_sink.port();
        settings.width = width;
        velktest::await(ReceiptPrinter::printLines(settings, lines, OfflineStore::instance().menu()));
        // Polled, because the sink may book the job only after the awaited call has returned.
        QTRY_COMPARE(m_sink.jobs().size(), 1);
        const PrinterPaper paper = m_sink.paper();
        QCOMPARE(paper.texts(), printedTexts(lines));
        QCOMPARE(paper.unknownBytes, 0);
        const QList<PrinterPaper::Item> codes = paper.all(PrinterPaper::Item::Qr);
        // The count comes before first(), which must not be called on an empty list.
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.first().text, json::toQString(data["fiscalQrUrl"]));
        QCOMPARE(paper.count(PrinterPaper::Item::Cut), 1);
    }

private:
    PrinterSink m_sink;
};

VELK_TEST(ReceiptCopyPrintTest)
#include "receipt_copy_print_test.moc"
