/*
 * Decides which groups and tiles the office home shows for a set of facts, what they say and what
 * a tap asks for. Two constant tables hold the content, one of groups and one of tiles, and their
 * rows carry small functions that work out texts and visibility from the facts. cabinetGroups
 * joins the two tables into plain values with a callback bound to each tile, and
 * searchCabinetGroups narrows such a list without asking the facts again. ordersDestination stands
 * apart from the tables and answers for the orders button. Nothing is kept between calls, so a
 * changed shift, user or language shows only when the groups are built anew.
 */
#include "office/cabinet_catalogue.h"

#include "core/office_widget_rules.h"
#include "i18n/aggregators_l.h"
#include "i18n/ai_assistant_l.h"
#include "i18n/attendance_l.h"
#include "i18n/cabinet_l.h"
#include "i18n/customer_display_l.h"
#include "i18n/customers_l.h"
#include "i18n/discounts_l.h"
#include "i18n/kitchen_plan_l.h"
#include "i18n/messages_l.h"
#include "i18n/notifications_l.h"
#include "i18n/orders_l.h"
#include "i18n/payroll_l.h"
#include "i18n/pickup_board_l.h"
#include "i18n/staff_messages_l.h"
#include "i18n/stock_expiry_l.h"
#include "i18n/tools_l.h"
#include "i18n/transfers_l.h"
#include "office/shift_status_lines.h"
#include "office/tile_icons.h"

#include <QVariant>

#include <optional>

namespace velk::office {

namespace {

using Facts = CabinetFacts;

// Only joins tiles to their group; the order on the home comes from the rows of kGroups, not from
// here. A new value needs a row there, as cabinetGroups starts from the group rows and would never
// reach tiles whose group has none.
enum class Group { Personal, Guests, Services, Menu, Stock, Staff, Account, Finance, Till };

// A group: how it looks and what its status line says.
struct GroupRow
{
    // Each group has one row in kGroups. A second row with the same value would show the group
    // twice, with the same tiles in both.
    Group group;
    QChar icon;
    // A function and not a text, because the table is built once while the title depends on the
    // current language or, for the personal group, on the acting user's name. As a plain function
    // pointer it takes only lambdas without captures.
    QString (*title)(const Facts &);
    // Written as 0xAARRGGBB, with the alpha byte first: 0xFF1CB48D is opaque, with red 28, green
    // 180 and blue 141.
    QRgb colour;
    // None means that the group has no status line. The lambdas used here spell out their return
    // type, since a function pointer accepts no lambda whose return type merely converts to the
    // optional.
    std::optional<QString> (*status)(const Facts &);
    // Set for the personal group alone; like `wide`, it is passed on unchanged and decides nothing
    // in this code.
    bool centredStatus;
    // Set for the till group alone.
    bool wide;
};

// A tile: its group, the name its cell goes by, its icon, where its label
// comes from, who sees it and what a tap does.
struct TileRow
{
    // Must match a row of kGroups. Tiles of different groups may be mixed in the table without
    // effect; only the order among tiles of one group shows.
    Group group;
    // Plain Latin-1 text, the same in every language, unlike the label. It need not be unique in
    // the table: "tileShift" stands in two rows, but one asks for an open shift and the other for
    // none, so a home never holds both.
    const char *name;
    QChar icon;
    // Worked out at every build, so a label may follow the facts, as those of the personal shift
    // and of the messages do.
    QString (*label)(const Facts &);
    // Called without a null check, so a tile for everyone names `always` here. It only hides the
    // tile; nothing in this code tests the permission again when the tile is tapped.
    bool (*shown)(const Facts &);
    // Handed to the caller's `run` on a tap. Rows that differ only in state need different
    // actions, as opening and closing the till shift do.
    CabinetAction action;
};

// Fills the `shown` column for tiles without a condition. They also keep their group on the home:
// a user without a single permission or access type still gets the personal group with three
// tiles, and the services and account groups with two each.
bool always(const Facts &)
{
    return true;
}

// Fills the `status` column for groups without a status line, so that cabinetGroups can call every
// row's function unchecked. It gives none and not an empty text, which would be a line with
// nothing in it.
std::optional<QString> noStatus(const Facts &)
{
    return std::nullopt;
}

// The order of the rows is the order on the home. The personal group has to stay the first row:
// cabinetGroups does no sorting, and since its tiles are shown to everyone it is never dropped.
const GroupRow kGroups[] = {
    {Group::Personal, tileIcon::nameBadge, [](const Facts &f) { return f.user.name; }, 0xFFAF52DE,
     [](const Facts &f) -> std::optional<QString> { return personalShiftStatus(f.personalSince); }, true,
     false},
    {Group::Guests, tileIcon::groupOfPeople, [](const Facts &) { return cabinetL().guestsGroup; }, 0xFF3F6E9E,
     noStatus, false, false},
    {Group::Services, tileIcon::gears, [](const Facts &) { return cabinetL().servicesGroup; }, 0xFF5E5CE6,
     noStatus, false, false},
    {Group::Menu, tileIcon::knifeAndFork, [](const Facts &) { return cabinetL().menuGroup; }, 0xFF0F766E,
     noStatus, false, false},
    {Group::Stock, tileIcon::stockBoxes, [](const Facts &) { return cabinetL().stockGroup; }, 0xFF0284C7,
     noStatus, false, false},
    {Group::Staff, tileIcon::peopleOutline, [](const Facts &) { return cabinetL().staffGroup; }, 0xFF8572B8,
     noStatus, false, false},
    {Group::Account, tileIcon::personWithGear, [](const Facts &) { return cabinetL().accountGroup; },
     0xFF475569, noStatus, false, false},
    {Group::Finance, tileIcon::wallet, [](const Facts &) { return cabinetL().financeGroup; }, 0xFFA2845E,
     noStatus, false, false},
    {Group::Till, tileIcon::pointOfSale, [](const Facts &) { return toolsL().tillGroup; }, 0xFF1CB48D,
     [](const Facts &f) -> std::optional<QString> {
         // The receipt cashier's name falls back to the user's name, so it is filled in even while
         // no shift is open and cannot tell the two cases apart. The shift's id goes along and
         // can.
         return cashShiftStatus(f.shiftId, f.shiftOpenedAt, f.shiftManagerName, f.receiptCashierName);
     },
     false, true},
};

// In each group in the order shown. A screen that is built adds its row.
const TileRow kTiles[] = {
    // Personal: every tile always.
    {Group::Personal, "tilePersonalShift", tileIcon::clock,
     [](const Facts &f) {
         // Names what a tap would do next: with a known start the label offers closing, without
         // one opening. The start is also none while the service has not answered yet, so the tile
         // offers opening until then. The action is the same in both cases, and the choice between
         // them is made where it runs.
         return f.personalSince ? attendanceL().closePersonalShift : attendanceL().openPersonalShift;
     },
     always, CabinetAction::PersonalShift},
    {Group::Personal, "tilePersonalPage", tileIcon::personOutline,
     [](const Facts &) { return attendanceL().personalPageTile; }, always, CabinetAction::PersonalPage},
    {Group::Personal, "tileMessages", tileIcon::envelope,
     [](const Facts &f) {
         // With 3 unread messages the label is the title followed by " · 3"; with 0 it is the
         // title alone. The count is part of the label, so the search sees it and `run` receives
         // it too.
         const QString title = messagesL().title;
         return f.unreadMessages > 0 ? title + QStringLiteral(" · ") + QString::number(f.unreadMessages)
                                     : title;
     },
     always, CabinetAction::Messages},

    // Guests.
    {Group::Guests, "tileReservations", tileIcon::calendarWithTick,
     [](const Facts &) { return cabinetL().reservations; },
     [](const Facts &f) {
         // Both switches must be on, and either workplace will do. The brackets matter: && binds
         // tighter than ||, so without them waiter access alone would show the tile with both
         // switches off. Without a menu every switch is off, which hides the tile before the first
         // sync.
         return f.caps().tableService && f.caps().reservationsEnabled &&
                (f.opens(QStringLiteral("till")) || f.opens(QStringLiteral("waiter")));
     },
     CabinetAction::Reservations},
    {Group::Guests, "tileDeliveries", tileIcon::deliveryScooter,
     [](const Facts &) { return ordersL().deliveriesTab; },
     [](const Facts &f) { return f.opens(QStringLiteral("till")); }, CabinetAction::Deliveries},
    {Group::Guests, "tileWaitlist", tileIcon::groupOfPeople,
     [](const Facts &) { return cabinetL().waitlist; },
     [](const Facts &f) {
         // The same test as for reservations but for their switch: a location with table service
         // that takes no reservations still has its queue.
         return f.caps().tableService &&
                (f.opens(QStringLiteral("till")) || f.opens(QStringLiteral("waiter")));
     },
     CabinetAction::Waitlist},
    {Group::Guests, "tileCustomers", tileIcon::contactCard, [](const Facts &) { return customersL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("guests.view")); }, CabinetAction::Customers},
    {Group::Guests, "tileReviews", tileIcon::starOutline, [](const Facts &) { return cabinetL().reviews; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::Reviews},

    // Services.
    {Group::Services, "tileDashboard", tileIcon::dashboard,
     [](const Facts &) { return cabinetL().dashboard; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::Dashboard},
    {Group::Services, "tileReports", tileIcon::barChart, [](const Facts &) { return cabinetL().reports; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::Reports},
    {Group::Services, "tileSalesForecast", tileIcon::lineChart,
     [](const Facts &) { return cabinetL().salesForecast; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::SalesForecast},
    {Group::Services, "tileKitchenPlan", tileIcon::clipboard,
     [](const Facts &) { return kitchenPlanL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::KitchenPlan},
    {Group::Services, "tileAiAssistant", tileIcon::sparkles,
     [](const Facts &) { return aiAssistantL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::AiAssistant},
    {Group::Services, "tileAuditLog", tileIcon::historyClock,
     [](const Facts &) { return cabinetL().auditLog; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::AuditLog},
    {Group::Services, "tileStopList", tileIcon::prohibitionSign,
     [](const Facts &) { return toolsL().stopList; },
     [](const Facts &f) { return f.can(QStringLiteral("stoplist.manage")); }, CabinetAction::StopList},
    {Group::Services, "tileReceiptPrinter", tileIcon::printer,
     [](const Facts &) { return toolsL().receiptPrinter; }, always, CabinetAction::PrinterSettings},
    {Group::Services, "tileCustomerDisplay", tileIcon::television,
     [](const Facts &) { return customerDisplayL().tile; }, always, CabinetAction::CustomerDisplaySettings},
    {Group::Services, "tileLabels", tileIcon::qrCode, [](const Facts &) { return cabinetL().printLabels; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::Labels},
    // The kitchen display goes by the same name in every language.
    {Group::Services, "tileKds", tileIcon::cookingPot, [](const Facts &) { return QStringLiteral("KDS"); },
     [](const Facts &f) { return f.caps().kdsEnabled && f.opens(QStringLiteral("kds")); },
     CabinetAction::KitchenDisplay},
    {Group::Services, "tilePickup", tileIcon::desktopMonitor,
     [](const Facts &) { return cabinetL().orderPickup; },
     [](const Facts &f) {
         // Till access is enough here, while the KDS tile above asks for kitchen access. The
         // switch counts for an owner as well: an owner passes the access test, but not a feature
         // that is off.
         return f.caps().kdsEnabled && (f.opens(QStringLiteral("kds")) || f.opens(QStringLiteral("till")));
     },
     CabinetAction::Pickup},

    // Menu.
    {Group::Menu, "tileDishes", tileIcon::knifeAndFork, [](const Facts &) { return cabinetL().dishes; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::Dishes},
    {Group::Menu, "tileGoods", tileIcon::box, [](const Facts &) { return cabinetL().goods; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::Goods},
    {Group::Menu, "tileSemiFinished", tileIcon::noodleBowl,
     [](const Facts &) { return cabinetL().semiFinished; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::SemiFinished},
    {Group::Menu, "tileIngredients", tileIcon::leaf, [](const Facts &) { return cabinetL().ingredients; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::Ingredients},
    {Group::Menu, "tileModifiers", tileIcon::sliders, [](const Facts &) { return cabinetL().modifiers; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::Modifiers},
    // The scales' own table speaks three languages; the home's, all ten.
    {Group::Menu, "tileSizeScales", tileIcon::ruler, [](const Facts &) { return cabinetL().sizeScales; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::SizeScales},
    {Group::Menu, "tileCategories", tileIcon::layers, [](const Facts &) { return cabinetL().categories; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::Categories},
    {Group::Menu, "tileQuickMenus", tileIcon::starOutline, [](const Facts &) { return cabinetL().sets; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::QuickMenus},
    // Only where the location sells its own assortment (off without a menu).
    {Group::Menu, "tileAssortment", tileIcon::checklist, [](const Facts &) { return cabinetL().assortment; },
     [](const Facts &f) { return f.caps().menuScoped && f.can(QStringLiteral("menu.manage")); },
     CabinetAction::Assortment},
    {Group::Menu, "tileMenuStations", tileIcon::shopFront, [](const Facts &) { return cabinetL().stations; },
     [](const Facts &f) { return f.can(QStringLiteral("menu.manage")); }, CabinetAction::MenuStations},
    {Group::Menu, "tilePriceLists", tileIcon::percentSign,
     [](const Facts &) { return cabinetL().priceLists; },
     [](const Facts &f) { return f.can(QStringLiteral("pricing.manage")); }, CabinetAction::PriceLists},
    {Group::Menu, "tileDiscounts", tileIcon::percentSign, [](const Facts &) { return discountsL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("promotions.manage")); }, CabinetAction::Discounts},
    {Group::Menu, "tilePromotions", tileIcon::giftCard, [](const Facts &) { return cabinetL().promotions; },
     [](const Facts &f) { return f.can(QStringLiteral("promotions.manage")); }, CabinetAction::Promotions},

    // Stock.
    {Group::Stock, "tilePurchaseOrders", tileIcon::shoppingCart,
     [](const Facts &) { return cabinetL().purchaseOrders; },
     [](const Facts &f) { return f.can(QStringLiteral("suppliers.manage")); }, CabinetAction::PurchaseOrders},
    {Group::Stock, "tileSuppliers", tileIcon::deliveryTruck,
     [](const Facts &) { return cabinetL().suppliers; },
     [](const Facts &f) { return f.can(QStringLiteral("suppliers.manage")); }, CabinetAction::Suppliers},
    {Group::Stock, "tileTransfers", tileIcon::swapArrows, [](const Facts &) { return transfersL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("stock.manage")); }, CabinetAction::Transfers},
    {Group::Stock, "tileStockCounts", tileIcon::stockBoxes,
     [](const Facts &) { return cabinetL().stockCount; },
     [](const Facts &f) { return f.can(QStringLiteral("stock.manage")); }, CabinetAction::StockCounts},
    {Group::Stock, "tileStockLevels", tileIcon::layers, [](const Facts &) { return cabinetL().stockLevels; },
     [](const Facts &f) { return f.can(QStringLiteral("stock.manage")); }, CabinetAction::StockLevels},
    {Group::Stock, "tileStockExpiry", tileIcon::calendarCrossed,
     [](const Facts &) { return stockExpiryL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("stock.manage")); }, CabinetAction::StockExpiry},
    {Group::Stock, "tileWhatToBuy", tileIcon::cartWithPlus,
     [](const Facts &) { return cabinetL().whatToBuy; },
     [](const Facts &f) { return f.can(QStringLiteral("stock.manage")); }, CabinetAction::PurchaseForecast},

    // Staff.
    {Group::Staff, "tileStaff", tileIcon::peopleOutline, [](const Facts &) { return cabinetL().staff; },
     [](const Facts &f) { return f.can(QStringLiteral("staff.manage")); }, CabinetAction::Staff},
    {Group::Staff, "tilePositions", tileIcon::nameBadge, [](const Facts &) { return cabinetL().accessRoles; },
     [](const Facts &f) { return f.can(QStringLiteral("staff.manage")); }, CabinetAction::Positions},
    {Group::Staff, "tileSchedule", tileIcon::monthCalendar,
     [](const Facts &) { return cabinetL().workSchedule; },
     [](const Facts &f) { return f.can(QStringLiteral("staff.manage")); }, CabinetAction::Schedule},
    {Group::Staff, "tilePayroll", tileIcon::moneySign, [](const Facts &) { return payrollL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("payroll.manage")); }, CabinetAction::Payroll},
    {Group::Staff, "tileAttendance", tileIcon::clock,
     [](const Facts &) { return attendanceL().editAttendanceTile; },
     [](const Facts &f) { return f.can(QStringLiteral("staff.manage")); }, CabinetAction::Attendance},
    {Group::Staff, "tileStaffMessages", tileIcon::speechBubbles,
     [](const Facts &) { return staffMessagesL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("messages.send")); }, CabinetAction::StaffMessages},

    // Finance.
    {Group::Finance, "tileExpenses", tileIcon::wallet, [](const Facts &) { return cabinetL().expenses; },
     [](const Facts &f) { return f.can(QStringLiteral("expenses.manage")); }, CabinetAction::Expenses},
    {Group::Finance, "tileCashFlow", tileIcon::swapArrows, [](const Facts &) { return cabinetL().cashFlow; },
     [](const Facts &f) { return f.can(QStringLiteral("reports.view")); }, CabinetAction::CashFlow},
    {Group::Finance, "tileAccountantExport", tileIcon::table,
     [](const Facts &) { return cabinetL().forAccountant; },
     [](const Facts &f) {
         // Needs both permissions at once. With only the first a user sees the expenses tile, with
         // only the second the cash flow tile, and in neither case this one.
         return f.can(QStringLiteral("expenses.manage")) && f.can(QStringLiteral("reports.view"));
     },
     CabinetAction::AccountantExport},

    // Account.
    {Group::Account, "tileLocations", tileIcon::apartment, [](const Facts &) { return cabinetL().locations; },
     [](const Facts &f) { return f.can(QStringLiteral("locations.manage")); }, CabinetAction::Locations},
    {Group::Account, "tileFloorPlan", tileIcon::map, [](const Facts &) { return cabinetL().floorPlan; },
     [](const Facts &f) { return f.caps().tableService && f.can(QStringLiteral("floor.manage")); },
     CabinetAction::FloorEditor},
    {Group::Account, "tileLoginCover", tileIcon::picture, [](const Facts &) { return cabinetL().loginCover; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::LoginCover},
    {Group::Account, "tileAppUpdate", tileIcon::downloadIntoTray,
     [](const Facts &) { return cabinetL().appUpdate; }, always, CabinetAction::AppUpdate},
    {Group::Account, "tileReceiptSettings", tileIcon::longReceipt,
     [](const Facts &) { return cabinetL().receipt; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::ReceiptSettings},
    {Group::Account, "tilePickupBoard", tileIcon::television,
     [](const Facts &) { return pickupBoardL().barTitle; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); },
     CabinetAction::PickupBoardSettings},
    {Group::Account, "tilePaymentMethods", tileIcon::banknotes,
     [](const Facts &) { return cabinetL().paymentMethods; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::PaymentMethods},
    {Group::Account, "tileAggregators", tileIcon::deliveryScooter,
     [](const Facts &) { return aggregatorsL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::Aggregators},
    {Group::Account, "tileKitchenStations", tileIcon::printer,
     [](const Facts &) { return cabinetL().kitchenStations; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::KitchenStations},
    {Group::Account, "tileNotifications", tileIcon::bell,
     [](const Facts &) { return notificationsL().title; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::Notifications},
    {Group::Account, "tileSettings", tileIcon::gear, [](const Facts &) { return cabinetL().settings; },
     [](const Facts &f) { return f.can(QStringLiteral("settings.manage")); }, CabinetAction::Settings},
    {Group::Account, "tileHelpCentre", tileIcon::questionInCircle,
     [](const Facts &) { return cabinetL().helpCentre; }, always, CabinetAction::HelpCentre},

    // Till: the tests are the office's (an owner passes); the actions check
    // the plain permission list again when they run.
    {Group::Till, "tileCashIn", tileIcon::banknotes, [](const Facts &) { return toolsL().cashIn; },
     [](const Facts &f) { return f.can(QStringLiteral("cash.manage")); }, CabinetAction::CashIn},
    {Group::Till, "tileCashOut", tileIcon::moneyCrossedOut, [](const Facts &) { return toolsL().cashOut; },
     [](const Facts &f) { return f.can(QStringLiteral("cash.manage")); }, CabinetAction::CashOut},
    {Group::Till, "tileXReport", tileIcon::barChart, [](const Facts &) { return toolsL().xReport; },
     [](const Facts &f) { return f.can(QStringLiteral("cash.manage")); }, CabinetAction::XReport},
    // One place, opening or closing as the shift stands.
    {Group::Till, "tileShift", tileIcon::lockWithClock, [](const Facts &) { return toolsL().openShift; },
     [](const Facts &f) { return !f.shiftId && f.can(QStringLiteral("shift.manage")); },
     CabinetAction::OpenShift},
    {Group::Till, "tileShift", tileIcon::lockWithClock, [](const Facts &) { return toolsL().closeShift; },
     [](const Facts &f) { return f.shiftId && f.can(QStringLiteral("shift.manage")); },
     CabinetAction::CloseShift},
    {Group::Till, "tileReceiptCashier", tileIcon::nameBadge,
     [](const Facts &) { return cabinetL().receiptCashier; },
     [](const Facts &f) { return f.shiftId && f.can(QStringLiteral("shift.manage")); },
     CabinetAction::ReceiptCashier},
    {Group::Till, "tileDrawer", tileIcon::inboxTray, [](const Facts &) { return toolsL().openDrawer; },
     [](const Facts &f) { return f.can(QStringLiteral("cash.manage")); }, CabinetAction::OpenDrawer},
    {Group::Till, "tileReceipts", tileIcon::longReceipt, [](const Facts &) { return toolsL().receipts; },
     [](const Facts &f) { return f.can(QStringLiteral("order.pay")); }, CabinetAction::Receipts},
    {Group::Till, "tileReturns", tileIcon::returnBox, [](const Facts &) { return cabinetL().goodsReturn; },
     [](const Facts &f) { return f.shiftId && f.can(QStringLiteral("refund.unlinked")); },
     CabinetAction::Returns},
    {Group::Till, "tileWaiterDebts", tileIcon::handWithHeart,
     [](const Facts &) { return toolsL().waiterCash; },
     [](const Facts &f) { return f.can(QStringLiteral("order.pay")) && f.caps().waiterCashEnabled; },
     CabinetAction::WaiterDebts},
};

// Group titles and tile labels both go through here, so one rule decides for both. The shared
// search takes a list of values; this one holds a single text, so a hit can come from nowhere
// else.
bool matches(const QString &query, const QString &text)
{
    return officeSearchMatch(query, {QVariant(text)});
}

} // namespace

// Goes through the whole tile table once for each group row, so the result follows the order of
// kGroups and, within a group, that of kTiles. The facts are read only during the call; the tiles
// keep copies of what they need, and the caller may drop the facts afterwards.
QList<TileGroup> cabinetGroups(const CabinetFacts &facts, const CabinetRun &run)
{
    QList<TileGroup> groups;
    for (const GroupRow &row : kGroups) {
        // Title and status are worked out before it is known whether the group keeps a tile, so
        // their functions must cope with any facts: the till's status is asked for even when the
        // user sees no till tile. Designated initialisers have to follow the order of the fields
        // in TileGroup, or the build fails.
        TileGroup group{.icon = row.icon,
                        .title = row.title(facts),
                        .colour = row.colour,
                        .subtitle = row.status(facts),
                        .centredSubtitle = row.centredStatus,
                        .wide = row.wide};
        for (const TileRow &tile : kTiles) {
            // The group is compared first, so a tile's own test runs only for its own group, once
            // per build.
            if (tile.group != row.group || !tile.shown(facts))
                continue;
            // Taken once, so that the text shown and the text later given to `run` cannot differ,
            // even if the language or the facts change before the tap.
            const QString label = tile.label(facts);
            // The callback captures by value, because the loop's variables are gone long before a
            // tap. Each tile holds its own copy of `run`, so whatever `run` refers to must live as
            // long as the tiles. An empty `run` goes unnoticed here and throws
            // std::bad_function_call at the tap.
            group.tiles.append({.icon = tile.icon,
                                .label = label,
                                .action = [run, action = tile.action, label] { run(action, label); },
                                .name = QString::fromLatin1(tile.name)});
        }
        // A group is left out here and not earlier, because only the finished loop tells whether
        // any tile passed. Moving is fine, as the next round starts with a new group.
        if (!group.tiles.isEmpty())
            groups.append(std::move(group));
    }
    return groups;
}

// Works on groups already built for the user, so no permission is asked: what the user may not use
// is not in the list to be found. The order stays, and the given list is left as it was. Suppose a
// query matches no title and two labels in one group of five tiles: the result is that group
// alone, holding those two.
QList<TileGroup> searchCabinetGroups(const QList<TileGroup> &groups, const QString &query)
{
    // A query of three blanks becomes empty and keeps everything; blanks around a word do not
    // reach the match.
    const QString trimmed = query.trimmed();
    // Decided here, so that an empty query does not depend on how the shared search treats one.
    if (trimmed.isEmpty())
        return groups;
    QList<TileGroup> kept;
    for (const TileGroup &group : groups) {
        // The title goes first, since a hit keeps tiles whose own labels do not match. Going on to
        // the next group then keeps this one from being added a second time. The personal group's
        // title is the user's name, so searching for that name brings up the whole group.
        if (matches(trimmed, group.title)) {
            kept.append(group);
            continue;
        }
        // Starts from a full copy so that the icon, colour, status line and layout stay as on the
        // home; only the copy loses its tiles.
        TileGroup some = group;
        some.tiles.clear();
        // The kept tiles are copies with their actions, so a tap on a search result runs the same
        // as on the home.
        for (const GroupTile &tile : group.tiles) {
            if (matches(trimmed, tile.label))
                some.tiles.append(tile);
        }
        // When no title and no label matches, every group ends here and the result is an empty
        // list.
        if (!some.tiles.isEmpty())
            kept.append(std::move(some));
    }
    return kept;
}

// Till access wins over waiter access, so a user with both is led to the till. An owner passes
// every access type and therefore always gets the till, whatever the menu's switches say.
OrdersDestination ordersDestination(const CabinetFacts &facts)
{
    // Asks nothing of the menu, so the till is reachable before the first sync.
    if (facts.opens(QStringLiteral("till")))
        return OrdersDestination::Till;
    if (!facts.opens(QStringLiteral("waiter")))
        return OrdersDestination::None;
    // All switches are off without a menu, so a user with waiter access alone has no orders button
    // until one has been synced.
    const Capabilities caps = facts.caps();
    // Table service counts only with tables to show, while waiter mode is enough by itself. With
    // table service on, 12 tables lead to the tables and 0 tables to none; with waiter mode on,
    // even 0 tables lead there.
    if ((caps.tableService && facts.tableCount() > 0) || caps.waiterMode)
        return OrdersDestination::WaiterTables;
    return OrdersDestination::None;
}

} // namespace velk::office
