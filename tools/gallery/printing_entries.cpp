// Gallery entries of printing: the EAN-13 bars of a valid code, and the
// nothing an invalid code gives, each on a white label card; the receipt
// printer screen; a slip on screen.
#include "gallery.h"

#include "i18n/barcode_l.h"
#include "kit/navigator.h"
#include "kit/plain_label.h"
#include "platform/spooler.h"
#include "printing/printer_discovery.h"
#include "printing/printer_settings.h"
#include "printing/printer_settings_form.h"
#include "printing/ui/ean13_barcode_view.h"
#include "printing/ui/printer_settings_screen.h"
#include "printing/ui/slip_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace velk;

namespace {

void showLabelCard(gallery::Stage &stage, const QString &code)
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(QColor(0xEE, 0xEE, 0xEE)));
    auto *outer = new QVBoxLayout(page);
    outer->setAlignment(Qt::AlignCenter);

    auto *card = new QWidget(page);
    card->setAutoFillBackground(true);
    card->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);
    column->addWidget(plainLabel(barcodeL().previewCaption, 14, 600, qRgb(0x33, 0x33, 0x33), card));
    column->addWidget(plainLabel(code, 13, 400, qRgb(0x77, 0x77, 0x77), card));
    column->addWidget(new Ean13BarcodeView(code, 285, card), 0, Qt::AlignHCenter);
    outer->addWidget(card);
    stage.navigator->replaceAll(page);
}

VELK_GALLERY_ENTRY("ean13-barcode", "valid",
                   [](gallery::Stage &stage) { showLabelCard(stage, QStringLiteral("4601234567893")); });

VELK_GALLERY_ENTRY("ean13-barcode", "invalid",
                   [](gallery::Stage &stage) { showLabelCard(stage, QStringLiteral("4601234567890")); });

// The receipt printer screen over a spooler that answers with fixed names,
// and a slip view with a logo, EAN-13 bars and a cut.
class FixedSpooler final : public Spooler
{
public:
    explicit FixedSpooler(QStringList names)
        : m_names(std::move(names))
    {}
    QCoro::Task<QStringList> list() override { co_return m_names; }
    QCoro::Task<SpoolResult> write(QString, QByteArray) override { co_return SpoolResult::Done; }

private:
    QStringList m_names;
};

PrinterSettingsScreen *showPrinterScreen(gallery::Stage &stage, const QStringList &installed,
                                         const PrinterSettings &stored)
{
    static std::unique_ptr<FixedSpooler> spooler;
    spooler = std::make_unique<FixedSpooler>(installed);
    Spooler::setInstance(spooler.get());
    stored.save();
    auto *screen = new PrinterSettingsScreen;
    stage.navigator->replaceAll(screen);
    gallery::waitUntil([screen] { return screen->form()->installed.has_value(); });
    return screen;
}

void showSearch(gallery::Stage &stage, QStringList answering)
{
    PrinterSettingsScreen *screen =
        showPrinterScreen(stage, {QStringLiteral("Kassa")}, {.useWindows = false, .host = QString()});
    PrinterDiscovery discovery;
    discovery.setAddressList([] { return QStringList{QStringLiteral("192.168.1.23")}; });
    discovery.setProbe(
        [answering](QString host, int) -> QCoro::Task<bool> { co_return answering.contains(host); });
    screen->setDiscovery(discovery);
    screen->scan();
    gallery::waitUntil([screen] { return !screen->form()->scanning; });
}

VELK_GALLERY_ENTRY("printer-settings", "one-printer",
                   [](gallery::Stage &stage) { showPrinterScreen(stage, {QStringLiteral("Kassa")}, {}); });

VELK_GALLERY_ENTRY("printer-settings", "no-printers",
                   [](gallery::Stage &stage) { showPrinterScreen(stage, {}, {}); });

VELK_GALLERY_ENTRY("printer-settings", "missing-printer", [](gallery::Stage &stage) {
    showPrinterScreen(stage, {QStringLiteral("Kassa"), QStringLiteral("Bar")},
                      {.useWindows = true, .windowsPrinter = QStringLiteral("XP-80 (old)")});
});

VELK_GALLERY_ENTRY("printer-settings", "search-none", [](gallery::Stage &stage) { showSearch(stage, {}); });

VELK_GALLERY_ENTRY("printer-settings", "search-one",
                   [](gallery::Stage &stage) { showSearch(stage, {QStringLiteral("192.168.1.50")}); });

VELK_GALLERY_ENTRY("printer-settings", "search-two", [](gallery::Stage &stage) {
    showSearch(stage, {QStringLiteral("192.168.1.50"), QStringLiteral("192.168.1.77")});
});

VELK_GALLERY_ENTRY("printer-settings", "testing", [](gallery::Stage &stage) {
    PrinterSettingsScreen *screen = showPrinterScreen(
        stage, {}, {.useWindows = false, .host = QStringLiteral("192.168.1.50"), .width = 32});
    screen->form()->setTesting(true);
});

VELK_GALLERY_ENTRY("slip-view", "logo-barcode-cut", [](gallery::Stage &stage) {
    ReceiptLayout layout;
    layout.width = 288;
    layout.height = 64;
    // A frame with a diagonal, so scaling without smoothing shows crisp dots.
    QByteArray raster(36 * 64, '\0');
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 288; ++x) {
            const bool on = y < 4 || y >= 60 || x < 4 || x >= 284 || (x / 4.5 >= y - 2 && x / 4.5 <= y + 2);
            if (on)
                raster[y * 36 + x / 8] = char(raster[y * 36 + x / 8] | (0x80 >> (x % 8)));
        }
    }
    layout.logoBytes = raster;
    const QChar c(0x01);
    const QStringList lines = {c + QStringLiteral("LOGO"),
                               c + QStringLiteral("BIG:Velk Café"),
                               QStringLiteral("Чек № 1042          15.12.2026 09:30"),
                               QString(36, u'-'),
                               QStringLiteral("Капучино 0,3     2 x 18 000   36 000"),
                               QStringLiteral("Круассан         1 x 14 500   14 500"),
                               QString(36, u'-'),
                               c + QStringLiteral("B:ИТОГО                      50 500"),
                               c + QStringLiteral("BC:4601234567893"),
                               c + QStringLiteral("QR:https://velk.example/r/1042"),
                               QStringLiteral("      Спасибо за покупку!"),
                               c + QStringLiteral("CUT")};
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(QColor(0xEE, 0xEE, 0xEE)));
    auto *outer = new QVBoxLayout(page);
    outer->setAlignment(Qt::AlignCenter);
    auto *paper = new QWidget(page);
    paper->setAutoFillBackground(true);
    paper->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(paper);
    column->setContentsMargins(16, 16, 16, 16);
    auto *slip = new SlipView({.lines = lines, .width = 36, .layout = layout}, paper);
    QPalette ink = slip->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    slip->setPalette(ink);
    column->addWidget(slip);
    outer->addWidget(paper);
    stage.navigator->replaceAll(page);
});

} // namespace
