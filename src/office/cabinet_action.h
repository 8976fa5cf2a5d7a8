#pragma once

#include "platform/namespaces.h"

namespace velk::office {

// What an office home tile does when tapped: the screen it opens over the
// home or the till action it runs, for the acting user. The catalogue says
// which; the office home carries it out (the screens are widgets, the
// catalogue is not). A screen that takes a title gets the tile's label.
enum class CabinetAction {
    PersonalShift, // clock in or out; the home asks the status again after either
    PersonalPage,
    Messages,   // the till messages, in the office look
    Deliveries, // the orders board on its deliveries tab
    Reservations,
    Waitlist, // the walk-in queue
    StopList,
    Customers,
    Reports, // the reports, on their first tab
    Dashboard,
    CashFlow,
    SalesForecast,
    PurchaseForecast, // what to buy; takes the tile's label as its title
    AccountantExport, // the period's documents for the accountant
    AuditLog,         // what staff did, page by page
    PrinterSettings,
    CustomerDisplaySettings, // this device's guests' display
    Labels,
    PurchaseOrders,
    Suppliers,
    Transfers,
    Dishes, // the products list of dishes
    Goods,  // the products list of goods
    StockCounts,
    StockLevels,
    StockExpiry,
    Categories,
    SemiFinished,
    Ingredients,
    Modifiers,
    QuickMenus,
    Assortment,
    SizeScales,
    PriceLists,
    Discounts,
    Promotions,
    Reviews,
    Aggregators,
    PaymentMethods,
    KitchenStations,
    KitchenDisplay,
    Pickup,       // the counter's hand-out screen
    MenuStations, // the menu's products by kitchen station
    KitchenPlan,  // the day's production plan of the kitchen
    Staff,
    Positions,
    Schedule, // the weekly shift schedule
    Payroll,
    Attendance, // the timesheet
    Expenses,
    Locations,
    FloorEditor,
    LoginCover,
    AppUpdate,
    ReceiptSettings,
    PickupBoardSettings, // the guest board's look, call and television link
    Settings,
    CashIn,
    CashOut,
    XReport,
    OpenShift,
    CloseShift,
    ReceiptCashier,
    OpenDrawer,
    Receipts,
    Returns,
    WaiterDebts,
    StaffMessages, // the messages managers send to the tills
    Notifications, // the owner's alerts of the last seven days
    HelpCentre,    // the built-in manual; takes the tile's label as its title
    AiAssistant,   // the chat about the location's sales
};

} // namespace velk::office
