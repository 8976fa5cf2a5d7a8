#pragma once

#include "core/roster_user.h"
#include "platform/namespaces.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace velk::office {

// The office home's own state: who acts there and since when that user's
// personal shift is open, as the service last said. The user changes only
// through the home's lock.
class CabinetState : public QObject
{
    Q_OBJECT
public:
    // Since when the user's personal shift is open, none when it is closed;
    // a failure raises.
    using PersonalFetch = std::function<QCoro::Task<std::optional<QDateTime>>(RosterUser user)>;

    CabinetState(RosterUser user, PersonalFetch fetch, QObject *parent = nullptr);

    const RosterUser &user() const { return m_user; }
    const std::optional<QDateTime> &personalSince() const { return m_personalSince; }

    // Another user takes over. Their personal shift is unknown until the
    // service answers for them, and an answer still on its way for the one
    // before counts for nobody: otherwise the orders button would skip the
    // new user's clock-in and the personal group show the old user's time.
    void setUser(RosterUser user);

    // Asks the service for the acting user's personal shift. Only the answer
    // to the latest question is taken; a failure leaves what was known.
    QCoro::Task<> loadPersonalStatus();

Q_SIGNALS:
    void changed();

private:
    RosterUser m_user;
    PersonalFetch m_fetch;
    std::optional<QDateTime> m_personalSince;
    quint64 m_question = 0;
};

} // namespace velk::office
