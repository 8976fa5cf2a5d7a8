#pragma once

#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QList>
#include <QString>

#include <utility>

namespace velk::core {

// One back-office collection at "<location>/<name>", described once by its
// group: how its list answers and which member a written row comes back in.
// Every request names the acting user. The requests copy what they need, so
// a task may outlive the collection value that made it.
class OfficeCollection
{
public:
    // What a delete answers with: status 200 alone, or 200 with an object the
    // caller reads (what the service kept or detached).
    enum class Removal { Status, Answer };
    // Extra query items after `userId`, in order; values are encoded.
    using Filters = QList<std::pair<QString, QString>>;

    // `listKey` picks the list out of the answer; none reads the whole answer
    // as one object. `member` holds the written row; none gives the answer.
    OfficeCollection(const ServiceClient &client, const char *name, const char *listKey,
                     const char *member = nullptr, Removal removal = Removal::Status);

    // GET with the acting user (and the filters) in the query.
    QCoro::Task<Json> list(QString userId, Filters filters = {}) const;
    // That request's path, for a reader that takes the answer's bytes itself.
    QString listPath(const QString &userId, const Filters &filters = {}) const;
    // POST of `fields` with `userId`.
    QCoro::Task<Json> create(Json fields, QString userId) const;
    // PATCH of `fields` (which hold the row's `id`) with `userId`.
    QCoro::Task<Json> update(Json fields, QString userId) const;
    // DELETE with the row and the acting user in the query; the answer's
    // object for a collection whose delete answers, else an empty one.
    QCoro::Task<Json> remove(QString id, QString userId) const;

    // "?userId=<id>" and "?id=<id>&userId=<id>", the values encoded.
    static QString userQuery(const QString &userId);
    static QString rowQuery(const QString &id, const QString &userId);

private:
    QCoro::Task<Json> write(QString method, Json fields, QString userId) const;

    ServiceClient m_client;
    QString m_path;
    const char *m_listKey;
    const char *m_member;
    Removal m_removal;
};

} // namespace velk::core
