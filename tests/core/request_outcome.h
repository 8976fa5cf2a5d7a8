#pragma once

#include "core/http/http.h"
#include "core/json.h"
#include "core/service/api_rejected.h"

#include <QByteArray>
#include <QString>

#include <optional>

using namespace velk;
using namespace velk::core;

// What a request came to, in a form a table row can state.
struct RequestOutcome
{
    QString kind;     // ok, rejected, status, format, shape, timeout, connection, failure
    QByteArray value; // ok: what the call returned, as text; status: the failure's text
    int status = 0;
    QString error; // rejected: error text, "<none>" when absent
    QString code;  // rejected: code, "<none>" when absent
    QString text;  // rejected: text form
};

inline QString orNone(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("<none>");
}

template <typename Fn> RequestOutcome outcomeOf(Fn call)
{
    RequestOutcome out;
    try {
        out.value = call();
        out.kind = QStringLiteral("ok");
    } catch (const ApiRejected &e) {
        out.kind = QStringLiteral("rejected");
        out.status = e.status();
        out.error = orNone(e.error());
        out.code = orNone(e.code());
        out.text = e.text();
    } catch (const StatusFailure &e) {
        out.kind = QStringLiteral("status");
        out.value = e.message().toUtf8();
        out.status = e.status();
    } catch (const RequestTimeout &) {
        out.kind = QStringLiteral("timeout");
    } catch (const ConnectionFailure &) {
        out.kind = QStringLiteral("connection");
    } catch (const JsonFormatError &) {
        out.kind = QStringLiteral("format");
    } catch (const JsonShapeError &e) {
        out.kind = QStringLiteral("shape");
        out.value = e.what();
    } catch (const RequestFailure &e) {
        out.kind = QStringLiteral("failure");
        out.value = e.message().toUtf8();
    }
    return out;
}
