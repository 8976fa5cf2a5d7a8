/*
 * Tells a service refusal from other failures by rethrowing the stored exception and catching it
 * by type; a null pointer throws nothing and ends in the caller's text or false.
 */
#include "till/refusal_or.h"

#include "core/service/api_rejected.h"

namespace velk::till {

QString refusalOr(const std::exception_ptr &failure, const QString &otherwise)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiRejected &refused) {
        return refused.text();
    } catch (...) {
    }
    return otherwise;
}

bool isRefusal(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiRejected &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace velk::till
