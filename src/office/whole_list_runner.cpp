/*
 * Keeps a list of rows current from requests that each answer with the whole list. load() checks
 * the permission and goes through run(), which numbers the request, awaits it and lets
 * takeAnswer() replace the rows. A failure becomes error state when there are no rows to show, and
 * otherwise a failed() signal, unless it belongs to an outdated load.
 */
#include "office/whole_list_runner.h"

#include "core/service/api_rejected.h"
#include "office/stock_captions.h"

#include <QPointer>

namespace velk::office {

WholeListRunner::WholeListRunner(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{}

QString WholeListRunner::id(const Json &row)
{
    return memberText(row, "id");
}

QString WholeListRunner::name(const Json &row)
{
    return memberText(row, "name");
}

void WholeListRunner::setRows(QList<Json> rows)
{
    // m_shown is left alone: before the first answer it is 0, so even request 1 replaces these
    // rows.
    m_rows = std::move(rows);
    emit changed();
}

QList<Json> WholeListRunner::rowsOf(const Json &answer)
{
    QList<Json> rows;
    // A null answer has nothing to iterate and gives an empty list.
    for (const Json &row : answer) {
        if (row.is_object())
            rows.append(row);
    }
    return rows;
}

QCoro::Task<> WholeListRunner::load()
{
    if (!m_setup.user.has(QString::fromLatin1(kPermission))) {
        m_errorKind = ErrorKind::NoAccess;
        emit changed();
        co_return;
    }
    const Action action = listAction();
    co_await run(action, false);
}

quint64 WholeListRunner::startRequest()
{
    return ++m_started;
}

bool WholeListRunner::takeAnswer(quint64 number, const Json &answer)
{
    // If load 1 and change 2 overlap and 2 answers first, m_shown is 2 and the late answer 1 is
    // dropped.
    if (number <= m_shown)
        return false;
    m_shown = number;
    m_rows = rowsOf(answer);
    m_errorText.reset();
    m_errorKind.reset();
    return true;
}

QCoro::Task<> WholeListRunner::retry()
{
    m_errorText.reset();
    m_errorKind.reset();
    emit changed();
    co_await load();
}

QCoro::Task<> WholeListRunner::run(Action action, bool sync)
{
    QPointer self(this);
    const quint64 number = startRequest();
    // A count, not a flag, so one request ending does not hide another still running.
    ++m_running;
    emit changed();
    try {
        const Json answer = co_await action();
        if (!self)
            co_return;
        takeAnswer(number, answer);
        // The change was taken even when a newer list is shown: the till
        // still needs it.
        if (sync && m_setup.sync)
            m_setup.sync();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        const auto *refused = dynamic_cast<const ApiRejected *>(&error);
        if (!sync && number < m_shown) {
            // A load older than the list shown: that list is the newer word.
            // A failed change is always told, whatever came after it.
        } else if (!m_rows) {
            if (refused)
                m_errorText = refused->text();
            else
                m_errorKind = ErrorKind::Offline;
        } else {
            emit failed(refused ? refused->text() : m_setup.offline);
        }
    }
    --m_running;
    emit changed();
}

} // namespace velk::office
