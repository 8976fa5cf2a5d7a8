/*
 * Keeps tables of JSON rows inside the service state and serves them over HTTP. serveResource
 * registers the handlers of a resource; each asks denied() for the permission first, then builds a
 * short-lived ResourceStore over the table at store, scope and resource, and reads or changes it.
 * The store holds no rows of its own, so two stores with the same scope and resource work on the
 * same data. formParts stands apart from the tables and splits a multipart request body into its
 * parts.
 */
#include "resource_store.h"

#include "platform/checked_json.h"

using namespace velk::platform;

namespace standin {

ResourceStore::ResourceStore(StandIn &service, const QString &scope, const char *resource)
    : m_service(service)
    , m_scope(scope.toStdString())
    , m_resource(resource)
{
    // The table exists from here on: later calls never add keys above rows
    // that callers may be pointing at (a new key can move a whole map).
    rows();
}

// Looks the table up afresh on each call. Whatever is not an array, including the null of a key
// just created, is replaced by an empty array, so callers can iterate and append without checking.
Json &ResourceStore::rows()
{
    Json &table = m_service.state()["store"][m_scope][m_resource];
    if (!table.is_array())
        table = Json::array();
    return table;
}

// The pointer leads into the table itself: adding, removing or reordering rows can invalidate it,
// so use it before any such change.
Json *ResourceStore::find(const QString &id)
{
    for (Json &row : rows()) {
        if (row.value("id", std::string()) == id.toStdString())
            return &row;
    }
    return nullptr;
}

// Merges into the row with the same id, or appends a new row. `fields` must be an object. A string
// id that is not in the table yet is kept for the new row; an id of another type is ignored and
// one is generated.
Json &ResourceStore::upsert(const Json &fields)
{
    Json *row = fields.contains("id") && fields["id"].is_string() ? find(textOf(fields, "id")) : nullptr;
    if (!row) {
        std::string id = fields.contains("id") && fields["id"].is_string() ? fields["id"].get<std::string>()
                                                                           : std::string();
        // Counting starts after the row count and skips ids in use: with rows x-1 and x-3 left, n
        // starts at 3, x-3 is taken, and the new row becomes x-4.
        for (size_t n = rows().size() + 1; id.empty() || find(QString::fromStdString(id)); ++n)
            id = m_resource + "-" + std::to_string(n);
        rows().push_back(Json{{"id", id}});
        row = &rows().back();
    }
    // The merge is shallow: a nested object replaces the old one whole, and keys absent from
    // `fields` keep their values. The id is skipped so that it stays the string set at creation,
    // which find() compares against.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() != "userId" && it.key() != "action" && it.key() != "id")
            (*row)[it.key()] = it.value();
    }
    return *row;
}

bool ResourceStore::remove(const QString &id)
{
    Json &table = rows();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->value("id", std::string()) == id.toStdString()) {
            table.erase(it);
            return true;
        }
    }
    return false;
}

// Puts the listed rows first, in the order of `ids`, and the others after them in their old order:
// rows a, b, c, d with ids c, a become c, a, b, d. Unknown or non-string ids are skipped, and no
// row is lost.
void ResourceStore::reorder(const Json &ids)
{
    Json ordered = Json::array();
    Json rest = rows();
    if (ids.is_array()) {
        for (const Json &id : ids) {
            for (auto it = rest.begin(); it != rest.end(); ++it) {
                if (id.is_string() && it->value("id", std::string()) == id.get<std::string>()) {
                    ordered.push_back(*it);
                    // The row leaves `rest`, so a repeated id finds nothing the second time. The
                    // erase invalidates `it`, hence the break right after.
                    rest.erase(it);
                    break;
                }
            }
        }
    }
    for (const Json &row : rest)
        ordered.push_back(row);
    rows() = ordered;
}

QString textOf(const Json &object, const char *key)
{
    if (!object.is_object() || !object.contains(key) || !object[key].is_string())
        return {};
    return QString::fromStdString(object[key].get<std::string>());
}

// Empty when the permission is granted, which requirePermission signals by status 0. Otherwise the
// refusal keeps its status, and its text is repeated under both "message" and "error"; a body that
// does not parse to an object gives an empty text.
std::optional<Reply> denied(const StandIn &service, const Request &request, const QString &permission)
{
    Reply reply = service.requirePermission(request, permission);
    if (reply.status == 0)
        return std::nullopt;
    const Json body = velk::platform::tryParseJson(reply.body).value_or(Json(Json::value_t::discarded));
    const std::string text = body.is_object() ? body.value("message", std::string()) : std::string();
    return Reply::json(Json{{"message", text}, {"error", text}}, reply.status);
}

// Puts the user id into the body of a made-up request, so the check takes the same path as for a
// real one.
std::optional<Reply> deniedFor(const StandIn &service, const QString &userId, const QString &permission)
{
    Request asUser;
    asUser.body = QByteArray::fromStdString(Json{{"userId", userId.toStdString()}}.dump());
    return denied(service, asUser, permission);
}

Reply refused(int status, const QString &error)
{
    return Reply::json(Json{{"error", error.toStdString()}}, status);
}

void serveResource(StandIn &service, const ResourceRoutes &r)
{
    const QString pattern = QStringLiteral("/api/pos/{loc}/") + r.path;
    // The handlers run after this function has returned, so `r` is captured by value; `service` is
    // captured by reference and must outlive them.
    service.route("GET", pattern, [&service, r](Request &request) {
        if (auto no = denied(service, request, r.permission))
            return *no;
        ResourceStore store(service, request.params.value(QStringLiteral("loc")), r.resource);
        if (request.query.hasQueryItem(QStringLiteral("id"))) {
            const Json *row = store.find(request.queryValue(QStringLiteral("id")));
            if (!row)
                return Reply::message(404, QStringLiteral("Не найдено"));
            return Reply::json(Json{{r.rowKey, *row}});
        }
        return Reply::json(Json{{r.listKey, store.rows()}});
    });
    service.route("POST", pattern, [&service, r](Request &request) {
        if (auto no = denied(service, request, r.permission))
            return *no;
        const Json body = request.json();
        if (!body.is_object())
            return Reply::message(400, QStringLiteral("Неверный запрос"));
        ResourceStore store(service, request.params.value(QStringLiteral("loc")), r.resource);
        // A body with the id of an existing row updates that row instead of adding a second one.
        return Reply::json(Json{{r.rowKey, store.upsert(body)}});
    });
    service.route("PATCH", pattern, [&service, r](Request &request) {
        if (auto no = denied(service, request, r.permission))
            return *no;
        const Json body = request.json();
        ResourceStore store(service, request.params.value(QStringLiteral("loc")), r.resource);
        // The lookup comes first because upsert() would otherwise create a row for an unknown id.
        if (!body.is_object() || !store.find(textOf(body, "id")))
            return Reply::message(404, QStringLiteral("Не найдено"));
        return Reply::json(Json{{r.rowKey, store.upsert(body)}});
    });
    service.route("DELETE", pattern, [&service, r](Request &request) {
        if (auto no = denied(service, request, r.permission))
            return *no;
        ResourceStore store(service, request.params.value(QStringLiteral("loc")), r.resource);
        if (!store.remove(request.queryValue(QStringLiteral("id"))))
            return refused(404, QStringLiteral("not_found"));
        return Reply::json(Json{{"ok", true}});
    });
}

namespace {

// The value of one parameter of a header, quoted or not: name="value".
std::optional<QByteArray> headerParameter(const QByteArray &header, const QByteArray &name)
{
    const QByteArray key = name + '=';
    qsizetype at = 0;
    while ((at = header.indexOf(key, at)) >= 0) {
        // The name must start the header or follow a space or semicolon; otherwise a search for
        // name= would stop inside filename=. `at` has already moved past a rejected match, so the
        // search goes on from there.
        const bool boundaryOk = at == 0 || header[at - 1] == ' ' || header[at - 1] == ';';
        at += key.size();
        if (!boundaryOk)
            continue;
        if (at < header.size() && header[at] == '"') {
            const qsizetype end = header.indexOf('"', at + 1);
            if (end < 0)
                return std::nullopt;
            return header.mid(at + 1, end - at - 1);
        }
        qsizetype end = header.indexOf(';', at);
        if (end < 0)
            end = header.size();
        return header.mid(at, end - at).trimmed();
    }
    return std::nullopt;
}

} // namespace

// Yields parts only when the body is well formed up to the closing delimiter; any break in the
// structure gives nullopt, dropping the parts read so far. The body must begin with the delimiter,
// without a preamble.
std::optional<QList<FormPart>> formParts(const Request &request)
{
    const QByteArray type = request.header("Content-Type");
    if (!type.startsWith("multipart/form-data"))
        return std::nullopt;
    const auto boundary = headerParameter(type, "boundary");
    if (!boundary || boundary->isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;
    const QByteArray &body = request.body;
    if (!body.startsWith(delimiter))
        return std::nullopt;

    QList<FormPart> parts;
    qsizetype at = delimiter.size();
    // At the top of each round `at` stands just behind a delimiter: two dashes there end the body,
    // a line break opens another part.
    while (true) {
        if (body.mid(at, 2) == "--")
            return parts; // the closing delimiter
        if (body.mid(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        if (headersEnd < 0)
            return std::nullopt;
        // The line break before a delimiter belongs to the delimiter, not to the data. With
        // headersEnd at 50 and next at 60, the data is the 6 bytes from 54 on.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0)
            return std::nullopt;
        FormPart part;
        for (const QByteArray &line : body.mid(at, headersEnd - at).split('\n')) {
            const QByteArray header = line.trimmed();
            // Lower case serves the comparison only; the values are read from the untouched
            // header, so file names keep their case.
            if (header.toLower().startsWith("content-disposition:")) {
                part.name = QString::fromUtf8(headerParameter(header, "name").value_or(QByteArray()));
                if (auto file = headerParameter(header, "filename"))
                    part.fileName = QString::fromUtf8(*file);
            } else if (header.toLower().startsWith("content-type:")) {
                // sizeof counts the terminating zero, hence the minus one.
                part.contentType = header.mid(int(sizeof("content-type:")) - 1).trimmed();
            }
        }
        part.data = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        at = next + 2 + delimiter.size();
    }
}

} // namespace standin
