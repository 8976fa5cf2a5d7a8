/*
 * Runs an editor's loads and writes as coroutines that can outlast the object they started from.
 * Each holds a guarded pointer and tests it after a wait before touching members. A successful
 * write goes on to a fresh load while the object lives, and a running count spans both.
 */
#include "office/editor_list.h"

#include "core/service/api_rejected.h"

#include <QPointer>

namespace velk::office {

EditorList::EditorList(Setup setup, QObject *parent)
    : QObject(parent)
    , m_setup(std::move(setup))
{}

QString EditorList::failureText(const std::exception &failure) const
{
    if (const auto *refused = dynamic_cast<const ApiRejected *>(&failure))
        return refused->text();
    return m_setup.noConnection;
}

void EditorList::replaceAnswer(Json answer)
{
    m_answer = std::move(answer);
    ++m_revision;
    emit changed();
}

void EditorList::setRunning(int delta)
{
    m_running += delta;
    emit changed();
}

QCoro::Task<> EditorList::load()
{
    if (!canRetry()) {
        m_error = m_setup.noAccess;
        emit changed();
        co_return;
    }
    QPointer self(this);
    const quint64 number = ++m_loads;
    m_error.reset();
    setRunning(+1);
    // A copy: the request may outlive this object.
    const Request request = m_setup.load;
    std::optional<Json> answer;
    std::optional<QString> failure;
    try {
        answer = co_await request();
    } catch (const std::exception &error) {
        if (self)
            failure = failureText(error);
    }
    if (!self)
        co_return;
    // With loads 1 and 2 under way the counter is 2, so the answer or failure of load 1 is
    // dropped, yet its end still lowers the running count.
    if (number == m_loads) {
        if (failure)
            m_error = failure;
        else {
            m_answer = std::move(answer);
            ++m_revision;
        }
    }
    setRunning(-1);
}

QCoro::Task<std::optional<QString>> EditorList::write(Request request, Step after)
{
    QPointer self(this);
    setRunning(+1);
    std::optional<QString> failure;
    try {
        co_await request();
    } catch (const std::exception &error) {
        // An empty text still marks a failure, so the step after a success is skipped even when
        // the object is gone.
        failure = self ? failureText(error) : QString();
    }
    if (failure) {
        if (self)
            setRunning(-1);
        co_return failure;
    }
    // The service took the change: the till hears of it even when the page
    // has gone.
    if (after)
        co_await after();
    if (!self)
        co_return std::nullopt;
    co_await load();
    // load() adds and removes its own count, so the write gives its count back last and busy does
    // not clear in between.
    if (self)
        setRunning(-1);
    co_return std::nullopt;
}

} // namespace velk::office
