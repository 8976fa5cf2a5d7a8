#pragma once

#include "standin.h"

// The service's fiscal job queue of every location, kept in the stand-in's
// state ("fiscalJobs"). Every paired device of a location polls it, so a
// listed job is leased to the device that asked (known by its token): no
// other device is handed it until the lease runs out or the device reports.
namespace standin {

class FiscalQueue
{
public:
    // At most this many jobs per listing.
    static constexpr int kListLimit = 5;
    // Longer than five bridge time-outs with their reports: a device that
    // holds a lease has had time to print and report every job of its list.
    static constexpr qint64 kLeaseMs = 3 * 60 * 1000;

    explicit FiscalQueue(StandIn &service)
        : m_service(service)
    {}

    // Queues a job for the location; `link` ({"orderId"}, and "refundId" for
    // a refund) says where the fiscal sign goes. Returns the job's id.
    QString enqueue(const QString &locationId, Json input, Json link = Json::object());
    // A paid order, or one refund of it, at a location whose seed has a
    // fiscalModuleId; nothing elsewhere.
    void enqueueSale(const Json &order);
    void enqueueRefund(const Json &order, const Json &refund);

    // The jobs listed to `holder` now: those it already holds, then queued
    // ones and ones whose lease ran out, in queue order, each leased anew.
    Json listFor(const QString &locationId, const QString &holder);

    // A report ends the lease: ok means done (the sign and link go to the
    // order), retryable back in the queue, anything else failed. 404 for a
    // job the location does not have, 409 for one that is no longer open or
    // for a failure reported late, once another device holds the job.
    Reply report(const QString &locationId, const QString &jobId, const QString &holder, const Json &result);

    // Every job of the location, as stored.
    Json jobs(const QString &locationId) const;

private:
    Json *find(const QString &locationId, const QString &jobId);
    StandIn &m_service;
};

} // namespace standin
