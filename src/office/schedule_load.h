#pragma once

#include "core/json.h"
#include "core/roster_user.h"
#include "core/service/service_client.h"
#include "platform/namespaces.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velk::platform {
class Clock;
}

namespace velk::office {

// The weekly shift schedule of the location as its page holds it, without
// widgets: the week shown, the staff and shifts of the last answer, the
// full-page error and the busy flag. The owner passes the permission test
// (officeCan); anyone else without it gets the no-access text and nothing is
// asked. Only the latest load is applied: when the week changes before an
// answer comes, the late answer (or its failure) of the week left is dropped,
// so it can neither empty the week shown nor raise a toast about it.
class ScheduleLoad : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kPermission = "staff.manage";

    struct Texts
    {
        QString noAccess;
        QString noConnection;
    };

    // Today and the first week shown come from the clock's business day.
    ScheduleLoad(ServiceClient api, RosterUser user, const platform::Clock &clock, Texts texts,
                 QObject *parent = nullptr);

    const RosterUser &user() const { return m_user; }
    QString today() const;
    const QString &weekStart() const { return m_weekStart; }
    QStringList days() const;
    // None until a load has given the staff.
    const std::optional<QList<Json>> &staff() const { return m_staff; }
    const QList<Json> &shifts() const { return m_shifts; }
    // The shown shifts by "<userId>:<day key>".
    const QHash<QString, QList<Json>> &byUserDay() const { return m_byUserDay; }
    // The full-page error: the no-access text, or why the first load failed.
    const std::optional<QString> &error() const { return m_error; }
    bool denied() const { return m_error && *m_error == m_texts.noAccess; }
    bool isBusy() const { return m_busy; }

    QCoro::Task<> load();
    // A week back (-1) or on (1), or the week of today: the week changes at
    // once, then it loads.
    QCoro::Task<> goWeek(int weeks);
    QCoro::Task<> goToday();
    // A new shift (no `shiftId`) of the member on the day, or new times and
    // note for an existing one, always on that day; then a load.
    QCoro::Task<> save(QString staffId, QString day, std::optional<QString> shiftId, QTime start, QTime end,
                       QString note);
    QCoro::Task<> remove(QString shiftId);

Q_SIGNALS:
    void changed();
    // What a toast says: a later load, a save or a delete that failed.
    void failed(const QString &message);

private:
    // After a write: a load when it went through, else the toast.
    QCoro::Task<> afterWrite(std::optional<QString> failure);
    QString failureText(const std::exception_ptr &failure) const;

    ServiceClient m_api;
    RosterUser m_user;
    const platform::Clock &m_clock;
    Texts m_texts;
    QString m_weekStart;
    std::optional<QList<Json>> m_staff;
    QList<Json> m_shifts;
    QHash<QString, QList<Json>> m_byUserDay;
    std::optional<QString> m_error;
    bool m_busy = false;
    quint64 m_loads = 0;
};

} // namespace velk::office
