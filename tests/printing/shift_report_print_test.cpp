#include "await.h"
#include "printer_failure.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "sync/offline_store.h"
#include "test_main.h"

#include "core/menu/menu.h"
#include "platform/clock.h"
#include "platform/cups_spooler.h"
#include "printing/printer_exception.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "till/shift/shift_report_lines.h"

#include <QTest>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::till;
using namespace Qt::StringLiterals;
using standin::PrinterSink;

namespace {

// The amounts agree with each other: 600000 + 634568 by method is the revenue of 1234568, 100000 +
// 600000 - 20000 is the expected cash of 680000, and 678750 counted leaves -1250. Keep them so
// when changing one.
const char *const kReport = R"({
    "openedAt": "2026-03-02T04:05:00.000Z", "locationName": "Велк Центр",
    "revenue": 1234568, "orderCount": 42, "averageCheck": 29394, "tips": 0, "serviceCharge": 0,
    "refunds": 5000, "byMethod": {"cash": 600000, "card_terminal": 634568},
    "openingCash": 100000, "cashSales": 600000, "deposits": 0, "withdrawals": 20000, "cashRefunds": 0,
    "expectedCash": 680000, "countedCash": 678750, "discrepancy": -1250})";

// The report as the paper should read: each line's text without its
// control mark, the empty lines left out as the paper's texts leave them.
QStringList paperTexts(const QStringList &lines)
{
    QStringList out;
    for (QString line : lines) {
        if (line.startsWith(QChar(1)))
            line = line.mid(line.indexOf(u':') + 1);
        out.append(line);
    }
    return out;
}

} // namespace

// The Z report's lines on paper: to a network printer on loopback and as a
// raw job through a CUPS queue of the test's own, the decoded code page 866
// text being the lines themselves, at both widths.
class ShiftReportPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_clock.setNow(QDateTime(QDate(2026, 3, 2), QTime(15, 30), Qt::UTC));
        Clock::setInstance(&m_clock);
        QString why;
        // A scheduler that does not start fails nothing here: the reason is kept for the skip
        // message, and the network rows still run.
        m_cupsReady = m_cups.start(&why);
        m_cupsWhy = why;
        if (m_cupsReady) {
            // A raw queue passes the job's bytes on unfiltered, so the sink sees what the printer
            // code wrote.
            QVERIFY(m_cups.addRawQueue(u"velk-report"_s, u"socket://127.0.0.1:%1"_s.arg(m_sink.port())));
            m_spooler = std::make_unique<CupsSpooler>(m_cups.server());
            Spooler::setInstance(m_spooler.get());
        }
    }
    void cleanupTestCase()
    {
        // Both instances point at members, so they are cleared before this object goes.
        Spooler::setInstance(nullptr);
        Clock::setInstance(nullptr);
    }
    void init() { m_sink.clear(); }

    void onPaper_data()
    {
        QTest::addColumn<bool>("spooler");
        QTest::addColumn<int>("width");
        QTest::newRow("network 48") << false << 48;
        QTest::newRow("network 32") << false << 32;
        QTest::newRow("spooler 48") << true << 48;
        QTest::newRow("spooler 32") << true << 32;
    }
    void onPaper()
    {
        QFETCH(bool, spooler);
        QFETCH(int, width);
        if (spooler && !m_cupsReady)
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + m_cupsWhy));
        Menu menu;
        menu.currency = u"UZS"_s;
        const QStringList lines = shiftReportLines(json::parse(QByteArray(kReport)), u"Тимур Юсупов"_s,
                                                   u"UZS"_s, width, true, &menu);
        PrinterSettings settings;
        settings.width = width;
        if (spooler) {
            settings.windowsPrinter = u"velk-report"_s;
        } else {
            settings.useWindows = false;
            settings.host = u"127.0.0.1"_s;
            settings.port = m_sink.port();
        }
        QCOMPARE(
            printerFailureOf(ReceiptPrinter::printLines(settings, lines, OfflineStore::instance().menu())),
            std::nullopt);
        // A spooled job reaches the sink only after CUPS has forwarded it, so the count is waited
        // for, up to 30 s.
        QTRY_COMPARE_WITH_TIMEOUT(m_sink.jobs().size(), 1, 30000);
        const standin::PrinterPaper paper = m_sink.paper();
        // The paper goes on three blank lines past the last one, to the cut.
        QCOMPARE(paper.texts(), paperTexts(lines) + QStringList(3, QString()));
        QCOMPARE(paper.unknownBytes, 0);
        QCOMPARE(paper.count(standin::PrinterPaper::Item::Cut), 1);
        for (const QString &text : paper.texts())
            QVERIFY2(text.size() <= width, qPrintable(text));
    }

private:
    TestClock m_clock;
    PrinterSink m_sink;
    PrivateCups m_cups;
    bool m_cupsReady = false;
    QString m_cupsWhy;
    std::unique_ptr<CupsSpooler> m_spooler;
};

VELK_TEST(ShiftReportPrintTest)
#include "shift_report_print_test.moc"
