#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace velk::platform {

namespace signal_awaiter_detail {

template <typename Signal> struct Value;
template <typename C, typename R> struct Value<R (C::*)()>
{
    using type = void;
};
template <typename C, typename R, typename A> struct Value<R (C::*)(A)>
{
    using type = std::decay_t<A>;
};

} // namespace signal_awaiter_detail

// What `co_await nextSignal(sender, &Sender::signal)` waits on: the next
// emission, its argument (if the signal has one) as the await's value. With a
// cap, the wait also ends when the cap runs out or the sender goes, and the
// value says whether the signal came.
//
// Qt delivers a queued call that was posted before its connection went, so a
// wake-up tied to the sender (qCoro's) could run after its wait was over —
// when a signal came twice in one turn of the loop, or as a cap ran out —
// resuming a coroutine that had moved on or was gone. Here every wake-up is
// posted to a waker the await owns and checks a state it shares, so one that
// comes late finds the wait over and does nothing.
template <typename Sender, typename Signal, bool Capped> class SignalAwaiter
{
    using SignalValue = typename signal_awaiter_detail::Value<Signal>::type;
    using Stored = std::conditional_t<std::is_void_v<SignalValue>, std::monostate, SignalValue>;

    struct State
    {
        std::coroutine_handle<> waiting;
        bool over = false; // resumed, or the await gone
        bool came = false;
        std::optional<Stored> value;
    };

public:
    // Listens from here, not from the await: a signal that comes between
    // the two is not missed.
    SignalAwaiter(Sender *sender, Signal signal, std::chrono::milliseconds cap = {})
    {
        if (!sender)
            return;
        m_waker = new QObject;
        QObject::connect(
            sender, signal, m_waker,
            [state = m_state](const auto &...args) {
                if (state->over)
                    return;
                if constexpr (sizeof...(args) > 0)
                    state->value.emplace(args...);
                end(state, true);
            },
            Qt::QueuedConnection);
        if constexpr (!Capped)
            return;
        QTimer::singleShot(cap, m_waker, [state = m_state] { end(state, false); });
        QObject::connect(
            sender, &QObject::destroyed, m_waker, [state = m_state] { end(state, false); },
            Qt::QueuedConnection);
    }
    // Moved as the compiler keeps it for the await: the wake-ups hold the
    // state, not the awaiter.
    SignalAwaiter(SignalAwaiter &&other) noexcept
        : m_state(other.m_state)
        , m_waker(std::exchange(other.m_waker, nullptr))
    {}
    SignalAwaiter &operator=(SignalAwaiter &&) = delete;

    ~SignalAwaiter()
    {
        if (!m_waker)
            return;
        m_state->over = true;
        // Not deleted here: the wake-up that resumed us may be running in it.
        m_waker->deleteLater();
    }

    // No sender: over at once (a capped wait says the signal did not come).
    bool await_ready() const noexcept { return !m_waker || m_state->over; }

    void await_suspend(std::coroutine_handle<> waiting) { m_state->waiting = waiting; }

    // Without a cap: the signal's argument, if it has one. With a cap: whether
    // the signal came.
    auto await_resume()
    {
        if constexpr (Capped)
            return m_state->came;
        else if constexpr (!std::is_void_v<SignalValue>)
            return m_state->value ? std::move(*m_state->value) : Stored{};
    }

private:
    static void end(const std::shared_ptr<State> &state, bool came)
    {
        if (state->over)
            return;
        state->over = true;
        state->came = came;
        if (state->waiting)
            state->waiting.resume();
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    QObject *m_waker = nullptr;
};

template <typename Sender, typename Signal>
SignalAwaiter<Sender, Signal, false> nextSignal(Sender *sender, Signal signal)
{
    return SignalAwaiter<Sender, Signal, false>(sender, signal);
}

// Ends too when `cap` runs out or the sender goes; the await's value says
// whether the signal came.
template <typename Sender, typename Signal>
SignalAwaiter<Sender, Signal, true> nextSignal(Sender *sender, Signal signal, std::chrono::milliseconds cap)
{
    return SignalAwaiter<Sender, Signal, true>(sender, signal, cap);
}

} // namespace velk::platform
