#pragma once

#include <QString>

#include <exception>
#include <optional>

#include "platform/namespaces.h"

namespace velk::till {

// The refund of a paid receipt, its decisions apart from the dialogs: the
// amount offered and taken, what a failed request leads to, and the
// clientUuid of each attempt. An attempt whose answer never came and that
// was not queued keeps its clientUuid for a retry of the same receipt,
// amount, method and reason, so that a refund the service made but could
// not report is not made twice; any other outcome forgets it.
class RefundPlan
{
public:
    // What a refund that got no success leads to.
    enum class After { Queue, Refused, NeedsConnection };

    struct Attempt
    {
        QString orderId;
        qint64 amount = 0;
        QString method;
        QString reason;
        bool operator==(const Attempt &) const = default;
    };

    // Whole currency units the keypad offers at most: the refundable total
    // rounded up, so that a total with cents can be refunded whole.
    static qint64 maxUnits(qint64 total);
    // The minor units refunded for the typed units: never above the total.
    static qint64 amountFor(qint64 units, qint64 total);
    // A refused request is reported; any other failure is queued when the
    // location works offline, else it needs the connection.
    static After afterFailure(std::exception_ptr failure, bool canQueue);

    // The clientUuid for an attempt: the unanswered one's for the same
    // attempt, else a new one.
    QString clientUuidFor(const Attempt &attempt);
    // The attempt's answer never came and nothing was queued: keep its
    // clientUuid for a retry.
    void keepForRetry(const Attempt &attempt, const QString &clientUuid);
    // Answered, refused or queued: the next attempt is a new refund.
    void settle();

private:
    std::optional<std::pair<Attempt, QString>> m_unanswered;
};

} // namespace velk::till
