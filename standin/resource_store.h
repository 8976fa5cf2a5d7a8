#pragma once

#include "standin.h"

#include <optional>

// The back office's rows, kept generically: each kind of row is a list of
// JSON objects with an "id", per location (or per organisation), inside the
// service state so that reset() brings back the seed.
//
// A row pointer lives only until a key is added to a map above it: make every
// store a handler needs before holding on to a row of one of them.
namespace standin {

class ResourceStore
{
public:
    // `scope` is a location id, or "org" for rows the organisation shares.
    ResourceStore(StandIn &service, const QString &scope, const char *resource);

    Json &rows();
    Json *find(const QString &id);
    // The fields without `userId` and `action`: merged into the row with the
    // same `id`, or a new row with a fresh id when there is none.
    Json &upsert(const Json &fields);
    bool remove(const QString &id);
    // Rows in the order of `ids`; the others keep their order after them.
    void reorder(const Json &ids);

private:
    StandIn &m_service;
    std::string m_scope;
    std::string m_resource;
};

// Text of a JSON member, "" when it is not a string.
QString textOf(const Json &object, const char *key);

// The acting user lacks the permission: 403 with the text under both
// `message` and `error` (what each answer rule of the client reads). Nothing
// when allowed.
std::optional<Reply> denied(const StandIn &service, const Request &request, const QString &permission);
std::optional<Reply> deniedFor(const StandIn &service, const QString &userId, const QString &permission);

// A refusal read by its `error`.
Reply refused(int status, const QString &error);

// The usual routes of one kind of row under /api/pos/{loc}/<path>:
// GET lists (`listKey`), or with ?id= answers the row (`rowKey`); POST saves
// (new or existing); PATCH updates an existing row; DELETE ?id= removes it.
// Writes answer the row under `rowKey`. Later routes of the same method and
// path replace these.
struct ResourceRoutes
{
    QString path;
    const char *resource;
    const char *listKey;
    const char *rowKey;
    QString permission;
};
void serveResource(StandIn &service, const ResourceRoutes &routes);

// The parts of a multipart/form-data body; none when it is not one.
struct FormPart
{
    QString name;
    std::optional<QString> fileName;
    QByteArray contentType;
    QByteArray data;
};
std::optional<QList<FormPart>> formParts(const Request &request);

} // namespace standin
