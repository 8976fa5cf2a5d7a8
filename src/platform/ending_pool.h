#pragma once

#include <QtGlobal>

class QThreadPool;

namespace velk::platform {

// Worker threads of their own that end before the application object does.
// Their tasks use the toolkit (painters, images, the shared pool), and the
// application object takes the toolkit's process-wide parts down as it ends:
// first its widgets, style, palette and fonts, then the shared pool, then the
// platform with its font database. A task still running then, or a pool
// ended only among the program's static objects after it, reads what is gone.
// So at the very start of the application object's end every such pool
// waits for its tasks (queued ones included) and ends its threads, and the
// shared pool waits for its own tasks as well, before any of that goes.
// Without an application object, or once it has ended, there is no pool:
// the caller does the work itself.
// Made and used on the UI thread.
class EndingPool
{
public:
    explicit EndingPool(int threads = 1);
    EndingPool(const EndingPool &) = delete;
    EndingPool &operator=(const EndingPool &) = delete;
    ~EndingPool();

    // The threads, started on first use; null when there is no application
    // object or this pool has ended.
    QThreadPool *pool();
    bool ended() const { return m_ended; }

    // Waits for every task given to it and ends its threads. For good:
    // pool() answers null afterwards.
    void end();

    // Has the application object in being run endAll() first thing as it
    // ends. A pool asks for it when it starts; a program whose screens hand
    // work to the shared pool asks for it right after making the object.
    static void endWithApplication();

    // What the application object's end runs first: every ending pool ends,
    // then the shared pool is waited for.
    static void endAll();

private:
    int m_threads;
    QThreadPool *m_pool = nullptr;
    bool m_ended = false;
};

} // namespace velk::platform
