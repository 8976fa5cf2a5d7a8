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

// The owner's alert feed of the last seven days as its page loads it,
// without widgets, and the rules its rows are written by. A refresh may run
// while a load still runs: only the latest load's answer or failure is
// applied, so an earlier answer arriving last never replaces a newer feed.
class NotificationsFeed : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "settings.manage";
    // Rows of low stock shown before the "and n more" line.
    static constexpr int kShownStock = 30;

    struct Texts
    {
        QString noRole;
        QString noConnection;
    };
    enum class Telegram { Delivered, SwitchedOff, NotConnected };

    NotificationsFeed(ServiceClient api, RosterUser user, Texts texts, QObject *parent = nullptr);

    // Asks in the given interface language.
    QCoro::Task<> load(QString locale);

    const std::optional<Json> &feed() const { return m_feed; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    bool mayRetry() const { return m_error && *m_error != m_texts.noRole; }

    static QList<Json> events(const Json &feed);
    static QList<Json> lowStock(const Json &feed);
    static bool multiLocation(const Json &feed);
    static Telegram telegram(const Json &feed);
    // "DD.MM HH:MM" on the business clock (UTC+5), whatever the device's
    // zone; empty when absent or unreadable.
    static QString when(const Json &event);
    // The `actionLabel`, else the `action`, else empty.
    static QString actionOf(const Json &event);
    // An amount and the unit, trimmed: `quantity` or `minQuantity`.
    static QString amount(const Json &item, const char *key);
    // On hand at 0 or below (absent counts as 0).
    static bool runOut(const Json &item);

Q_SIGNALS:
    void changed();

private:
    ServiceClient m_api;
    RosterUser m_user;
    Texts m_texts;
    std::optional<Json> m_feed;
    std::optional<QString> m_error;
    bool m_loading = false;
    quint64 m_loads = 0;
};

} // namespace velk::office
