#include "platform/ending_pool.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace velk::platform {

namespace {

// The pools made so far, in the order they were made.
std::vector<EndingPool *> &livePools()
{
    static std::vector<EndingPool *> pools;
    return pools;
}

// Whether the application object in being runs endAll() as it ends: once per
// application object (a routine runs once and is forgotten).
bool &endRegistered()
{
    static bool registered = false;
    return registered;
}

} // namespace

EndingPool::EndingPool(int threads)
    : m_threads(std::max(1, threads))
{}

EndingPool::~EndingPool()
{
    end();
}

QThreadPool *EndingPool::pool()
{
    if (m_ended || !QCoreApplication::instance())
        return nullptr;
    if (!m_pool) {
        endWithApplication();
        m_pool = new QThreadPool;
        m_pool->setMaxThreadCount(m_threads);
        livePools().push_back(this);
    }
    return m_pool;
}

void EndingPool::end()
{
    m_ended = true;
    if (!m_pool)
        return;
    std::erase(livePools(), this);
    // The destructor waits for every task, queued ones included, and joins
    // the threads.
    delete m_pool;
    m_pool = nullptr;
}

void EndingPool::endWithApplication()
{
    if (endRegistered() || !QCoreApplication::instance())
        return;
    // Run at the start of the application object's destructor, before it
    // lets go of anything.
    qAddPostRoutine(&EndingPool::endAll);
    endRegistered() = true;
}

void EndingPool::endAll()
{
    endRegistered() = false;
    // Last made first, as objects end.
    while (!livePools().empty())
        livePools().back()->end();
    // Its tasks may have given the shared pool work; the application object
    // waits for that pool only after its widgets, style and fonts are gone.
    if (QThreadPool *shared = QThreadPool::globalInstance())
        shared->waitForDone();
}

} // namespace velk::platform
