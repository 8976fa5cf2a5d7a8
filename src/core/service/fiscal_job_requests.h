#pragma once

#include "core/service/service_client.h"
#include "platform/namespaces.h"

namespace velk::core {

// The location's fiscal job queue: the jobs the service hands this device and
// the outcome of each. Both go out with the device's token: the service leases
// each listed job to the device that asked, so no two devices print it.
class FiscalJobRequests : public ServiceClient
{
public:
    using ServiceClient::ServiceClient;

    // The body's `jobs` list; any status but 200 gives none. A body that is not
    // a JSON object with a list there fails (JsonFormatError, JsonShapeError).
    QCoro::Task<Json> fiscalJobs() const;
    // The outcome of one job; the service keeps the fiscal sign or queues the
    // job again. Fails as the shared client does; the answer is not read.
    QCoro::Task<> reportFiscalJob(QString jobId, Json result) const;
};

} // namespace velk::core
