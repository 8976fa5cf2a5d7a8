#pragma once

#include <QObject>

#include "platform/signal_awaiter.h"
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/namespaces.h"

namespace velk::sync {

// Tells the callers who share one flight that it has landed.
class FlightLanded : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void landed();
};

// One operation at a time: a call while one runs waits for that one and gets
// its result (or its failure) instead of starting another. The running
// operation is forgotten when it ends, so the next call starts afresh.
template <typename T> class SingleFlight
{
public:
    using Body = std::function<QCoro::Task<T>()>;

    bool isRunning() const { return *m_running != nullptr; }

    // Forgets the running operation: it still runs and its callers still
    // get its result, but the next call starts a new one.
    void abandon() { m_running->reset(); }

    QCoro::Task<T> run(Body body)
    {
        std::shared_ptr<Flight> flight = *m_running;
        if (!flight) {
            flight = std::make_shared<Flight>();
            *m_running = flight;
            fly(m_running, flight, std::move(body));
        }
        return land(std::move(flight));
    }

    // Waits for the running operation and gets its result; none at once when
    // nothing runs. Starts nothing.
    QCoro::Task<std::optional<T>> join()
    {
        std::shared_ptr<Flight> flight = *m_running;
        if (!flight)
            co_return std::nullopt;
        co_return co_await land(std::move(flight));
    }

private:
    struct Flight
    {
        FlightLanded signal;
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
    };

    using Slot = std::shared_ptr<Flight>;

    static QCoro::Task<T> land(std::shared_ptr<Flight> flight)
    {
        if (!flight->done)
            co_await platform::nextSignal(&flight->signal, &FlightLanded::landed);
        if (flight->error)
            std::rethrow_exception(flight->error);
        co_return *flight->result;
    }

    // Runs to its end even when every caller has gone, and even when the
    // owner has gone: it holds the slot weakly and clears it only while the
    // slot still holds this flight.
    static QCoro::Task<> fly(std::weak_ptr<Slot> slot, std::shared_ptr<Flight> flight, Body body)
    {
        try {
            flight->result.emplace(co_await body());
        } catch (...) {
            flight->error = std::current_exception();
        }
        flight->done = true;
        if (const auto running = slot.lock(); running && *running == flight)
            running->reset();
        Q_EMIT flight->signal.landed();
    }

    std::shared_ptr<Slot> m_running = std::make_shared<Slot>();
};

} // namespace velk::sync
