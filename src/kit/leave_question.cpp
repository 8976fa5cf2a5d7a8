/*
 * Runs a page's leave question, one at a time, and reports whether the page may go.
 */
#include "kit/leave_question.h"

#include <QPointer>

namespace velk::kit {

LeaveQuestion::LeaveQuestion(QWidget *page, Needed needed, Ask ask)
    : QObject(page)
    , m_needed(std::move(needed))
    , m_ask(std::move(ask))
{}

QCoro::Task<bool> LeaveQuestion::confirmLeave()
{
    if (m_asking)
        co_return false;
    if (!needed() || !m_ask)
        co_return true;
    QPointer<LeaveQuestion> self(this);
    m_asking = true;
    const bool leave = co_await m_ask();
    // The page can be destroyed while the question is open, so this check comes before any member
    // access.
    if (!self)
        co_return false;
    m_asking = false;
    co_return leave;
}

} // namespace velk::kit
