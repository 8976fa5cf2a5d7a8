#pragma once

#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

// Runs a task to its end from synchronous test code and returns its result,
// in a nested event loop that is skipped when the task finishes at once.
// Unlike QCoro::waitFor it rethrows the task's failure (waitFor loses it and
// waits on forever) and needs no default-constructible result.
namespace velktest {

// Runs the coroutine `body` makes to its end; rethrows what it threw.
template <typename Body> void runToEnd(Body &&body)
{
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    auto runner = [&]() -> QCoro::Task<> {
        try {
            co_await body();
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
}

template <typename T> T await(QCoro::Task<T> &&task)
{
    std::optional<T> result;
    runToEnd([&]() -> QCoro::Task<> { result.emplace(co_await std::move(task)); });
    return std::move(*result);
}

inline void await(QCoro::Task<> &&task)
{
    runToEnd([&]() -> QCoro::Task<> { co_await std::move(task); });
}

} // namespace velktest
