#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QDateTime>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace velk::office {

// The till's cash and shift actions and its service screens as the office
// pages start them (the till's tools, the office home's tiles). Each action
// checks its own permission and reports by toasts over `context`, stopping
// once `context` has gone. The composition root implements it once; while
// none is set, the tiles do nothing.
class TillToolSeams
{
public:
    virtual ~TillToolSeams() = default;

    // Since when the user's personal shift is open (local time), none when
    // it is closed; a failure raises.
    virtual QCoro::Task<std::optional<QDateTime>> personalOpenSince(ServiceClient api, RosterUser user) = 0;
    // Clock-in or clock-out after a question; `onDone` after either went through.
    virtual QCoro::Task<> personalShift(QWidget *context, ServiceClient api, std::function<void()> onDone,
                                        RosterUser user) = 0;
    virtual QCoro::Task<> cashOp(QWidget *context, bool deposit, RosterUser user) = 0;
    virtual QCoro::Task<> xReport(QWidget *context, ServiceClient api, RosterUser user) = 0;
    virtual QCoro::Task<> openShift(QWidget *context, RosterUser user) = 0;
    virtual QCoro::Task<> closeShift(QWidget *context, ServiceClient api, RosterUser user) = 0;
    virtual QCoro::Task<> openDrawer(QWidget *context, RosterUser user) = 0;
    // Screens pushed over the context.
    virtual void openWaiterDebts(QWidget *context, ServiceClient api, RosterUser user) = 0;
    virtual void openReceipts(QWidget *context, ServiceClient api, RosterUser user) = 0;
    virtual void openStopList(QWidget *context, ServiceClient api, RosterUser user) = 0;
    virtual void openPrinterSettings(QWidget *context) = 0;
    // This device's guests' display.
    virtual void openCustomerDisplaySettings(QWidget *context) = 0;
};

// The run's seams, or none before the composition root sets them.
TillToolSeams *tillToolSeams();
void setTillToolSeams(TillToolSeams *seams);

} // namespace velk::office
