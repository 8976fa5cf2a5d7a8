#pragma once

#include "core/service/service_client.h"
#include "platform/namespaces.h"
#include "till/returns/refund_plan.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace velk::sync {
class OfflineStore;
}

namespace velk::till {

// A refund of a paid receipt the cashier has confirmed, sent: the request
// under the plan's clientUuid for the attempt. Without an answer, where the
// location works offline, it goes to the outbox under the same clientUuid and
// the receipt's row in the shift's cached list is lowered by it; a refusal
// comes back with the service's text; else the cashier is asked for a
// connection and the clientUuid is kept for a retry of the same refund. The
// plan is shared: the step ends with it even when the screen that started it
// has closed meanwhile.
class RefundSending
{
public:
    // What the cashier is told.
    enum class Told { Refunded, Queued, Refused, NeedsConnection };

    struct Sent
    {
        Told told = Told::Refunded;
        QString refusal; // the service's text of a refusal
    };

    struct Refund
    {
        RefundPlan::Attempt attempt;
        qint64 number = 0; // the receipt's, for the queued entry
        QString userId;
        bool canQueue = false;
        // The cached list a queued refund lowers the receipt's row of; none:
        // no list is shown.
        std::optional<QString> rows;
    };

    // `store` takes a queued refund (its outbox) and the lowered row (its
    // list caches); it outlives the step.
    static QCoro::Task<Sent> send(OfflineStore &store, ServiceClient api, std::shared_ptr<RefundPlan> plan,
                                  Refund refund);
};

} // namespace velk::till
