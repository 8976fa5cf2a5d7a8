/*
 * Declares the till's actions and pages that the office pages may start; installComposition
 * registers one instance through setTillToolSeams. Shift and cash actions are tasks, so a caller
 * can await their end, while the page openers are void and give no sign of whether a page was
 * shown.
 */
#pragma once

#include "office/ui/till_tool_seams.h"

using namespace velk::core;
using namespace velk::office;

namespace velk {

// The till's cash and shift actions and service screens for the office
// pages, as the till's area has them.
class AppTillToolSeams : public TillToolSeams
{
public:
    QCoro::Task<std::optional<QDateTime>> personalOpenSince(ServiceClient api, RosterUser user) override;
    // The only method here that takes a completion callback; its other callers rely on the task
    // ending.
    QCoro::Task<> personalShift(QWidget *context, ServiceClient api, std::function<void()> onDone,
                                RosterUser user) override;
    QCoro::Task<> cashOp(QWidget *context, bool deposit, RosterUser user) override;
    QCoro::Task<> xReport(QWidget *context, ServiceClient api, RosterUser user) override;
    QCoro::Task<> openShift(QWidget *context, RosterUser user) override;
    QCoro::Task<> closeShift(QWidget *context, ServiceClient api, RosterUser user) override;
    QCoro::Task<> openDrawer(QWidget *context, RosterUser user) override;
    void openWaiterDebts(QWidget *context, ServiceClient api, RosterUser user) override;
    void openReceipts(QWidget *context, ServiceClient api, RosterUser user) override;
    void openStopList(QWidget *context, ServiceClient api, RosterUser user) override;
    void openPrinterSettings(QWidget *context) override;
    void openCustomerDisplaySettings(QWidget *context) override;
};

} // namespace velk
