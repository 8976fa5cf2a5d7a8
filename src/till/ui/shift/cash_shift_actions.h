#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kit/screen_namespaces.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace velk::till {

// The cash shift's actions as the tools and the office home start them.
// Each checks the acting user's permission, asks what it needs in the
// till's dialogs, talks to the service or queues in the outbox, and ends
// with a toast over `context`; after every wait it stops without a word when
// `context` has gone. The open shift is the offline store's.

// Opening cash on the keypad; opened on the service, or on this till when
// the service gives no answer and the location works offline. `onDone`
// after either.
QCoro::Task<> openShiftAction(QWidget *context, std::function<void()> onDone, RosterUser user);
// Replays the outbox first; then the counted cash and a confirmation; the
// service's closing shows the Z report, and `onDone` follows when its
// window closes. Goes to the outbox instead while money entries still wait
// (offline work only), or when the service gives no answer.
QCoro::Task<> closeShiftAction(QWidget *context, ServiceClient api, std::function<void()> onDone,
                               RosterUser user);
// Cash in (`deposit`) or out: the amount and a reason, queued for the
// service, never sent directly.
QCoro::Task<> cashOpAction(QWidget *context, bool deposit, RosterUser user);
// Replays the outbox, then shows the service's X report.
QCoro::Task<> xReportAction(QWidget *context, ServiceClient api, RosterUser user);
// Kicks the drawer through the receipt printer. No shift needed.
QCoro::Task<> openDrawerAction(QWidget *context, RosterUser user);
// Whose name receipts print as cashier, chosen from the service's staff.
QCoro::Task<> receiptCashierAction(QWidget *context, ServiceClient api, RosterUser user);

} // namespace velk::till
