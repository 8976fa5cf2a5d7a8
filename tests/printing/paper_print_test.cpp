#include "await.h"
#include "installed_stores.h"
#include "paper_fixture.h"
#include "printer_sink.h"
#include "private_cups.h"
#include "standin.h"
#include "test_main.h"

#include "core/paper/slip_display_lines.h"
#include "platform/cups_spooler.h"
#include "printing/printer_settings.h"
#include "printing/receipt_printer.h"
#include "sync/offline_store.h"
#include "sync/outbox_journal.h"

#include <QTest>

#include <functional>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace paper;
using namespace Qt::StringLiterals;
using standin::PrinterPaper;
using standin::PrinterSink;

using Document = std::function<QStringList(int width)>;
// Lets a builder function travel as a test data column: printed_data() stores it and printed()
// fetches it back.
Q_DECLARE_METATYPE(Document)

namespace {

// One location runs through the whole setup: its settings row gets the logo, the token is issued
// for it and the store starts with it.
const QString kLocation = u"loc-center"_s;
constexpr int kLogoWidth = 64;
constexpr int kLogoHeight = 16;

bool isControl(const QString &line)
{
    // A slip line that begins with the character 0x01 is an instruction, with its kind named right
    // after that character.
    return line.startsWith(QChar(0x01));
}

// What the paper should read: the slip's text lines as the screen shows them,
// trimmed, without the lines of pictures and cuts and without blank ones.
QStringList paperTextOf(const QStringList &lines, int width)
{
    QStringList out;
    for (const QString &line : lines) {
        // Of the instruction lines, those marked B:, BIG: and T: still carry text and stay in.
        // sliced(1) needs at least one character, which isControl() has proved by the time it is
        // reached.
        if (isControl(line) && !line.sliced(1).startsWith(u"B:") && !line.sliced(1).startsWith(u"BIG:") &&
            !line.sliced(1).startsWith(u"T:"))
            continue;
        // Each line is laid out alone and its first shown row is taken. value(0) gives an empty
        // string when nothing is shown, so such a line drops out below.
        const QString shown = slipDisplayLines({line}, width).value(0).trimmed();
        if (!shown.isEmpty())
            out.append(shown);
    }
    return out;
}

// Trims and filters the sink's texts as paperTextOf() does the expected ones, so padding for
// alignment and blank feed lines cannot make the two lists differ.
QStringList nonBlank(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts) {
        if (!text.trimmed().isEmpty())
            out.append(text.trimmed());
    }
    return out;
}

QStringList qrPayloads(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines) {
        // The marker is four characters long, 0x01 and "QR:", so sliced(4) leaves the bare
        // payload.
        if (line.startsWith(QChar(0x01) + u"QR:"_s))
            out.append(line.sliced(4));
    }
    return out;
}

} // namespace

// Every paper document built from the store's menu and printed with
// printLines, to a network printer and through a raw queue of a private CUPS
// scheduler, read back from the printer sink.
class PaperPrintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        OutboxJournal::setFolder(m_stores.path(u"journal"_s));
        m_service.listen();
        velkHttp().identity().setBase(m_service.baseUrl());
        // The rows are changed by reference inside the service's state, and this has to come
        // before the sync below, which brings them into the menu.
        for (standin::Json &row : m_service.state()["receiptSettings"]) {
            if (row.value("locationId", std::string()) != kLocation.toStdString())
                continue;
            // One bit per pixel, with rows rounded up to whole bytes: (64 + 7) / 8 = 8 bytes a
            // row, times 16 rows, makes 128 bytes.
            const QByteArray raster((kLogoWidth + 7) / 8 * kLogoHeight, char(0xA5));
            row["showLogo"] = true;
            row["logoRaster"] = {
                {"width", kLogoWidth}, {"height", kLogoHeight}, {"data", raster.toBase64().toStdString()}};
            row["promoQrUrl"] = "https://promo.example.test/s";
            row["promoQrText"] = "Скидка 5% по коду";
        }
        velkHttp().identity().setToken(m_service.issueToken(kLocation));
        velktest::await(OfflineStore::instance().start(kLocation));
        velktest::await(OfflineStore::instance().sync());
        const auto menu = OfflineStore::instance().menu();
        QVERIFY(menu);
        // Without the logo in the synced menu the picture checks in printed() could not hold, so
        // the setup stops here.
        QVERIFY(menu->receiptSettings.hasLogo());

        QString why;
        m_cupsUp = m_cups.start(&why);
        if (m_cupsUp) {
            // The queue delivers to the sink's own port, so jobs from both roads are read back in
            // one place.
            QVERIFY(m_cups.addRawQueue(u"velk-paper"_s, u"socket://127.0.0.1:%1"_s.arg(m_sink.port())));
            m_spooler = std::make_unique<CupsSpooler>(m_cups.server());
            Spooler::setInstance(m_spooler.get());
        } else {
            m_cupsWhy = why;
        }
    }

    void cleanupTestCase()
    {
        // The spooler was registered by raw pointer, so it is taken out before the member that
        // owns it is destroyed.
        Spooler::setInstance(nullptr);
        OfflineStore::instance().clear();
    }

    void printed_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<bool>("throughCups");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withQr");

        // The builders run only when printed() calls them, with the row's width. The menu's shared
        // pointer lasts until the end of the return expression, so the raw pointer is good for the
        // whole call.
        const Document sale = [](int width) {
            return ReceiptPrinter::paidCheck(
                fullOrder(), u"Дилноза"_s, width,
                {.bonusUsed = 100000,
                 .change = 35050,
                 .payments = {{u"cash"_s, 5000000}, {u"card_terminal"_s, 2000000}},
                 .rounding = 50,
                 .serviceCharge = 600000,
                 .tip = 100000},
                OfflineStore::instance().menu().get());
        };
        const Document guestBill = [](int width) {
            TillOrder o = fullOrder();
            // Moves the second line to guest 3 and raises the guest count to match; fullOrder()
            // must therefore have at least two lines.
            o.lines[1].guest = 3;
            o.guests = 3;
            return ReceiptPrinter::buildCheck(u"Дилноза"_s, o, true, width, {.bonusUsed = 100000},
                                              OfflineStore::instance().menu().get());
        };
        const Document returnSlip = [](int width) {
            return ReceiptPrinter::buildReturnSlip(
                u"Дилноза"_s, {{u"Сыр"_s, 1234500, 0.333}, {u"Вода"_s, 500000, 2}}, u"cash"_s, u"Брак"_s,
                true, width, OfflineStore::instance().menu().get());
        };
        // The preview takes no width. Its row gives 42, which then serves as the printer's width
        // and for laying out the expected text.
        const Document preview = [](int) {
            return ReceiptPrinter::previewLines(OfflineStore::instance().menu()->receiptSettings,
                                                OfflineStore::instance().menu().get());
        };
        for (const bool cups : {false, true}) {
            const char *road = cups ? "CUPS" : "TCP";
            QTest::addRow("sale receipt at 48, %s", road) << sale << cups << 48 << true;
            QTest::addRow("sale receipt at 32, %s", road) << sale << cups << 32 << true;
            QTest::addRow("guest bill, %s", road) << guestBill << cups << 48 << false;
            QTest::addRow("return slip, %s", road) << returnSlip << cups << 48 << false;
            QTest::addRow("layout preview, %s", road) << preview << cups << 42 << true;
        }
    }

    void printed()
    {
        QFETCH(Document, document);
        QFETCH(bool, throughCups);
        QFETCH(int, width);
        QFETCH(bool, withQr);
        // A machine without a usable scheduler skips the CUPS rows, while the TCP rows still run.
        if (throughCups && !m_cupsUp)
            QSKIP(qPrintable(u"no private CUPS scheduler: "_s + m_cupsWhy));

        const QStringList lines = document(width);
        PrinterSettings settings;
        // The flag chooses between the named queue and the host with its port; both are filled in,
        // so a row differs only in the flag.
        settings.useWindows = throughCups;
        settings.windowsPrinter = u"velk-paper"_s;
        settings.host = u"127.0.0.1"_s;
        settings.port = m_sink.port();
        settings.width = width;
        const qsizetype before = m_sink.jobs().size();
        velktest::await(ReceiptPrinter::printLines(settings, lines, OfflineStore::instance().menu()));
        // A scheduler delivers in its own time, so the job is polled for up to 30 seconds instead
        // of being expected at once.
        QTRY_COMPARE_WITH_TIMEOUT(m_sink.jobs().size(), before + 1, 30000);

        const PrinterPaper paper = m_sink.paper();
        QCOMPARE(paper.unknownBytes, 0);
        QCOMPARE(nonBlank(paper.texts()), paperTextOf(lines, width));
        // Every document of a location with a logo starts with it.
        QCOMPARE(paper.count(PrinterPaper::Item::Logo), 1);
        const PrinterPaper::Item picture = paper.all(PrinterPaper::Item::Logo).first();
        QCOMPARE(picture.width, kLogoWidth);
        QCOMPARE(picture.height, kLogoHeight);
        QStringList qrs;
        for (const PrinterPaper::Item &item : paper.all(PrinterPaper::Item::Qr))
            qrs.append(item.text);
        QCOMPARE(qrs, qrPayloads(lines));
        // The comparison above would also pass with two empty lists; this one pins down whether
        // the document must have a QR code.
        QCOMPARE(!qrs.isEmpty(), withQr);
        QCOMPARE(paper.count(PrinterPaper::Item::Cut), 1);
        // With a single cut that is also the last item, nothing is printed after the paper is cut.
        QCOMPARE(paper.items.last().kind, PrinterPaper::Item::Cut);
    }

private:
    // Members are destroyed in reverse order: the spooler goes before the scheduler, the sink and
    // the service, and the stores go last.
    InstalledStores m_stores;
    standin::StandIn m_service;
    PrinterSink m_sink;
    PrivateCups m_cups;
    bool m_cupsUp = false;
    QString m_cupsWhy;
    std::unique_ptr<CupsSpooler> m_spooler;
};

VELK_TEST(PaperPrintTest)
#include "paper_print_test.moc"
