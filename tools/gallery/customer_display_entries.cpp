// Gallery entries of the guests' display: its pages in the stage's language
// (idle with promo pictures, with logo and name, with the welcome only; the
// order with a breakdown and a rounding; the payment before and after a part
// payment and with change; the payment QR code; the thanks with and without
// change), and its settings screen (switched off; one monitor; two with a
// stored one gone; logo, three promos and a QR picture).

#include "gallery.h"

#include "core/paper/qr_matrix.h"
#include "displays/customer_display.h"
#include "displays/customer_display_look.h"
#include "displays/customer_display_snapshot.h"
#include "displays/ui/customer_display_settings_screen.h"
#include "displays/ui/customer_display_view.h"
#include "kit/navigator.h"
#include "platform/window_facility.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

using namespace velk;
using namespace velk::core;
using namespace velk::displays;

namespace {

// Draws the guests' display and its settings screen from made-up data, with no till behind them.
// Pictures are painted in code and, where a path is needed, saved into one temporary folder, which
// is created on first use and removed when the program ends, so the paths stay good for the whole
// run. For the display, an entry combines a snapshot, which says what phase the guest sees, with a
// look, which holds name, logo and promos, and showDisplay() puts both into a view. For the
// settings, showDisplaySettings() builds a display service with the given settings and opens the
// screen over it, after which an entry may supply its own monitors.
QTemporaryDir &displayGalleryFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// The file format follows from the suffix of the name. Entries that ask for the same picture again
// overwrite the file with the same content, so the path they share stays valid.
QString savedPicture(const QString &name, const QImage &image)
{
    const QString path = displayGalleryFolder().filePath(name);
    image.save(path);
    return path;
}

// The number picks the colours without a range check, so it must be 0, 1 or 2; it also goes into
// the file name, which keeps the three promos apart.
QString promoPicture(int n)
{
    static const QList<std::pair<QColor, QColor>> tones{
        {QColor(0xF5, 0x9E, 0x0B), QColor(0xB4, 0x23, 0x18)},
        {QColor(0x10, 0xB9, 0x81), QColor(0x06, 0x4E, 0x3B)},
        {QColor(0x63, 0x66, 0xF1), QColor(0x1E, 0x1B, 0x4B)},
    };
    // A new image holds undefined pixels; the gradient fill below covers all of it, so no separate
    // fill is needed.
    QImage image(1600, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 1600, 900);
    ground.setColorAt(0, tones[n].first);
    ground.setColorAt(1, tones[n].second);
    painter.fillRect(image.rect(), ground);
    painter.setPen(Qt::NoPen);
    // White at an alpha of 60 out of 255 lets the gradient show through, so the circles pick up
    // the tones of each promo.
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawEllipse(QPointF(1150, 420), 320, 320);
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawEllipse(QPointF(380, 640), 200, 200);
    // The painter lets go of the image before it is saved, so that all drawing has reached it.
    painter.end();
    return savedPicture(QStringLiteral("promo-%1.png").arg(n), image);
}

// The logo for the settings screen, which takes a file path; the display itself gets the bytes of
// receiptLogo() instead.
QImage logoImage()
{
    // The format carries alpha and the image is cleared to transparent, so the area around the
    // circle and the letters shows whatever lies under the logo.
    QImage image(480, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0x9E, 0x0B));
    painter.drawEllipse(QRectF(10, 10, 180, 180));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(120);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(10, 10, 180, 180), Qt::AlignCenter, QStringLiteral("V"));
    painter.setPen(QColor(0xF5, 0x9E, 0x0B));
    font.setPixelSize(90);
    painter.setFont(font);
    // The text starts at x = 210, 20 pixels to the right of the circle, which ends at 190, and has
    // the remaining 270 pixels of the width.
    painter.drawText(QRectF(210, 10, 270, 180), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("elk"));
    return image;
}

// The receipt's logo as the till sends it: black dots on white, as BMP.
// Drawn in colour and only then made two-tone: the painter spreads a large
// fill over the shared pool's threads, and in a picture of one bit per dot
// two of them may rewrite the same byte at once, losing dots (a notch in
// the "C" now and then under load).
QByteArray receiptLogo()
{
    QImage image(384, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(80);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("CAFÉ"));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The threshold turns each grey edge pixel of the letters into plain black or white; a dither
    // pattern would leave scattered dots around them. The buffer writes straight into the byte
    // array that is returned.
    image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither).save(&buffer, "BMP");
    return bytes;
}

QString qrPicture()
{
    // Without the QR library (a gallery copied away from its modules) the
    // picture is a blank square instead of a code that was never made.
    const QrMatrix matrix =
        QrMatrix::encode(QStringLiteral("https://pay.example/velk/42?amount=84000")).value_or(QrMatrix());
    const int module = 10;
    // A QR code needs a light margin of four modules on each side for scanners to find it. A code
    // of 29 modules thus gives (29 + 8) * 10 = 370 pixels; an empty matrix leaves just the margin,
    // 80 pixels square.
    const int quiet = 4;
    const int side = (matrix.size + 2 * quiet) * module;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int r = 0; r < matrix.size; ++r) {
        for (int c = 0; c < matrix.size; ++c) {
            if (matrix.isDark(r, c))
                painter.fillRect((c + quiet) * module, (r + quiet) * module, module, module, Qt::black);
        }
    }
    painter.end();
    return savedPicture(QStringLiteral("qr-click.png"), image);
}

// The stage's language as the guests' one: ru, vi or ar.
QString guestLocale(const gallery::Stage &stage)
{
    return stage.language.isEmpty() ? QStringLiteral("ru") : stage.language;
}

// Amounts are in hundredths of the currency unit: 2 × 18 000 is 36 000 and is stored as 3'600'000.
// Titles exist in Arabic and Vietnamese, and any other locale gets the Russian ones. The four
// lines cover a detail text, a promo price with a badge, a weighed item and a plain item.
QList<DisplayLine> sampleLines(const QString &locale)
{
    const bool vi = locale == u"vi";
    const bool ar = locale == u"ar";
    QList<DisplayLine> lines;
    lines.append({.title = ar   ? QStringLiteral("لاتيه")
                           : vi ? QStringLiteral("Cà phê sữa")
                                : QStringLiteral("Латте"),
                  .detail = ar ? QStringLiteral("2 × 18 000 · حليب الشوفان")
                               : QStringLiteral("2 × 18 000 · овсяное молоко"),
                  .qty = 2,
                  .amount = 3'600'000});
    // The full price exceeds the amount by 300'000, which is the promo saving that orderSnapshot()
    // states; change the two together.
    lines.append({.title = ar   ? QStringLiteral("كرواسون")
                           : vi ? QStringLiteral("Bánh sừng bò")
                                : QStringLiteral("Круассан"),
                  .qty = 1,
                  .amount = 1'900'000,
                  .fullAmount = 2'200'000,
                  .badge = ar ? QStringLiteral("عرض الصباح") : QStringLiteral("Утренняя акция")});
    // Weight times price has to match the amount: 0.640 × 25 000 = 16 000, stored as 1'600'000. A
    // weighed line sets no quantity, as its detail text carries the weight.
    lines.append({.title = ar   ? QStringLiteral("تفاح")
                           : vi ? QStringLiteral("Táo")
                                : QStringLiteral("Яблоки"),
                  .detail = QStringLiteral("0,640 kg × 25 000"),
                  .weighed = true,
                  .amount = 1'600'000});
    lines.append({.title = ar   ? QStringLiteral("عصير برتقال")
                           : vi ? QStringLiteral("Nước cam")
                                : QStringLiteral("Апельсиновый сок"),
                  .qty = 1,
                  .amount = 2'400'000});
    return lines;
}

// Each flag fills one part of the look, and a part that is off keeps its default. Asking for
// promos paints and saves the three pictures anew.
CustomerDisplayLook sampleLook(bool promos, bool logo, bool name)
{
    CustomerDisplayLook look;
    if (name)
        look.venueName = QStringLiteral("Кофейня «Велк»");
    if (logo)
        look.logoPicture = receiptLogo();
    if (promos)
        look.promoPaths = {promoPicture(0), promoPicture(1), promoPicture(2)};
    return look;
}

CustomerDisplaySnapshot orderSnapshot(const gallery::Stage &stage)
{
    CustomerDisplaySnapshot s;
    s.phase = CustomerDisplayPhase::building;
    s.locale = guestLocale(stage);
    s.currency = QStringLiteral("сум");
    s.lines = sampleLines(s.locale);
    // The subtotal is the sum of the lines at full price: 3'600'000 + 2'200'000 + 1'600'000 +
    // 2'400'000. Taking off the promo saving and the discount of 5% leaves 9'010'000, and the
    // rounding of 45 is subtracted to reach 9'009'955. The figures are typed in, not computed, so
    // a change in sampleLines() has to be carried over here.
    s.subtotal = 9'800'000;
    s.promoSavings = 300'000;
    s.discount = 490'000;
    s.rounding = 45;
    s.total = 9'009'955;
    return s;
}

CustomerDisplayView *showDisplay(gallery::Stage &stage, const CustomerDisplaySnapshot &snapshot,
                                 const CustomerDisplayLook &look)
{
    // The view sits in a plain page because the navigator is given a page to push; with no margins
    // it fills that page to the edges.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *view = new CustomerDisplayView(page);
    column->addWidget(view);
    stage.navigator->push(page);
    // The state is set only once the layout has given the view a real width, so the contents are
    // laid out for the final size and not for that of a fresh widget.
    gallery::waitUntil([view] { return view->width() > 100; });
    view->setState(snapshot, look);
    return view;
}

// Keeps the order's lines and sums and adds the payment on top. The amount to pay is a figure of
// its own and is not read from the snapshot's total.
CustomerDisplaySnapshot paymentSnapshot(const gallery::Stage &stage, qint64 paid, qint64 received,
                                        bool qr = false)
{
    CustomerDisplaySnapshot s = orderSnapshot(stage);
    s.phase = CustomerDisplayPhase::payment;
    const qint64 toPay = 9'000'000;
    DisplayPayment payment;
    payment.methodLabel = qr                            ? QStringLiteral("Click")
                          : guestLocale(stage) == u"ar" ? QStringLiteral("نقدًا")
                                                        : QStringLiteral("Наличные");
    payment.toPay = toPay;
    payment.paid = paid;
    // Both differences stop at zero, so paying too much never shows a negative rest. With
    // 4'000'000 already paid, 5'000'000 of 9'000'000 remains.
    payment.remaining = std::max<qint64>(0, toPay - paid);
    payment.received = received;
    // Change is counted against what is still to be paid, not against the whole sum: 10'000'000
    // received with nothing paid before gives 1'000'000. Zero received means that no cash was
    // entered, and the change is then zero as well.
    payment.change = received > 0 ? std::max<qint64>(0, received - payment.remaining) : 0;
    if (qr)
        payment.qrPath = qrPicture();
    s.payment = payment;
    return s;
}

// The thanks page gets no lines and no sums, only the change; zero stands for a payment without
// change.
CustomerDisplaySnapshot thanksSnapshot(const gallery::Stage &stage, qint64 change)
{
    CustomerDisplaySnapshot s;
    s.phase = CustomerDisplayPhase::thanks;
    s.locale = guestLocale(stage);
    s.currency = QStringLiteral("сум");
    s.change = change;
    return s;
}

} // namespace

VELK_GALLERY_ENTRY("customer-display", "idle-promos", [](gallery::Stage &stage) {
    CustomerDisplaySnapshot s = CustomerDisplaySnapshot::idle();
    // idle() is given no language, so the stage's one is set afterwards.
    s.locale = guestLocale(stage);
    showDisplay(stage, s, sampleLook(true, true, true));
});

VELK_GALLERY_ENTRY("customer-display", "idle-brand", [](gallery::Stage &stage) {
    CustomerDisplaySnapshot s = CustomerDisplaySnapshot::idle();
    s.locale = guestLocale(stage);
    showDisplay(stage, s, sampleLook(false, true, true));
});

// A default look has no name, logo or promos, which leaves the welcome text alone on the page.
VELK_GALLERY_ENTRY("customer-display", "idle-welcome", [](gallery::Stage &stage) {
    CustomerDisplaySnapshot s = CustomerDisplaySnapshot::idle();
    s.locale = guestLocale(stage);
    showDisplay(stage, s, CustomerDisplayLook());
});

VELK_GALLERY_ENTRY("customer-display", "building", [](gallery::Stage &stage) {
    showDisplay(stage, orderSnapshot(stage), sampleLook(false, true, true));
});

VELK_GALLERY_ENTRY("customer-display", "payment", [](gallery::Stage &stage) {
    showDisplay(stage, paymentSnapshot(stage, 0, 0), sampleLook(false, true, true));
});

VELK_GALLERY_ENTRY("customer-display", "payment-part", [](gallery::Stage &stage) {
    showDisplay(stage, paymentSnapshot(stage, 4'000'000, 0), sampleLook(false, true, true));
});

VELK_GALLERY_ENTRY("customer-display", "payment-change", [](gallery::Stage &stage) {
    // The change here comes to 1'000'000, the same sum that the "thanks" entry shows, so the two
    // pictures read as one sale.
    showDisplay(stage, paymentSnapshot(stage, 0, 10'000'000), sampleLook(false, true, true));
});

VELK_GALLERY_ENTRY("customer-display", "qr", [](gallery::Stage &stage) {
    showDisplay(stage, paymentSnapshot(stage, 0, 0, true), sampleLook(false, false, true));
});

VELK_GALLERY_ENTRY("customer-display", "thanks", [](gallery::Stage &stage) {
    showDisplay(stage, thanksSnapshot(stage, 1'000'000), sampleLook(false, true, true));
});

VELK_GALLERY_ENTRY("customer-display", "thanks-no-change", [](gallery::Stage &stage) {
    showDisplay(stage, thanksSnapshot(stage, 0), sampleLook(false, true, true));
});

namespace {

// The settings screen over a display service of its own that never opens a
// window (it is not started).
CustomerDisplaySettingsScreen *showDisplaySettings(gallery::Stage &stage, CustomerDisplaySettings settings)
{
    // Kept to the end of the run: the screen holds on to it.
    auto *windows = new WindowFacility;
    // The facility must exist first, since the display takes it by reference; only then can it
    // become the display's child. The menu callback returns a null pointer, so there is no menu
    // behind this display.
    auto *display = new CustomerDisplay(
        *windows, [] { return std::shared_ptr<const Menu>(); }, stage.window);
    // The service goes first, its windows' facility with it.
    windows->setParent(display);
    // The settings are in place before the screen is built over the display, so it opens with them
    // already set.
    QCoro::waitFor(display->update(std::move(settings)));
    auto *screen = new CustomerDisplaySettingsScreen(*display);
    stage.navigator->push(screen);
    // Entries call showMonitors() on the returned screen. Waiting for the screen's own load first
    // keeps that load from coming in after the monitors they supply.
    gallery::waitUntil([screen] { return screen->width() > 100 && screen->monitorsLoaded(); });
    return screen;
}

// Sets the id, size and name only; other fields of the monitor keep their defaults.
MonitorInfo galleryMonitor(const QString &id, QSize size, const QString &name)
{
    MonitorInfo monitor;
    monitor.id = id;
    monitor.size = size;
    monitor.name = name;
    return monitor;
}

} // namespace

// Default settings and no showMonitors() call: the monitor list is left as the screen loaded it.
VELK_GALLERY_ENTRY("customer-display-settings", "disabled",
                   [](gallery::Stage &stage) { showDisplaySettings(stage, CustomerDisplaySettings()); });

VELK_GALLERY_ENTRY("customer-display-settings", "one-monitor", [](gallery::Stage &stage) {
    CustomerDisplaySettings settings;
    settings.enabled = true;
    showDisplaySettings(stage, settings)
        ->showMonitors({galleryMonitor(QStringLiteral("0"), QSize(1920, 1080), QStringLiteral("eDP-1"))},
                       QStringLiteral("0"));
});

VELK_GALLERY_ENTRY("customer-display-settings", "two-monitors", [](gallery::Stage &stage) {
    CustomerDisplaySettings settings;
    settings.enabled = true;
    // The stored id "7" matches neither of the monitors given below, "0" and "1", which is how the
    // entry shows a chosen monitor that is gone.
    settings.displayId = QStringLiteral("7");
    settings.language = QStringLiteral("uz");
    showDisplaySettings(stage, settings)
        ->showMonitors({galleryMonitor(QStringLiteral("0"), QSize(1920, 1080), QStringLiteral("eDP-1")),
                        galleryMonitor(QStringLiteral("1"), QSize(1280, 800), QStringLiteral("HDMI-1"))},
                       QStringLiteral("0"));
});

VELK_GALLERY_ENTRY("customer-display-settings", "pictures", [](gallery::Stage &stage) {
    CustomerDisplaySettings settings;
    settings.enabled = true;
    // The pictures are saved to disk before the settings are handed over, because the settings
    // carry only paths. The QR picture is kept under the key of its payment method.
    settings.logoPath = savedPicture(QStringLiteral("logo.png"), logoImage());
    settings.promoPaths = {promoPicture(0), promoPicture(1), promoPicture(2)};
    settings.qrPaths.insert(QStringLiteral("click"), qrPicture());
    showDisplaySettings(stage, settings)
        ->showMonitors({galleryMonitor(QStringLiteral("0"), QSize(1920, 1080), QStringLiteral("eDP-1")),
                        galleryMonitor(QStringLiteral("1"), QSize(1280, 800), QStringLiteral("HDMI-1"))},
                       QStringLiteral("0"));
});
