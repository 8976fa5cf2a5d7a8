#pragma once

#include "core/service_client.h"

#include <QString>

namespace velk::inline core {

// One back-office collection at "<location>/<name>": a row created or changed
// (the answer's `member` object, which must be there) and a row deleted (only
// 200 succeeds). Every request names the acting user. Await each request in
// the expression that makes the resource: it does not outlive it.
class OfficeResource
{
public:
    OfficeResource(const ServiceClient &client, QString name, const char *member = nullptr);

    // POST of `fields` with `userId`.
    QCoro::Task<Json> create(Json fields, QString userId) const;
    // PATCH of `fields` (which hold the row's `id`) with `userId`.
    QCoro::Task<Json> update(Json fields, QString userId) const;
    // DELETE with the row and the acting user in the query.
    QCoro::Task<> remove(QString id, QString userId) const;

    // "?userId=<id>" and "?id=<id>&userId=<id>", the values encoded.
    static QString userQuery(const QString &userId);
    static QString rowQuery(const QString &id, const QString &userId);

private:
    QCoro::Task<Json> write(QString method, Json fields, QString userId) const;

    ServiceClient m_client;
    QString m_path;
    const char *m_member;
};

} // namespace velk::inline core
