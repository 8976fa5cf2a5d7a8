#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"
#include "printing/printer_settings.h"
#include "till/payment/payment_result.h"
#include "till/session/till_opening.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace velk::floor {

// What the tables screen and the orders board open of the till and the sign-in. The composition
// root implements it once (setFloorScreenSeams); while none is set, a table
// flow that needs one of these ends where it would open it, as if it had been
// left.
class FloorScreenSeams
{
public:
    virtual ~FloorScreenSeams() = default;

    // The till over the context for a table's order; completes once the till
    // has closed.
    virtual QCoro::Task<> openTill(QWidget *context, ServiceClient api, RosterUser user,
                                   TillOpening opening) = 0;
    // The payment dialog for `due` in `currency`; `extras`: it may add the
    // location's service charge and a tip. None when it was left.
    virtual QCoro::Task<std::optional<PaymentResult>> takePayment(QWidget *context, QString currency,
                                                                  qint64 due, bool extras) = 0;
    // The prepayment dialog for part of `total`: the payments, none when it
    // was left. `roundTotals`: whole units only.
    virtual QCoro::Task<std::optional<Json>> takePrepayment(QWidget *context, QString currency, qint64 total,
                                                            bool roundTotals) = 0;
    // A slip on screen with its print button captioned `printLabel`;
    // completes when it is closed.
    virtual QCoro::Task<> showSlip(QWidget *context, QString title, QStringList lines,
                                   PrinterSettings printer, QString printLabel) = 0;
    // The PIN sign-in of the location, for leaving tables that are the only
    // route.
    virtual QWidget *loginScreen(const QString &locationId) = 0;
};

// The run's seams, or none before the composition root sets them.
FloorScreenSeams *floorScreenSeams();
void setFloorScreenSeams(FloorScreenSeams *seams);

} // namespace velk::floor
