#pragma once

#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "kitchen/kitchen_plan.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::kitchen {

// The kitchen plan page's state and its requests, without widgets: the
// loaded plan and its day, the manual portions, and which dishes have a
// request out.
//
// Only the newest load counts: a day tapped while another still loads wins,
// and the earlier answer or failure, arriving late, is dropped, so a cook
// who taps Tuesday then Wednesday never ends up looking at Tuesday. The
// loading mark follows that newest load. Each dish is busy exactly while
// its own portions request runs, and takes no second one meanwhile, so two
// requests for one dish never race.
class KitchenPlanLoad : public QObject
{
    Q_OBJECT
public:
    // What an action came to: nothing done, done (with its toast text, if
    // any), or failed with the text to show.
    struct Outcome
    {
        enum class Kind { Skipped, Done, Failed };
        Kind kind = Kind::Skipped;
        QString text;
    };

    // `allowed`: whether the user may see reports (an owner may).
    KitchenPlanLoad(ServiceClient api, RosterUser user, bool allowed, QObject *parent = nullptr);

    QCoro::Task<> load();
    // Another day: nothing when it is the day already chosen.
    QCoro::Task<> selectDate(QString dayKey);

    // Sends the dish's portions for the plan's day (even when unchanged) and
    // keeps them as its manual value once accepted; nothing while the plan
    // has no day or the dish has a request out.
    QCoro::Task<Outcome> setPortions(QString productId, int portions);
    // Back to the forecast for the dish.
    QCoro::Task<Outcome> resetPortions(QString productId);
    // The plan to the receipt printer as the device has it set up.
    QCoro::Task<Outcome> print();

    const std::optional<KitchenPlan> &plan() const { return m_plan; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    // The chosen day; none until the first answer names one.
    const std::optional<QString> &date() const { return m_date; }
    const QHash<QString, int> &manual() const { return m_manual; }
    bool isBusy(const QString &productId) const { return m_busy.contains(productId); }
    bool isNoAccess() const;
    // Counts the answers applied: what was built from the plan stays true
    // while it is unchanged.
    quint64 revision() const { return m_revision; }

    // The plan's business day, else the device's on the business clock.
    QString today() const;
    // The chosen day, tomorrow while none is chosen.
    QString selectedDay() const;
    // Today and the six days after it.
    QStringList chipDays() const;
    // The day the plan is for: its own, else today's.
    QString planDay() const;

    // The answer as the page shows it: `date` takes the answer's day when
    // it names one, and the manual values are the rows' `override`s.
    void apply(KitchenPlan plan);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<Outcome> portionsRequest(QString productId, std::optional<int> portions);

    ServiceClient m_api;
    RosterUser m_user;
    bool m_allowed;
    std::optional<KitchenPlan> m_plan;
    std::optional<QString> m_error;
    bool m_loading = false;
    std::optional<QString> m_date;
    QHash<QString, int> m_manual;
    QSet<QString> m_busy;
    quint64 m_loads = 0;
    quint64 m_revision = 0;
};

} // namespace velk::kitchen
