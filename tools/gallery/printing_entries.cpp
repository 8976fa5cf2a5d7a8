// Gallery entries of printing: the EAN-13 bars of a valid code, and the
// nothing an invalid code gives, each on a white label card; the receipt
// printer screen; a slip on screen; the paper documents and the receipt
// layout preview; the receipt layout screen and the labels screen.
#include "fixed_spooler.h"
#include "gallery.h"

#include "core/http/http.h"
#include "core/menu/menu.h"
#include "core/order_model.h"
#include "i18n/barcode_l.h"
#include "kit/navigator.h"
#include "kit/paper/ean13_barcode_view.h"
#include "kit/paper/qr_pictures.h"
#include "kit/paper/qr_view.h"
#include "kit/paper/slip_view.h"
#include "kit/plain_label.h"
#include "kit/theme.h"
#include "platform/spooler.h"
#include "printing/labels_page.h"
#include "printing/printer_discovery.h"
#include "printing/printer_settings.h"
#include "printing/printer_settings_form.h"
#include "printing/receipt_printer.h"
#include "printing/receipt_settings_page.h"
#include "printing/ui/labels_screen.h"
#include "printing/ui/printer_settings_screen.h"
#include "printing/ui/receipt_preview.h"
#include "printing/ui/receipt_settings_screen.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::sync;
using namespace velk::printing;
using namespace velk::kit;

namespace {

// Builds the card by hand instead of opening a screen, so the bars are seen with nothing but the
// caption and the code above them. The digits are printed as text as well, so an invalid code
// still shows what was given.
void showLabelCard(gallery::Stage &stage, const QString &code)
{
    auto *page = new QWidget;
    // A plain child widget does not paint its palette's background by default, so both the page
    // and the card turn the filling on. Without it the card would not stand out from the grey.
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
    // Centred so that the column does not stretch the view across the card's full width.
    column->addWidget(new Ean13BarcodeView(code, 285, card), 0, Qt::AlignHCenter);
    outer->addWidget(card);
    stage.navigator->replaceAll(page);
}

// The check digit fits: the digits in odd places add up to 24, those in even places to 31, and 24
// + 3 x 31 = 117, which needs 3 to reach 120.
VELK_GALLERY_ENTRY("ean13-barcode", "valid",
                   [](gallery::Stage &stage) { showLabelCard(stage, QStringLiteral("4601234567893")); });

// The same twelve digits ending in 0, where the sum of 117 asks for 3, so the check digit is the
// only thing wrong.
VELK_GALLERY_ENTRY("ean13-barcode", "invalid",
                   [](gallery::Stage &stage) { showLabelCard(stage, QStringLiteral("4601234567890")); });

// A slip on white paper in the middle of a grey page; a slip taller than the
// window scrolls.
void showPaper(gallery::Stage &stage, const QStringList &lines, int width, const ReceiptLayout &layout)
{
    auto *page = new QScrollArea;
    // Lets the grey page grow to the whole viewport when the slip is short, which is what the
    // centring needs. A slip that is taller keeps its height and the area scrolls.
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    auto *grey = new QWidget;
    grey->setAutoFillBackground(true);
    grey->setPalette(QPalette(QColor(0xEE, 0xEE, 0xEE)));
    auto *outer = new QVBoxLayout(grey);
    outer->setAlignment(Qt::AlignCenter);
    auto *paper = new QWidget(grey);
    paper->setAutoFillBackground(true);
    paper->setPalette(QPalette(Qt::white));
    auto *column = new QVBoxLayout(paper);
    column->setContentsMargins(16, 16, 16, 16);
    // The width is the slip's line length in characters and has to be the one the lines were
    // composed for, or the columns no longer end at the paper's edge.
    auto *slip = new SlipView({.lines = lines, .width = width, .layout = layout}, paper);
    QPalette ink = slip->palette();
    // The text colour is fixed to black because the paper is always white here, while the
    // inherited palette may carry a light text.
    ink.setColor(QPalette::WindowText, Qt::black);
    slip->setPalette(ink);
    column->addWidget(slip);
    outer->addWidget(paper);
    // Set last, as QScrollArea expects the widget to have its layout already. The area also takes
    // ownership of the widget.
    page->setWidget(grey);
    stage.navigator->replaceAll(page);
}

// The receipt printer screen over a spooler that answers with fixed names,
// and a slip view with a logo, EAN-13 bars and a cut.
PrinterSettingsScreen *showPrinterScreen(gallery::Stage &stage, const QStringList &installed,
                                         const PrinterSettings &stored)
{
    // The spooler and the stored settings are both in place before the screen is built, so it
    // never meets the machine's real printers or settings left by another entry.
    gallery::FixedSpooler::install(installed);
    stored.save();
    auto *screen = new PrinterSettingsScreen;
    stage.navigator->replaceAll(screen);
    // The optional tells an answer that has not come from an answer without printers. An empty
    // list has a value too, so the entry without printers ends this wait as well.
    gallery::waitUntil([screen] { return screen->form()->installed.has_value(); });
    return screen;
}

// Runs a network search with no network: the computer's own address is fixed, and a host answers
// only if it is in `answering`. An empty list therefore gives a search that finds nothing.
void showSearch(gallery::Stage &stage, QStringList answering)
{
    // Network printing with no host yet, so the screen starts without an address that the search
    // could be confused with.
    PrinterSettingsScreen *screen =
        showPrinterScreen(stage, {QStringLiteral("Kassa")}, {.useWindows = false, .host = QString()});
    PrinterDiscovery discovery;
    discovery.setAddressList([] { return QStringList{QStringLiteral("192.168.1.23")}; });
    // The captured list belongs to the lambda and not to the coroutine, so it is read at once,
    // with nothing awaited before it. A body that suspended first would need the lambda to stay
    // alive until it resumed.
    discovery.setProbe(
        [answering](QString host, int) -> QCoro::Task<bool> { co_return answering.contains(host); });
    // Handed over before scan(), so that the search already uses the fixed address and probe.
    screen->setDiscovery(discovery);
    screen->scan();
    // The flag is read as soon as scan() returns, so this relies on the search having raised it by
    // then.
    gallery::waitUntil([screen] { return !screen->form()->scanning; });
}

VELK_GALLERY_ENTRY("printer-settings", "one-printer",
                   [](gallery::Stage &stage) { showPrinterScreen(stage, {QStringLiteral("Kassa")}, {}); });

VELK_GALLERY_ENTRY("printer-settings", "no-printers",
                   [](gallery::Stage &stage) { showPrinterScreen(stage, {}, {}); });

// The stored printer is in neither of the two installed names, so the screen has to show a choice
// that the spooler no longer offers.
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
    // Set on the form directly, so nothing is sent to a printer and the testing state stays for as
    // long as the entry is open.
    screen->form()->setTesting(true);
});

VELK_GALLERY_ENTRY("slip-view", "logo-barcode-cut", [](gallery::Stage &stage) {
    ReceiptLayout layout;
    layout.width = 288;
    layout.height = 64;
    // A frame with a diagonal, so scaling without smoothing shows crisp dots.
    QByteArray raster(36 * 64, '\0');
    // One bit per dot: 288 dots make 36 bytes a row, and 64 rows make 2304 bytes. The 36 in the
    // index below is this row length and has to follow the width if that changes.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 288; ++x) {
            // The first four comparisons draw a frame four dots thick. The diagonal divides x by
            // 4.5 because 288 / 64 = 4.5, so it runs from corner to corner. At x = 144 it gives
            // 32, which lights the rows 30 to 34.
            const bool on = y < 4 || y >= 60 || x < 4 || x >= 284 || (x / 4.5 >= y - 2 && x / 4.5 <= y + 2);
            // The leftmost dot of a byte is its highest bit. For x = 10 the byte is 1 and the mask
            // is 0x80 >> 2 = 0x20. The OR keeps the dots already set in that byte.
            if (on)
                raster[y * 36 + x / 8] = char(raster[y * 36 + x / 8] | (0x80 >> (x % 8)));
        }
    }
    layout.logoBytes = raster;
    // Lines that begin with this character carry an instruction, such as LOGO, QR or CUT, and the
    // rest are plain text. It is joined on separately, since a hex escape inside a literal would
    // swallow following letters such as the B of BIG.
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
    // The same 36 as the rules and the hand-padded rows above, which are spaced so that their
    // right edge falls on that column.
    showPaper(stage, lines, 36, layout);
});

} // namespace

// ---- paper documents ----

namespace {

// The id is read as Latin-1 and so has to stay plain ASCII. The names pass through JSON as UTF-8,
// which is how the Russian ones survive.
MenuProduct sampleProduct(const char *id, const char *ru, const char *en, qint64 price)
{
    MenuProduct p;
    p.id = QString::fromLatin1(id);
    p.name = NameMap::fromJson(Json{{"ru", ru}, {"en", en}});
    p.basePrice = price;
    return p;
}

// A venue that prints everything: its logo (a frame with a stripe), the
// legal name, tax id, address, a promotion QR code, VAT and codes.
Menu sampleMenu()
{
    Menu menu;
    menu.locationName = QStringLiteral("Велк Центр");
    menu.serviceChargePercent = 10;
    // A reference into the menu, so everything set on it below is part of the menu that is
    // returned.
    ReceiptLayout &layout = menu.receiptSettings;
    layout.width = 192;
    layout.height = 48;
    // 192 dots are 24 bytes a row, and there are 48 rows. The buffer starts as zeros, that is
    // without a dot, and the loop only adds dots.
    layout.logoBytes = QByteArray(24 * 48, '\0');
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 192; ++x) {
            // The frame is three dots thick and the stripe covers the rows 20 to 27. The bits are
            // packed as in the slip entry above, highest bit first, here with 24 bytes to a row.
            if (y < 3 || y >= 45 || x < 3 || x >= 189 || (y >= 20 && y < 28))
                layout.logoBytes[y * 24 + x / 8] = char(layout.logoBytes[y * 24 + x / 8] | (0x80 >> (x % 8)));
        }
    }
    layout.legalName = QStringLiteral("ООО Велк Общепит");
    layout.inn = QStringLiteral("301234567");
    layout.headerText = QStringLiteral("ул. Навои, 12");
    layout.promoQrUrl = QStringLiteral("https://velk.example/promo");
    layout.promoQrText = QStringLiteral("Скидка 5% на следующий визит");
    layout.vatPercent = 12;
    layout.footerText = QStringLiteral("Спасибо за визит!");
    return menu;
}

// Plov with codes and a modifier, a latte on promotion, a gift tea, weighed
// cheese and a samsa with its own discount; guests 1 and 3.
TillOrder sampleOrder()
{
    MenuProduct plov = sampleProduct("plov", "Плов чайханский", "Teahouse plov", 4500000);
    plov.packageCode = QStringLiteral("1372873");
    plov.ikpuCode = QStringLiteral("10202001002000000");
    MenuProduct cheese = sampleProduct("cheese", "Сыр сулугуни", "Suluguni", 1800000);
    cheese.unit = QStringLiteral("kg");
    const ModifierOption onion{QStringLiteral("onion"),
                               NameMap::fromJson(Json{{"ru", "Лук"}, {"en", "Onion"}}), 0};
    // Each line starts from the product's base price, and what differs goes into the options. The
    // latte therefore holds both 2800000 and its promotion price of 2200000, so a document can
    // tell the two apart.
    const auto at = [](const MenuProduct &p, OrderLineOptions options) {
        return OrderLine(p, p.basePrice, std::move(options));
    };
    // The time and the id below are fixed and not taken from the clock, so the documents come out
    // the same each time an entry is opened.
    TillOrder order(57, QDateTime(QDate(2026, 3, 2), QTime(12, 40)));
    order.clientUuid = QStringLiteral("3c1f9a52-7d0e-4b8a-9f61-2a5e8c4d7b90");
    // The lines differ in how their amount comes about: by quantity, by a promotion price, by a
    // gift whose override is an explicit 0, by weight with 0.35 of a kilogram, and by a line
    // discount of 10 percent.
    order.lines = {
        at(plov, {.modifiers = {onion}, .qty = 2, .note = QStringLiteral("Без перца")}),
        at(sampleProduct("latte", "Латте", "Latte", 2800000), {.guest = 3,
                                                               .priceOverride = 2200000,
                                                               .promotionId = QStringLiteral("coffee"),
                                                               .promotionName = QStringLiteral("Кофе дня")}),
        at(sampleProduct("tea", "Чай зелёный", "Green tea", 900000),
           {.guest = 3,
            .priceOverride = 0,
            .promotionId = QStringLiteral("tea"),
            .promotionName = QStringLiteral("Чай в подарок"),
            .promotionKind = QStringLiteral("gift")}),
        at(cheese, {.weight = 0.35}),
        at(sampleProduct("samsa", "Самса", "Samsa", 1200000), {.qty = 2, .discountPercent = 10})};
    // Three guests with lines for only two of them, so a bill split by guest has to cope with the
    // second having ordered nothing.
    order.guests = 3;
    order.table =
        MenuTable{.id = QStringLiteral("t7"), .name = QStringLiteral("7"), .zone = QStringLiteral("Терраса")};
    return order;
}

// One width goes both to the printer's composer and to the paper, so the two entries show the same
// sale laid out for 48 and for 32 characters.
void showSale(gallery::Stage &stage, int width)
{
    const Menu menu = sampleMenu();
    // The bonus, change, payments, rounding, service charge and tip are handed over as fixed
    // figures. Changing the sample order does not adjust them, so they have to be changed with it.
    const QStringList lines = ReceiptPrinter::paidCheck(
        sampleOrder(), QStringLiteral("Дилноза"), width,
        {.bonusUsed = 500000,
         .change = 64950,
         .payments = {{QStringLiteral("cash"), 10000000}, {QStringLiteral("card_terminal"), 4000000}},
         .rounding = 50,
         .serviceCharge = 1287000,
         .tip = 500000},
        &menu);
    // The layout goes along because it holds the picture of the logo, which the text lines cannot
    // carry.
    showPaper(stage, lines, width, menu.receiptSettings);
}

} // namespace

VELK_GALLERY_ENTRY("sale-receipt", "full-48", [](gallery::Stage &stage) { showSale(stage, 48); });

VELK_GALLERY_ENTRY("sale-receipt", "full-32", [](gallery::Stage &stage) { showSale(stage, 32); });

VELK_GALLERY_ENTRY("guest-bill", "guests-1-and-3", [](gallery::Stage &stage) {
    Menu menu = sampleMenu();
    // Set on this entry's own menu, since sampleMenu returns a new one on each call. The sale and
    // return entries keep the default.
    menu.capabilities.roundTotals = true;
    const QStringList lines = ReceiptPrinter::buildCheck(QStringLiteral("Дилноза"), sampleOrder(), true, 48,
                                                         {.bonusUsed = 500000}, &menu);
    showPaper(stage, lines, 48, menu.receiptSettings);
});

VELK_GALLERY_ENTRY("return-slip", "cash-restocked", [](gallery::Stage &stage) {
    const Menu menu = sampleMenu();
    // The returned goods are listed here and do not come from sampleOrder. The cheese has a
    // fractional quantity, 0.333, and the water a whole one, so the slip shows both ways of
    // writing it.
    const QStringList lines = ReceiptPrinter::buildReturnSlip(
        QStringLiteral("Дилноза"),
        {{QStringLiteral("Сыр сулугуни"), 1800000, 0.333}, {QStringLiteral("Вода 0,5"), 500000, 2}},
        QStringLiteral("cash"), QStringLiteral("Не тот товар"), true, 48, &menu);
    showPaper(stage, lines, 48, menu.receiptSettings);
});

namespace {

void showPreview(gallery::Stage &stage, const QString &language)
{
    // A copy taken out of a fresh menu, so setting the language does not reach the other entries.
    ReceiptLayout layout = sampleMenu().receiptSettings;
    layout.language = language;
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(rgba(palette::officePage)));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *preview = new ReceiptPreview(layout, QStringLiteral("Превью"), page);
    // The limit keeps the preview at the width of a narrow column in a wide window, while the
    // stretch given to it below still lets it use the full height.
    preview->setMaximumWidth(420);
    outer->addWidget(preview, 1, Qt::AlignHCenter);
    stage.navigator->replaceAll(page);
}

} // namespace

VELK_GALLERY_ENTRY("receipt-preview", "ru",
                   [](gallery::Stage &stage) { showPreview(stage, QStringLiteral("ru")); });

VELK_GALLERY_ENTRY("receipt-preview", "uz",
                   [](gallery::Stage &stage) { showPreview(stage, QStringLiteral("uz")); });

VELK_GALLERY_ENTRY("receipt-preview", "en",
                   [](gallery::Stage &stage) { showPreview(stage, QStringLiteral("en")); });
// The QR picture put on tables, as saved, with and without its texts, and the
// code on screen.
namespace {

// Shows the saved picture beside the code drawn on screen, both made from the same address. When
// that address changes, both places have to follow, or the two codes no longer match.
void showQrPicture(gallery::Stage &stage, std::optional<QString> title, std::optional<QString> subtitle)
{
    // The picture is made by a coroutine, and waitFor runs it to the end, so the bytes are
    // complete before they are decoded.
    const QByteArray png = QCoro::waitFor(qrPng(QStringLiteral("https://pos.velk.example/order/loc-center"),
                                                std::move(title), std::move(subtitle)));
    QImage picture;
    // The picture goes through its PNG bytes, so what is shown is what a saved file would hold. If
    // decoding failed, the image would stay null and the label empty.
    picture.loadFromData(png, "PNG");
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(QColor(0x44, 0x44, 0x48)));
    auto *row = new QHBoxLayout(page);
    row->setAlignment(Qt::AlignCenter);
    row->setSpacing(32);
    auto *shown = new QLabel(page);
    // Scaled by the stage's height because the page has no size of its own yet. The 80 taken off
    // leaves room above and below, so a stage 800 high shows the picture 720 high.
    shown->setPixmap(
        QPixmap::fromImage(picture.scaledToHeight(stage.size.height() - 80, Qt::SmoothTransformation)));
    row->addWidget(shown);
    row->addWidget(new QrView(QStringLiteral("https://pos.velk.example/order/loc-center"), 180, page));
    stage.navigator->replaceAll(page);
}

VELK_GALLERY_ENTRY("qr-picture", "with-texts", [](gallery::Stage &stage) {
    showQrPicture(stage, QStringLiteral("Сканируйте и заказывайте"), QStringLiteral("Велк Центр"));
});

// Both texts are absent and not merely empty, which is the case the optional parameters exist for.
VELK_GALLERY_ENTRY("qr-picture", "without-texts",
                   [](gallery::Stage &stage) { showQrPicture(stage, std::nullopt, std::nullopt); });

} // namespace

// ---- receipt layout and labels screens ----------------------------------------

namespace {

// The demo location synced with a stand-in that lives as long as the window,
// its receipt layout changed by `edit` first.
standin::StandIn *receiptService(gallery::Stage &stage, const std::function<void(standin::Json &)> &edit = {})
{
    auto *service = new standin::StandIn({}, stage.window);
    service->listen();
    for (standin::Json &row : service->state()["receiptSettings"]) {
        // A default std::function is empty and throws when called, so `edit` is checked first. The
        // id is read with a fallback, so a row without one is passed over. The edit comes before
        // the sync below, so the store gets the changed layout.
        if (row.value("locationId", std::string()) == "loc-center" && edit)
            edit(row);
    }
    velkHttp().identity().setBase(service->baseUrl());
    velkHttp().identity().setToken(service->issueToken(QStringLiteral("loc-center")));
    QCoro::waitFor(OfflineStore::instance().start(QStringLiteral("loc-center")));
    QCoro::waitFor(OfflineStore::instance().sync());
    return service;
}

// Holds the rights for settings and for the menu, so the receipt layout screen and the labels
// screen can share one user.
const RosterUser kManager{.id = QStringLiteral("u-owner"),
                          .name = QStringLiteral("Азиза Каримова"),
                          .permissions = {QStringLiteral("settings.manage"), QStringLiteral("menu.manage")}};

ReceiptSettingsScreen *openReceiptScreen(gallery::Stage &stage, const RosterUser &user = kManager)
{
    auto *screen = new ReceiptSettingsScreen(ServiceClient(QStringLiteral("loc-center")), user);
    stage.navigator->push(screen);
    // Either outcome ends the wait. With the settings alone, the entry with a failed load would
    // never meet the condition.
    gallery::waitUntil([screen] { return screen->page()->settings() || screen->page()->error(); });
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("receipt-settings", "wide", [](gallery::Stage &stage) {
    receiptService(stage);
    openReceiptScreen(stage);
});

VELK_GALLERY_ENTRY("receipt-settings", "narrow", [](gallery::Stage &stage) {
    receiptService(stage);
    // Resized before the screen opens, so it is laid out narrow from the start. Only the width
    // changes, and the height stays the stage's.
    stage.window->resize(720, stage.size.height());
    openReceiptScreen(stage);
});

VELK_GALLERY_ENTRY("receipt-settings", "random-phrases", [](gallery::Stage &stage) {
    receiptService(stage, [](standin::Json &row) {
        row["footerMode"] = "random";
        row["footerPhrases"] = standin::Json::array({"Спасибо, что выбрали нас!", "Ждём вас снова"});
    });
    ReceiptSettingsScreen *screen = openReceiptScreen(stage);
    // The form scrolled down to the phrases.
    if (auto *scroll = screen->findChild<QScrollArea *>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
});

VELK_GALLERY_ENTRY("receipt-settings", "random-no-phrases", [](gallery::Stage &stage) {
    // Only the mode is changed, and the phrases stay as the demo row has them.
    receiptService(stage, [](standin::Json &row) { row["footerMode"] = "random"; });
    ReceiptSettingsScreen *screen = openReceiptScreen(stage);
    // Read after the screen has loaded, since the scroll range depends on the form's content. On a
    // form still empty the maximum would be 0 and the view would stay at the top.
    if (auto *scroll = screen->findChild<QScrollArea *>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
});

VELK_GALLERY_ENTRY("receipt-settings", "no-access", [](gallery::Stage &stage) {
    // No permissions are given, so the list is empty, in contrast to kManager. No service is
    // started for this entry either.
    openReceiptScreen(stage, RosterUser{.id = QStringLiteral("u-cashier"), .name = QStringLiteral("Тимур")});
});

VELK_GALLERY_ENTRY("receipt-settings", "load-error", [](gallery::Stage &stage) {
    standin::StandIn *service = receiptService(stage);
    // Scripted after receiptService has synced, so the store is filled as usual and only the
    // screen's own request for the layout fails.
    service->script("GET", QStringLiteral("/api/pos/loc-center/receipt"), {.status = 503, .body = "{}"});
    openReceiptScreen(stage);
});

namespace {

// Starts the service itself, so entries only choose the product and the window size. A null
// product leaves the list with nothing selected, and the two fields are then not touched.
LabelsScreen *openLabels(gallery::Stage &stage, const char *productId, const QString &sellBy = {})
{
    receiptService(stage);
    auto *screen = new LabelsScreen(ServiceClient(QStringLiteral("loc-center")), kManager);
    stage.navigator->push(screen);
    if (productId) {
        screen->page()->select(QString::fromLatin1(productId));
        // The fields are found by object name after the product is selected. If a name changes in
        // the screen, the check skips the field without a word and the entry shows its default, so
        // the names have to be kept in step.
        if (auto *field = screen->findChild<QLineEdit *>(QStringLiteral("labelsCopies")))
            field->setText(QStringLiteral("3"));
        // An empty `sellBy` is written too, so an entry that does not pass one shows the field
        // cleared.
        if (auto *field = screen->findChild<QLineEdit *>(QStringLiteral("labelsSellBy")))
            field->setText(sellBy);
    }
    return screen;
}

} // namespace

VELK_GALLERY_ENTRY("labels", "wide",
                   [](gallery::Stage &stage) { openLabels(stage, "p-water", QStringLiteral("30")); });

VELK_GALLERY_ENTRY("labels", "narrow-list", [](gallery::Stage &stage) {
    // The same width as in the next entry, so the two show both sides of the narrow layout: the
    // list while nothing is selected, and the card once a product is.
    stage.window->resize(640, stage.size.height());
    openLabels(stage, nullptr);
});

VELK_GALLERY_ENTRY("labels", "narrow-card", [](gallery::Stage &stage) {
    stage.window->resize(640, stage.size.height());
    openLabels(stage, "p-water", QStringLiteral("5"));
});

// Leaves the sell-by field empty, so the missing barcode is the only thing out of the ordinary on
// the card.
VELK_GALLERY_ENTRY("labels", "no-barcode", [](gallery::Stage &stage) { openLabels(stage, "p-samsa"); });

// The same product as in the wide entry with 5000 in place of 30, so the number of days alone
// accounts for the difference.
VELK_GALLERY_ENTRY("labels", "too-many-days",
                   [](gallery::Stage &stage) { openLabels(stage, "p-water", QStringLiteral("5000")); });
