#pragma once

#include "standin.h"

#include <optional>

// Each area of the service installs its routes; the stand-in calls them all.
namespace standin {
void installBasicRoutes(StandIn &service);
void installAuthRoutes(
    StandIn &service); // pairing, registration, device tokens, sign-in, the menu snapshot and roster
void installTillRoutes(StandIn &service);        // orders, shifts, cash
void installTablesRoutes(StandIn &service);      // tables, bookings, customers and location settings
void installMenuSetupRoutes(StandIn &service);   // back-office menu setup
void installIngredientRoutes(StandIn &service);  // ingredients and semi-finished products (stock items)
void installStockRoutes(StandIn &service);       // stock, purchasing and transfers
void installOfficeRoutes(StandIn &service);      // staff, organisation and reports
void installKitchenPlanRoutes(StandIn &service); // the kitchen's production plan
void installPayrollRoutes(StandIn &service);     // the month's payroll and its entries
void installEventRoutes(StandIn &service);       // the event stream
void installUpdateRoutes(StandIn &service);      // the app update manifest and installers
void installSignInRoutes(StandIn &service);      // the default cover of the PIN screen
void installFiscalRoutes(StandIn &service);      // the fiscal job queue
void installUploadRoutes(StandIn &service);      // the demo menu's pictures
void installMessageRoutes(StandIn &service);     // staff messages to the tills, the alert feed
void installForecastRoutes(StandIn &service);    // the sales forecast and what to buy

// The stock part of a location's report over [fromMs, toMs) (all time
// without bounds): each stock item's ledger, received purchases by supplier,
// write-offs by reason and the completed stock counts with their lines.
Json stockReportPart(StandIn &service, const QString &location, std::optional<qint64> fromMs,
                     std::optional<qint64> toMs);

// What the route files share.
inline const QString kMenuManage = QStringLiteral("menu.manage");
inline const QString kPromotionsManage = QStringLiteral("promotions.manage");
inline const QString kPricingManage = QStringLiteral("pricing.manage");
inline const QString kSettingsManage = QStringLiteral("settings.manage");

// Text into the JSON of an answer.
inline std::string str(const QString &text)
{
    return text.toStdString();
}

// The location of a route under /api/pos/{loc}/.
inline QString locationOf(const Request &request)
{
    return request.params.value(QStringLiteral("loc"));
}
} // namespace standin
