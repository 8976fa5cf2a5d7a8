/*
 * Fetches the location's fiscal jobs and posts each outcome back under the job's own path, both
 * through the shared client's request.
 */
#include "core/service/fiscal_job_requests.h"

#include "core/http/http.h"
#include "core/http/url_encoding.h"

namespace velk::core {

QCoro::Task<Json> FiscalJobRequests::fiscalJobs() const
{
    const HttpAnswer answer = co_await request("GET", posPath() + QStringLiteral("/fiscal-jobs"));
    // Tested before parsing, so an error page that is not JSON gives an empty list and not a parse
    // failure.
    if (answer.status != 200)
        co_return Json::array();
    const Json body = json::parse(answer.body);
    if (!body.is_object())
        throw JsonShapeError("fiscal jobs: expected an object");
    const auto jobs = body.find("jobs");
    if (jobs == body.end() || !jobs->is_array())
        throw JsonShapeError("\"jobs\": expected a list");
    co_return *jobs;
}

QCoro::Task<> FiscalJobRequests::reportFiscalJob(QString jobId, Json result) const
{
    // Encoded as one segment, a slash in the id adds no path level.
    co_await request("POST", posPath() + QStringLiteral("/fiscal-jobs/") + url::segment(jobId),
                     std::move(result));
}

} // namespace velk::core
