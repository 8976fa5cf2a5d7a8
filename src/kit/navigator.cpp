/*
 * Keeps a stack of full-size child widgets and lets coroutines wait for the result a route closes
 * with. add() pairs a widget with a completion that the returned future shares. The operations
 * change m_routes first, then call restack() to settle visibility and stacking order, and last
 * hand the removed routes to close(). That hides the widgets, schedules their deletion and
 * delivers the results after the last one is destroyed; finish() then queues the waiting
 * coroutine. Deletion and resumption both need a running event loop.
 */
#include "kit/navigator.h"

#include "kit/toast_host.h"

#include <QCoreApplication>
#include <QResizeEvent>

#include <algorithm>

namespace velk::kit {

namespace detail {

// Shared by the stack entry and its future, so the result stays readable after the route has left
// the stack.
struct RouteCompletion
{
    RouteResult result;
    bool done = false;
    // Room for one waiter: a second wait before completion replaces the first handle.
    std::coroutine_handle<> waiter;

    void finish(RouteResult value)
    {
        // The first result wins; later calls change nothing.
        if (done)
            return;
        result = std::move(value);
        done = true;
        // The handle is taken out before it is queued, so it is resumed at most once. Without an
        // application object it is dropped.
        if (auto waiting = std::exchange(waiter, {}); waiting && qApp) {
            // Never resume inside the navigation call: the caller of pop()
            // may still be running in the page that just closed.
            QMetaObject::invokeMethod(
                qApp, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
        }
    }
};

} // namespace detail

namespace {

// Turns null by itself when the root navigator is destroyed.
QPointer<Navigator> g_root;

// Carries a pop guard for the widget it is a child of.
class PopGuardHook : public QObject
{
    Q_OBJECT
public:
    // The owner is the QObject parent, which ties the guard's life to that widget.
    PopGuardHook(QObject *owner, Navigator::PopGuard guard)
        : QObject(owner)
        , m_guard(std::move(guard))
    {}
    bool allows(const RouteResult &result) const { return !m_guard || m_guard(result); }

private:
    Navigator::PopGuard m_guard;
};

} // namespace

RouteFuture::RouteFuture(std::shared_ptr<detail::RouteCompletion> completion)
    : m_completion(std::move(completion))
{}

bool RouteFuture::await_ready() const noexcept
{
    // A route that has already finished lets co_await go on without suspending.
    return m_completion->done;
}

void RouteFuture::await_suspend(std::coroutine_handle<> waiter) noexcept
{
    m_completion->waiter = waiter;
}

RouteResult RouteFuture::await_resume() const
{
    return m_completion->result;
}

RouteFuture RouteFuture::nothing()
{
    auto completion = std::make_shared<detail::RouteCompletion>();
    completion->done = true;
    return RouteFuture(std::move(completion));
}

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(false);
    m_toasts = ToastHost::attach(this);
}

Navigator::~Navigator()
{
    // Whoever still waits hears nothing; the routes die with this widget.
    for (Route &route : m_routes)
        route.completion->finish(std::nullopt);
    m_routes.clear();
}

void Navigator::makeRoot()
{
    g_root = this;
}

Navigator *navigatorKey()
{
    return g_root.data();
}

Navigator *Navigator::of(const QWidget *context)
{
    // The walk starts at the widget itself, so a navigator passed in yields itself. A null context
    // goes straight to the root.
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return nav;
    }
    return navigatorKey();
}

Navigator::Route &Navigator::add(QWidget *widget, RouteKind kind)
{
    // setParent() leaves the widget hidden; the caller's restack() shows it. The returned
    // reference holds only until m_routes changes again.
    widget->setParent(this);
    widget->setGeometry(rect());
    m_routes.push_back({widget, kind, std::make_shared<detail::RouteCompletion>()});
    return m_routes.back();
}

RouteFuture Navigator::push(QWidget *route, RouteKind kind)
{
    Q_ASSERT(route && !holds(route));
    // The completion is copied into the future before restack(), whose signal may lead a listener
    // to change m_routes.
    RouteFuture future(add(route, kind).completion);
    restack();
    return future;
}

RouteFuture Navigator::pushReplacement(QWidget *page, RouteResult resultForOld)
{
    Q_ASSERT(page && !holds(page));
    // On an empty stack nothing is removed, and this acts as a push of a page.
    std::vector<Route> removed;
    if (!m_routes.empty()) {
        removed.push_back(std::move(m_routes.back()));
        m_routes.pop_back();
    }
    RouteFuture future(add(page, RouteKind::Page).completion);
    restack();
    close(std::move(removed), {std::move(resultForOld)});
    return future;
}

RouteFuture Navigator::replaceAll(QWidget *page)
{
    Q_ASSERT(page && !holds(page));
    std::vector<Route> removed = std::move(m_routes);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the new
    // page goes in.
    m_routes.clear();
    RouteFuture future(add(page, RouteKind::Page).completion);
    restack();
    close(std::move(removed), {});
    return future;
}

bool Navigator::pop()
{
    return popResult(std::nullopt);
}

bool Navigator::popResult(RouteResult result)
{
    // With two routes the upper one closes; with one the call returns false and the result is
    // dropped.
    if (m_routes.size() < 2)
        return false;
    std::vector<Route> removed;
    removed.push_back(std::move(m_routes.back()));
    m_routes.pop_back();
    restack();
    close(std::move(removed), {std::move(result)});
    return true;
}

bool Navigator::maybePop(RouteResult result)
{
    if (m_routes.size() < 2)
        return false;
    QWidget *top = m_routes.back().widget;
    if (top) {
        // The search is recursive, so guards set on the route or on widgets deep inside it are all
        // found. One refusal is enough to stop.
        QList<PopGuardHook *> guards = top->findChildren<PopGuardHook *>();
        for (PopGuardHook *guard : guards) {
            if (!guard->allows(result))
                return false;
        }
    }
    // A guard may have closed or replaced the route while it was asked.
    if (m_routes.empty() || m_routes.back().widget != top)
        return false;
    return popResult(std::move(result));
}

bool Navigator::isInTopRoute(const QWidget *inside) const
{
    const QWidget *route = top();
    for (const QWidget *w = inside; w && route; w = w->parentWidget()) {
        if (w == route)
            return true;
    }
    return false;
}

bool Navigator::popFrom(const QWidget *inside, RouteResult result)
{
    return isInTopRoute(inside) && popResult(std::move(result));
}

void Navigator::setPopGuard(QWidget *owner, PopGuard guard)
{
    // Only the owner's own guard is replaced; guards of nested widgets stay. An empty guard allows
    // closing.
    for (PopGuardHook *old : owner->findChildren<PopGuardHook *>(Qt::FindDirectChildrenOnly))
        delete old;
    new PopGuardHook(owner, std::move(guard));
}

// Hides the removed routes at once and deletes them; their results are
// handed over once all of them are destroyed.
void Navigator::close(std::vector<Route> removed, std::vector<RouteResult> results)
{
    // Missing results become empty ones: replaceAll() on three routes passes none and gets three.
    results.resize(removed.size());
    std::vector<std::pair<std::shared_ptr<detail::RouteCompletion>, RouteResult>> finishing;
    // Counts the widgets still to be destroyed. With three routes removed and one widget already
    // gone it is 2, and the second destruction delivers all three results.
    auto alive = std::make_shared<int>(0);
    for (size_t i = 0; i < removed.size(); ++i) {
        finishing.emplace_back(removed[i].completion, std::move(results[i]));
        if (QWidget *w = removed[i].widget) {
            w->hide();
            w->deleteLater();
            ++*alive;
        }
    }
    auto finishAll = std::make_shared<std::function<void()>>([finishing]() mutable {
        for (auto &[completion, result] : finishing)
            completion->finish(std::move(result));
    });
    if (*alive == 0) {
        (*finishAll)();
    } else {
        for (const Route &route : removed) {
            if (route.widget) {
                // The context is the application, not this navigator, so delivery still happens
                // when the navigator is destroyed before the deferred deletions run.
                connect(route.widget, &QObject::destroyed, qApp, [alive, finishAll] {
                    if (--*alive == 0)
                        (*finishAll)();
                });
            }
        }
    }
}

bool Navigator::holds(const QWidget *widget) const
{
    return std::any_of(m_routes.begin(), m_routes.end(),
                       [widget](const Route &route) { return route.widget == widget; });
}

bool Navigator::isShown(const QWidget *widget)
{
    // A closed route remains a child until its deletion, so having a navigator as parent is not
    // enough: it must also hold the route. With nested navigators this has to be true at each
    // level.
    bool inNavigator = false;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *nav = qobject_cast<const Navigator *>(w->parentWidget())) {
            if (!nav->holds(w))
                return false;
            inNavigator = true;
        }
    }
    return inNavigator;
}

QWidget *Navigator::top() const
{
    return m_routes.empty() ? nullptr : m_routes.back().widget.data();
}

QWidget *Navigator::routeAt(int index) const
{
    return index >= 0 && index < depth() ? m_routes[size_t(index)].widget.data() : nullptr;
}

void Navigator::restack()
{
    // Everything from the top down to the first page is in view.
    bool covered = false;
    // For page A, page B and modal C from the bottom up, C and B are shown and A is hidden.
    // Entries whose widget is gone are skipped and cover nothing.
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (!it->widget)
            continue;
        it->widget->setVisible(!covered);
        if (it->kind == RouteKind::Page)
            covered = true;
    }
    // Raising from the bottom up makes the widget order equal the stack order; the toasts follow,
    // to end above it.
    for (const Route &route : m_routes) {
        if (route.widget)
            route.widget->raise();
    }
    m_toasts->raiseToast();
    Q_EMIT routesChanged();
}

void Navigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Hidden routes are resized too, so they have the right size when uncovered.
    for (const Route &route : m_routes) {
        if (route.widget)
            route.widget->setGeometry(rect());
    }
}

} // namespace velk::kit

#include "navigator.moc"
