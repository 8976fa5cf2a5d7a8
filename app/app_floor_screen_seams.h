/*
 * Declares what the floor's tables screen can ask of the till and the sign-in; installComposition
 * registers one instance through setFloorScreenSeams. The class has no data members, so a call
 * leaves nothing behind in it.
 */
#pragma once

#include "floor/ui/tables/floor_screen_seams.h"

using namespace velk::core;
using namespace velk::printing;
using namespace velk::till;
using namespace velk::floor;

namespace velk {

// The tables screen's till and sign-in as the run has them.
class AppFloorScreenSeams : public FloorScreenSeams
{
public:
    // Values rather than references: a suspended coroutine may outlast its caller's arguments, so
    // its frame needs its own copies.
    QCoro::Task<> openTill(QWidget *context, ServiceClient api, RosterUser user,
                           TillOpening opening) override;
    QCoro::Task<std::optional<PaymentResult>> takePayment(QWidget *context, QString currency, qint64 due,
                                                          bool extras) override;
    QCoro::Task<std::optional<Json>> takePrepayment(QWidget *context, QString currency, qint64 total,
                                                    bool roundTotals) override;
    QCoro::Task<> showSlip(QWidget *context, QString title, QStringList lines, PrinterSettings printer,
                           QString printLabel) override;
    QWidget *loginScreen(const QString &locationId) override;
};

} // namespace velk
