#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>
#include <utility>

namespace velk::office {

// The guest reviews report as its page loads it, without widgets. The owner
// passes the permission test (officeCan). A period chosen while an earlier
// one still loads wins: the earlier answer or failure, arriving late, is
// dropped, so the page never shows a week under "Сегодня" or the reverse.
// The previous report stays on screen until a newer one replaces it, also
// across a failure.
class ReviewsLoad : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "reports.view";
    static constexpr const char *kCustom = "custom";

    struct Texts
    {
        QString noAccess;
        QString noConnection;
    };
    using Range = std::pair<QDate, QDate>;

    ReviewsLoad(ServiceClient api, RosterUser user, Texts texts, QObject *parent = nullptr);

    // "today", "yesterday", "week", "month" (at first), "all"; or "custom"
    // with the range's first and last calendar days. Loads.
    QCoro::Task<> choose(QString period, std::optional<Range> range = std::nullopt);
    QCoro::Task<> load();

    const QString &period() const { return m_period; }
    const std::optional<Range> &range() const { return m_range; }
    const std::optional<Json> &report() const { return m_report; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    void changed();

private:
    ServiceClient m_api;
    RosterUser m_user;
    Texts m_texts;
    QString m_period = QStringLiteral("month");
    std::optional<Range> m_range;
    std::optional<Json> m_report;
    std::optional<QString> m_error;
    bool m_loading = false;
    quint64 m_loads = 0;
};

} // namespace velk::office
