#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/namespaces.h"

namespace velk::kit {

class ToastHost;

// What a route was closed with: a value, or nothing (closed without one,
// dismissed, or removed by a replacement).
using RouteResult = std::optional<std::any>;

// A page fills the navigator and hides what lies below it; a modal lies over
// the routes below, which stay in view behind it.
enum class RouteKind { Page, Modal };

namespace detail {
struct RouteCompletion;
}

// The result of a pushed route, to co_await. It is handed over only once
// every route that the closing operation removed has been destroyed, so the
// QPointer check that follows each wait sees a replaced page as gone.
class RouteFuture
{
public:
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> waiter) noexcept;
    RouteResult await_resume() const;

    // Already over, with nothing: for a route that could not be shown.
    static RouteFuture nothing();

private:
    friend class Navigator;
    explicit RouteFuture(std::shared_ptr<detail::RouteCompletion> completion);
    std::shared_ptr<detail::RouteCompletion> m_completion;
};

// A result of the type a caller expects, or nothing (also when the route
// closed with a value of another type).
template <typename T> std::optional<T> resultAs(const RouteResult &result)
{
    if (!result)
        return std::nullopt;
    if (const T *value = std::any_cast<T>(&*result))
        return *value;
    return std::nullopt;
}

// The one route stack of a window: pages, and modals over them. It owns the
// routes it shows and deletes the ones that leave it; it also hosts the
// window's toasts, above every route.
class Navigator : public QWidget
{
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that navigatorKey() hands to code outside any screen.
    void makeRoot();
    // The navigator that holds the widget, else the root one.
    static Navigator *of(const QWidget *context);

    // Puts a route on top and yields what it closes with.
    RouteFuture push(QWidget *route, RouteKind kind = RouteKind::Page);
    template <typename T> QCoro::Task<std::optional<T>> push(QWidget *route, RouteKind kind = RouteKind::Page)
    {
        RouteFuture future = push(route, kind);
        co_return resultAs<T>(co_await future);
    }
    // Puts a page in place of the top route, which closes with `resultForOld`.
    RouteFuture pushReplacement(QWidget *page, RouteResult resultForOld = std::nullopt);
    // Puts a page in place of every route: each old one closes with nothing
    // and nothing of the old stack survives.
    RouteFuture replaceAll(QWidget *page);

    // Closes the top route (with nothing, or with a value). The last route
    // of the stack stays: false then.
    bool pop();
    template <typename T> bool popWith(T value) { return popResult(std::any(std::move(value))); }
    bool popResult(RouteResult result);
    // Closes the top route with the result when `inside` lies in it: a
    // route's own buttons close their route and never the one below.
    bool popFrom(const QWidget *inside, RouteResult result = std::nullopt);
    template <typename T> bool popFromWith(const QWidget *inside, T value)
    {
        return popFrom(inside, std::any(std::move(value)));
    }

    // Close-if-allowed: the top route's guards decide; without a guard it is
    // pop. A guard that refuses may close the route itself later.
    bool maybePop(RouteResult result = std::nullopt);

    // A guard returns true when the route may close now. It lives as long as
    // `owner`, which may be the route or any widget inside it, before or
    // after the route is pushed.
    using PopGuard = std::function<bool(const RouteResult &result)>;
    static void setPopGuard(QWidget *owner, PopGuard guard);

    // True while the widget lies in a route that is still on its navigator's
    // stack (covered or not); false once the route was closed or replaced.
    static bool isShown(const QWidget *widget);

    // Whether the widget lies in the top route.
    bool isInTopRoute(const QWidget *inside) const;

    int depth() const { return int(m_routes.size()); }
    QWidget *top() const;
    QWidget *routeAt(int index) const;
    ToastHost *toastHost() const { return m_toasts; }

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Route
    {
        QPointer<QWidget> widget;
        RouteKind kind;
        std::shared_ptr<detail::RouteCompletion> completion;
    };

    Route &add(QWidget *widget, RouteKind kind);
    void close(std::vector<Route> removed, std::vector<RouteResult> results);
    bool holds(const QWidget *widget) const;
    void restack();

    std::vector<Route> m_routes;
    ToastHost *m_toasts = nullptr;
};

// The root navigator of the application, or nullptr before the root window
// exists (and after it is gone).
Navigator *navigatorKey();

} // namespace velk::kit
