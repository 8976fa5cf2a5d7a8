// Gallery entries of the cash shift's actions: the X and Z report windows
// at both paper widths, the receipt-cashier chooser and the closing question.
#include "gallery.h"

#include "core/menu/menu.h"
#include "i18n/receipt_cashier_l.h"
#include "i18n/tools_l.h"
#include "kit/confirm_action.h"
#include "kit/navigator.h"
#include "till/receipts/receipt_cashier_option.h"
#include "till/shift/close_shift_route.h"
#include "till/shift/shift_report_lines.h"
#include "till/ui/dialogs/till_dialogs.h"
#include "till/ui/shift/shift_report_view.h"

using namespace velk;
using namespace velk::platform;
using namespace velk::i18n;
using namespace velk::core;
using namespace velk::till;
using namespace velk::kit;

namespace {

// The figures agree with one another, so change them together. Cash 600000 and card 634568 make
// the revenue of 1234568, which over 42 orders gives an average check of 29394. Opening cash
// 100000, sales 600000 and deposits 20000 make 720000 expected, and the counted 718750 falls 1250
// short.
const char *const kReport = R"({
    "openedAt": "2026-03-02T04:05:00.000Z", "locationName": "Велк Центр",
    "revenue": 1234568, "orderCount": 42, "averageCheck": 29394, "tips": 12000, "serviceCharge": 0,
    "refunds": 5000, "byMethod": {"cash": 600000, "card_terminal": 634568},
    "openingCash": 100000, "cashSales": 600000, "deposits": 20000, "withdrawals": 0, "cashRefunds": 0,
    "expectedCash": 720000, "countedCash": 718750, "discrepancy": -1250})";

// The same figures serve all four report entries; isZ picks both the lines and the window's title.
void report(gallery::Stage &stage, bool isZ, int width)
{
    // Only the currency is filled in; the rest of the menu keeps its defaults, so no service or
    // menu load is needed.
    Menu menu;
    menu.currency = u"UZS"_qs;
    const QStringList lines = shiftReportLines(json::parse(QByteArray(kReport)), u"Тимур Юсупов"_qs,
                                               menu.currency, width, isZ, &menu);
    // The window must get the width the lines were laid out for, 48 or 32.
    showShiftReport(stage.navigator, isZ ? toolsL().shiftClosed : toolsL().xReport, lines, width);
}

} // namespace

VELK_GALLERY_ENTRY("shift-report", "z-48", [](gallery::Stage &stage) { report(stage, true, 48); });
VELK_GALLERY_ENTRY("shift-report", "z-32", [](gallery::Stage &stage) { report(stage, true, 32); });
VELK_GALLERY_ENTRY("shift-report", "x-48", [](gallery::Stage &stage) { report(stage, false, 48); });
VELK_GALLERY_ENTRY("shift-report", "x-32", [](gallery::Stage &stage) { report(stage, false, 32); });

// The user u-owner is in both lists and the other two only in staff, so the chooser is shown with
// a person who appears twice in its source.
VELK_GALLERY_ENTRY("receipt-cashier", "chooser", [](gallery::Stage &stage) {
    const Json candidates = json::parse(QByteArray(R"({
        "onShift": [{"id": "u-owner", "name": "Азиза Каримова"}],
        "staff": [{"id": "u-owner", "name": "Азиза Каримова"}, {"id": "u-cashier", "name": "Тимур Юсупов"},
                  {"id": "u-cook", "name": "Дильшод Рахимов"}]})"));
    // The name given here is that of u-cashier, who is not on shift.
    const QList<ReceiptCashierOption> options =
        ReceiptCashierOption::listFrom(candidates, u"Тимур Юсупов"_qs);
    // Every option returns a group, so none is left ungrouped. The selection is tested against the
    // name of u-owner, not the name listFrom was given.
    pickOption(
        stage.navigator, [](const ReceiptCashierOption &o) { return o.label; }, options,
        receiptCashierL().prompt,
        OptionPick<ReceiptCashierOption>{
            .group = [](const ReceiptCashierOption &o) { return std::optional<QString>(o.group); },
            .isSelected =
                [](const ReceiptCashierOption &o) {
                    return o.isSelected(u"user"_qs, u"Азиза Каримова"_qs);
                }});
});

// Only the route's static message builder is called, with 1200 in UZS, so the question can be
// shown with no shift open and no service running.
VELK_GALLERY_ENTRY("close-shift", "question", [](gallery::Stage &stage) {
    const ToolsL &t = toolsL();
    confirmAction(stage.navigator, {.title = t.closeShiftQuestion,
                                    .message = CloseShiftRoute::confirmMessage(1200, u"UZS"_qs),
                                    .confirmLabel = t.closeShift,
                                    .cancelLabel = t.keepOpen,
                                    .danger = true});
});
