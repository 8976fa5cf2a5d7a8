/*
 * Turns the description of one back-office collection into its HTTP calls. Reads and deletes carry
 * the acting user in the query, while create and update both pass through write, which puts the
 * user in the body and differs between them only in the method. The description is fixed at
 * construction, and the calls change none of it.
 */
#include "core/service/office_collection.h"

#include "core/http/url_encoding.h"
#include "core/service/answer_rules.h"

namespace velk::core {

// The name is copied into the path, but the list key and member are kept as bare pointers. They
// must outlive the collection and its running requests, as string literals do.
OfficeCollection::OfficeCollection(const ServiceClient &client, const char *name, const char *listKey,
                                   const char *member, Removal removal)
    : m_client(client)
    , m_path(client.posPath() + u'/' + QLatin1String(name))
    , m_listKey(listKey)
    , m_member(member)
    , m_removal(removal)
{}

QString OfficeCollection::userQuery(const QString &userId)
{
    return QStringLiteral("?userId=") + url::query(userId);
}

QString OfficeCollection::rowQuery(const QString &id, const QString &userId)
{
    return QStringLiteral("?id=") + url::query(id) + QStringLiteral("&userId=") + url::query(userId);
}

QString OfficeCollection::listPath(const QString &userId, const Filters &filters) const
{
    QString path = m_path + userQuery(userId);
    // Only the values are encoded, so filter names must be plain: user "u1" with type "dish" ends
    // in "?userId=u1&type=dish".
    for (const auto &[name, value] : filters)
        path += u'&' + name + u'=' + url::query(value);
    return path;
}

// Each request copies the description before its first suspension: the value
// that started it is often a temporary.

QCoro::Task<Json> OfficeCollection::list(QString userId, Filters filters) const
{
    const OfficeCollection self = *this;
    const QString path = self.listPath(userId, filters);
    if (!self.m_listKey)
        co_return co_await self.m_client.getMap(path);
    co_return co_await self.m_client.getList(path, QString::fromLatin1(self.m_listKey));
}

QCoro::Task<Json> OfficeCollection::write(QString method, Json fields, QString userId) const
{
    const OfficeCollection self = *this;
    const Json answer = co_await self.m_client.send(method, self.m_path, bodies::withUser(userId, fields));
    co_return self.m_member ? answer::objectMember(answer, self.m_member) : answer;
}

QCoro::Task<Json> OfficeCollection::create(Json fields, QString userId) const
{
    co_return co_await write(QStringLiteral("POST"), std::move(fields), std::move(userId));
}

QCoro::Task<Json> OfficeCollection::update(Json fields, QString userId) const
{
    co_return co_await write(QStringLiteral("PATCH"), std::move(fields), std::move(userId));
}

QCoro::Task<Json> OfficeCollection::remove(QString id, QString userId) const
{
    // The removal kind and the path are read into locals before the wait, since the collection may
    // be gone when the answer arrives; nothing after it touches a member.
    const bool wantObject = m_removal == Removal::Answer;
    const QString path = m_path + rowQuery(id, userId);
    co_return answer::deleted(co_await ServiceClient::request("DELETE", path), path, wantObject);
}

} // namespace velk::core
