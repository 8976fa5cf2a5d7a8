/*
 * Declares what the till screen can ask of the other areas. The awaited methods take their
 * arguments by value so that they survive a suspension, while the ones that return a widget take
 * references they need only during the call.
 */
#pragma once

#include "till/ui/screen/till_screen_seams.h"

using namespace velk::platform;
using namespace velk::core;
using namespace velk::till;

namespace velk {

// The till screen's screens of other areas as the run has them.
class AppTillScreenSeams : public TillScreenSeams
{
public:
    QCoro::Task<> openTables(QWidget *context, ServiceClient api, RosterUser user) override;
    // Constant because openOrders in this class has a real OrdersScreen behind it; the two must
    // change together.
    bool hasOrdersBoard() const override { return true; }
    QCoro::Task<std::optional<Json>> openOrders(QWidget *context, ServiceClient api,
                                                RosterUser user) override;
    // An empty answer also covers a context without a navigator, so it must not be read as a table
    // being cleared.
    QCoro::Task<std::optional<TablePick>> pickTable(QWidget *context, QString userId,
                                                    std::optional<MenuTable> current) override;
    void showSupport(QWidget *context) override;
    QWidget *unlockScreen(const QString &locationId) override;
    QWidget *landingScreen(const QString &locationId, const RosterUser &user) override;
    QCoro::Task<std::optional<QString>> openTools(QWidget *context, ServiceClient api,
                                                  RosterUser user) override;
    QWidget *messagesEnvelope(ServiceClient api, RosterUser user, bool hideWhenNone) override;
};

} // namespace velk
