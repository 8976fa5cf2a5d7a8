/*
 * Turns calls on one collection into service requests. Creating and updating share one path, which
 * puts the acting user in the body and takes the named member out of the answer, while deleting
 * carries both ids in the query.
 */
#include "core/office_resource.h"

#include "core/answer_rules.h"
#include "core/url_encoding.h"

namespace velk::inline core {

OfficeResource::OfficeResource(const ServiceClient &client, QString name, const char *member)
    : m_client(client)
    , m_path(client.posPath() + u'/' + name)
    , m_member(member)
{}

QString OfficeResource::userQuery(const QString &userId)
{
    return QStringLiteral("?userId=") + url::query(userId);
}

QString OfficeResource::rowQuery(const QString &id, const QString &userId)
{
    // Each value is encoded on its own, so an "&" inside an id cannot start another parameter.
    return QStringLiteral("?id=") + url::query(id) + QStringLiteral("&userId=") + url::query(userId);
}

QCoro::Task<Json> OfficeResource::write(QString method, Json fields, QString userId) const
{
    co_return answer::objectMember(co_await m_client.send(method, m_path, bodies::withUser(userId, fields)),
                                   m_member);
}

QCoro::Task<Json> OfficeResource::create(Json fields, QString userId) const
{
    co_return co_await write(QStringLiteral("POST"), std::move(fields), std::move(userId));
}

QCoro::Task<Json> OfficeResource::update(Json fields, QString userId) const
{
    co_return co_await write(QStringLiteral("PATCH"), std::move(fields), std::move(userId));
}

QCoro::Task<> OfficeResource::remove(QString id, QString userId) const
{
    // Kept in a local because both the request and the check of its answer take the path.
    const QString path = m_path + rowQuery(id, userId);
    answer::deleted(co_await ServiceClient::request("DELETE", path), path);
}

} // namespace velk::inline core
