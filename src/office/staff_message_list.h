#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::office {

// The messages a manager has sent to the tills, as the staff messages page
// loads and changes them, without widgets. Only the answer of the latest
// load is applied; a send or a delete changes the list in place, with no
// reload. The owner passes the permission test (officeCan).
class StaffMessageList : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "messages.send";

    struct Texts
    {
        QString noRight;
        QString noConnection;
        QString allLocations;
        QString system;
        QString news;
    };

    StaffMessageList(ServiceClient api, RosterUser user, Texts texts, QObject *parent = nullptr);

    QCoro::Task<> load();
    // Takes the service's answer: its `messages` and `locations`, each empty
    // when absent.
    void apply(const Json &answer);

    // Deletes on the service, then drops every message with that id from
    // the list. The failure's text, or none on success.
    QCoro::Task<std::optional<QString>> remove(QString id);
    // A message the service has just accepted, at the top.
    void prepend(const Json &message);

    // None until the first load succeeded.
    const std::optional<QList<Json>> &messages() const { return m_messages; }
    const QList<Json> &locations() const { return m_locations; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    bool mayRetry() const { return m_error && *m_error != m_texts.noRight; }

    // The messages whose title, body or author match the query.
    QList<Json> matching(const QString &query) const;
    // Two or more locations.
    bool multiLocation() const;
    // "Все точки" for null, the location's name, else "?".
    QString locationName(const Json &locationId) const;
    // The detail line: local time · target (multi-location only) · author.
    QString sub(const Json &message) const;
    static qint64 readCount(const Json &message);

Q_SIGNALS:
    void changed();

private:
    ServiceClient m_api;
    RosterUser m_user;
    Texts m_texts;
    std::optional<QList<Json>> m_messages;
    QList<Json> m_locations;
    std::optional<QString> m_error;
    bool m_loading = false;
    quint64 m_loads = 0;
};

} // namespace velk::office
