#include "office/cabinet_state.h"

#include <QPointer>

namespace velk::office {

CabinetState::CabinetState(RosterUser user, PersonalFetch fetch, QObject *parent)
    : QObject(parent)
    , m_user(std::move(user))
    , m_fetch(std::move(fetch))
{}

void CabinetState::setUser(RosterUser user)
{
    m_user = std::move(user);
    m_personalSince.reset();
    Q_EMIT changed();
    // A new question: an answer under way was for the user before.
    loadPersonalStatus();
}

QCoro::Task<> CabinetState::loadPersonalStatus()
{
    QPointer<CabinetState> self(this);
    const quint64 question = ++m_question;
    std::optional<QDateTime> since;
    try {
        since = co_await m_fetch(m_user);
    } catch (...) {
        co_return; // what was known stays
    }
    if (!self || question != self->m_question)
        co_return;
    m_personalSince = std::move(since);
    Q_EMIT changed();
}

} // namespace velk::office
