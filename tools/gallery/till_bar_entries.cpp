// Gallery entries of the till's bottom bar at the widths it meets (360, 400,
// 600 and 1280), its "Ещё" sheet, and the slip preview of a receipt.
#include "gallery.h"

#include "kit/edge_fade_scroll.h"
#include "kit/navigator.h"
#include "kit/theme.h"
#include "printing/printer_settings.h"
#include "till/bar/till_bar_inputs.h"
#include "till/ui/receipts/slip_preview.h"
#include "till/ui/screen/till_bottom_bar.h"

#include <QCoreApplication>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace velk;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::kit;
using namespace Qt::StringLiterals;

namespace {

// Gives a till with most of its buttons in use, as the starting point for the bar entries. The
// caller passes wide, since it has to match the width of the window.
TillBarInputs busyOrder(bool wide)
{
    TillBarInputs in;
    in.due = 12'345'600;
    in.currency = u"UZS"_s;
    in.wide = wide;
    in.itemCount = 4;
    in.tables = true;
    in.newOrders = 3;
    in.parkedCount = 1;
    in.priority = true;
    in.kitchen = true;
    in.hasLines = true;
    in.delivery = true;
    in.canPay = true;
    // As the run has them: the tables, and no orders board yet.
    in.tablesScreen = true;
    in.ordersBoard = false;
    return in;
}

// A till page with the bar along its foot, the window `width` wide.
TillBottomBar *barPage(gallery::Stage &stage, int width, int height = 260)
{
    // Resized before the page is pushed, so the bar is laid out at the tested width from the
    // start.
    stage.window->resize(width, height);
    auto *page = new QWidget;
    // A plain QWidget does not paint its palette's background unless this is on; the colour set
    // below would not show.
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(QColor::fromRgba(palette::tillPage)));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch takes all the free height, which pushes the bar down to the foot of the page.
    column->addStretch(1);
    auto *bar = new TillBottomBar(page);
    column->addWidget(bar);
    stage.navigator->push(page);
    // Widths from 900 up count as wide: 360, 400 and 600 give the narrow bar, 1280 the wide one.
    bar->setData(busyOrder(width >= 900));
    return bar;
}

} // namespace

// The height stays at the default 260 in these four entries, enough for the bar with a strip of
// page above it.
VELK_GALLERY_ENTRY("till-bar", "w360", [](gallery::Stage &stage) { barPage(stage, 360); });
VELK_GALLERY_ENTRY("till-bar", "w400", [](gallery::Stage &stage) { barPage(stage, 400); });
VELK_GALLERY_ENTRY("till-bar", "w600", [](gallery::Stage &stage) { barPage(stage, 600); });
VELK_GALLERY_ENTRY("till-bar", "w1280", [](gallery::Stage &stage) { barPage(stage, 1280); });

// The wide bar's row scrolled to its end: its last button stands before the
// pay button, none under it.
VELK_GALLERY_ENTRY("till-bar", "w1280-end", [](gallery::Stage &stage) {
    // Takes the stage's own size, so the window keeps it. The scrolled row belongs to the wide
    // bar, so that width has to be at least 900.
    TillBottomBar *bar = barPage(stage, stage.size.width(), stage.size.height());
    // Lets the pending layout run. Until then the scroll bar has no proper range, and moving it to
    // its maximum could leave the row at its start.
    QCoreApplication::processEvents();
    // A bar without such a row gives null, and the scrolling is skipped.
    if (auto *row = bar->findChild<EdgeFadeScroll *>()) {
        QScrollBar *scroll = row->scrollArea()->horizontalScrollBar();
        scroll->setValue(scroll->maximum());
    }
});

VELK_GALLERY_ENTRY("till-bar", "empty-order-w400", [](gallery::Stage &stage) {
    TillBottomBar *bar = barPage(stage, 400);
    // barPage has already filled the bar with the busy order, and this second setData replaces
    // that. The fields not reset here keep their busy values, such as three new orders and one
    // parked.
    TillBarInputs in = busyOrder(false);
    in.due = 0;
    in.itemCount = 0;
    in.hasLines = false;
    in.kitchen = false;
    in.priority = false;
    bar->setData(in);
});

// The taller window leaves the sheet room to open; the default height of 260 is meant for the bar
// alone.
VELK_GALLERY_ENTRY("till-bar", "more-sheet",
                   [](gallery::Stage &stage) { barPage(stage, 400, 720)->openMore(); });

VELK_GALLERY_ENTRY("slip-preview", "receipt", [](gallery::Stage &stage) {
    stage.window->resize(600, 900);
    PrinterSettings settings;
    settings.useWindows = false;
    settings.host = u"192.168.1.50"_s;
    // 32 is the slip's line width in characters, and the dashed rules below are exactly that long.
    // The long item name exceeds it, which shows the wrapping. The sums agree: 24 000 + 28 000 =
    // 52 000, and 60 000 paid leaves 8 000 change.
    settings.width = 32;
    const QStringList lines{u"B:Велк Центр"_s,
                            u"Чек № 12"_s,
                            u"--------------------------------"_s,
                            u"Чай зелёный 2 x 12 000   24 000"_s,
                            u"Латте с очень длинным названием, которое переносится 28 000"_s,
                            u"--------------------------------"_s,
                            u"B:ИТОГО                  52 000"_s,
                            u"Наличные                 60 000"_s,
                            u"Сдача                     8 000"_s};
    // The settings go straight to the preview and are not saved, so this entry leaves the stored
    // printer settings as they were.
    showSlipPreview(stage.navigator, u"Последний чек"_s, lines, settings);
});

VELK_GALLERY_ENTRY("slip-preview", "no-printer", [](gallery::Stage &stage) {
    stage.window->resize(600, 700);
    PrinterSettings settings;
    // The Windows route with an empty printer name stands for a till with no printer chosen.
    settings.useWindows = true;
    settings.windowsPrinter.clear();
    showSlipPreview(stage.navigator, u"Пречек"_s, {u"B:Пречек"_s, u"Чай зелёный      12 000"_s}, settings);
});
