/*
 * Checks the Navigator's stack of routes: what a push yields when its route closes, which routes
 * are visible, and who may close them. init() gives a test a shown 800 x 600 navigator with one
 * page, "root", so depths and indexes count from there. Pushing returns a task, and the tests
 * change the stack at once but await the task afterwards, because removed pages are destroyed, and
 * waiting code resumed, only later. Checks that must see the moment in between therefore stand
 * before the await.
 */
#include "test_main.h"
#include "ui/widget_input.h"

#include "await.h"
#include "kit/navigator.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::kit;

namespace {

QWidget *page(const char *name)
{
    // Made without a parent, as the navigator takes the page over on push. The object name is what
    // stackNames() reports.
    auto *w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QStringList stackNames(const Navigator &nav)
{
    // Listed from the bottom up: index 0 is the oldest route and the last name is the top one.
    QStringList names;
    for (int i = 0; i < nav.depth(); ++i)
        names << nav.routeAt(i)->objectName();
    return names;
}

// A page that opens a picker and, once it has an answer, applies it and
// moves on: the shape of every screen action that waits on a route.
class PickingPage : public QWidget
{
public:
    QCoro::Task<> pickThenOpenNext(Navigator *nav)
    {
        // The page can be destroyed while the coroutine is suspended. This guard lives in the
        // coroutine's own frame, so it can still be read after that.
        QPointer<PickingPage> self(this);
        const auto picked = co_await nav->push<int>(page("picker"));
        // Writes a static member, which is valid even when the page no longer exists. Touching
        // m_picked before the check below would not be.
        m_resumedAlive = bool(self);
        if (!self)
            co_return;
        // -1 stands for a picker that closed without an int.
        m_picked = picked.value_or(-1);
        nav->push(page("next"));
    }

    // Static so that a test can read it after the page has gone. It keeps its value between tests,
    // so a test relying on it has to set it first.
    static inline bool m_resumedAlive = false;
    int m_picked = 0;
};

} // namespace

class NavigatorTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Navigator> m_nav;

private slots:
    void init()
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(800, 600);
        m_nav->show();
        m_nav->push(page("root"));
    }

    void cleanup() { m_nav.reset(); }

    void pushYieldsWhatThePageClosesWith()
    {
        auto picked = m_nav->push<QString>(page("picker"));
        QCOMPARE(stackNames(*m_nav), QStringList({"root", "picker"}));
        // Taken before the pop, since a raw pointer could not tell later whether the page was
        // destroyed.
        QPointer<QWidget> picker = m_nav->top();
        QVERIFY(!m_nav->routeAt(0)->isVisible());

        QVERIFY(m_nav->popWith(QStringLiteral("latte")));
        QCOMPARE(velktest::await(std::move(picked)), QStringLiteral("latte"));
        // By the time the result has been handed over, the closed page no longer exists.
        QVERIFY(!picker);
        QCOMPARE(stackNames(*m_nav), QStringList({"root"}));
        QVERIFY(m_nav->routeAt(0)->isVisible());
    }

    void resultOfAnotherTypeOrNoneIsNothing_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("plain pop") << 0;
        // The string "7" is not converted to an int: a result counts only if it has the type the
        // push asked for. Of the three rows, just the last hands back a value, as maybePop()
        // without a guard closes with the result given.
        QTest::newRow("value of another type") << 1;
        QTest::newRow("close-if-allowed without a guard") << 2;
    }

    void resultOfAnotherTypeOrNoneIsNothing()
    {
        QFETCH(int, how);
        auto picked = m_nav->push<int>(page("picker"));
        if (how == 0)
            QVERIFY(m_nav->pop());
        else if (how == 1)
            QVERIFY(m_nav->popWith(QStringLiteral("7")));
        else
            QVERIFY(m_nav->maybePop(std::any(7)));
        const std::optional<int> result = velktest::await(std::move(picked));
        QCOMPARE(result.has_value(), how == 2);
        QCOMPARE(m_nav->depth(), 1);
    }

    void lastRouteStays()
    {
        // Both ways of closing report false and leave the stack as it was, so the navigator is not
        // left empty.
        QVERIFY(!m_nav->pop());
        QVERIFY(!m_nav->maybePop());
        QCOMPARE(stackNames(*m_nav), QStringList({"root"}));
    }

    void replacementHandsTheOldRouteItsResult()
    {
        auto first = m_nav->push<QString>(page("first"));
        QPointer<QWidget> old = m_nav->top();
        auto second = m_nav->pushReplacement(page("second"), std::any(QStringLiteral("moved on")));
        QCOMPARE(stackNames(*m_nav), QStringList({"root", "second"}));
        // The old page stops counting as shown once it leaves the stack, even before its deletion,
        // which is checked after the await.
        QVERIFY(!Navigator::isShown(old));
        QCOMPARE(velktest::await(std::move(first)), QStringLiteral("moved on"));
        QVERIFY(!old);

        m_nav->popWith(3);
        settle();
        // This push named no result type, so the task carries a raw route result. It is read by
        // hand once settle() has let it finish, and resultAs() converts it.
        QVERIFY(second.await_ready());
        QCOMPARE(resultAs<int>(second.await_resume()), 3);
    }

    void replaceAllLeavesNothingOfTheOldStack()
    {
        auto page1 = m_nav->push<bool>(page("orders"));
        auto modal = m_nav->push<bool>(page("question"), RouteKind::Modal);
        QList<QPointer<QWidget>> old{m_nav->routeAt(0), m_nav->routeAt(1), m_nav->routeAt(2)};
        // A plain pointer to a child of a removed page. It is used below before the first await,
        // as it dies with that page.
        QWidget *inside = new QWidget(m_nav->routeAt(1));

        m_nav->replaceAll(page("pairing"));

        QCOMPARE(stackNames(*m_nav), QStringList({"pairing"}));
        // A nested widget is judged by the route it sits in, so it stops being shown together with
        // its page.
        QVERIFY(!Navigator::isShown(inside));
        for (const auto &w : old)
            QVERIFY(!Navigator::isShown(w));
        QVERIFY(!m_nav->pop());
        // Routes removed by replaceAll() still finish their tasks, with no value, so code waiting
        // on them does not hang.
        QVERIFY(!velktest::await(std::move(modal)).has_value());
        QVERIFY(!velktest::await(std::move(page1)).has_value());
        for (const auto &w : old)
            QVERIFY(!w);
        QVERIFY(Navigator::isShown(m_nav->top()));
    }

    // The page that waits is replaced away: its continuation runs only once
    // the page is gone, so the usual QPointer check stops it.
    void replacedPageContinuationChangesNothing()
    {
        auto *waiting = new PickingPage;
        waiting->setObjectName(QStringLiteral("waiting"));
        m_nav->push(waiting);
        // Starts from true, so the false checked at the end can come only from this run's
        // continuation.
        PickingPage::m_resumedAlive = true;
        auto action = waiting->pickThenOpenNext(m_nav.get());
        QCOMPARE(stackNames(*m_nav), QStringList({"root", "waiting", "picker"}));

        m_nav->replaceAll(page("fresh"));
        velktest::await(std::move(action));

        QVERIFY(!PickingPage::m_resumedAlive);
        // Had the continuation carried on, "next" would stand on top of "fresh".
        QCOMPARE(stackNames(*m_nav), QStringList({"fresh"}));
    }

    void pageStillShownCarriesOn()
    {
        auto *waiting = new PickingPage;
        m_nav->push(waiting);
        auto action = waiting->pickThenOpenNext(m_nav.get());
        m_nav->popWith(5);
        velktest::await(std::move(action));
        QCOMPARE(waiting->m_picked, 5);
        QCOMPARE(m_nav->top()->objectName(), QStringLiteral("next"));
    }

    void closeIfAllowedAsksThePage_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("guard allows") << true;
        QTest::newRow("guard refuses") << false;
    }

    void closeIfAllowedAsksThePage()
    {
        QFETCH(bool, allow);
        auto *form = page("form");
        auto *field = new QWidget(form);
        // Records what the guard was asked with, which shows both how often it ran and that it saw
        // the result.
        QList<int> asked;
        // The guard sits on a widget inside the page, set before the push.
        Navigator::setPopGuard(field, [&](const RouteResult &result) {
            asked << resultAs<int>(result).value_or(-1);
            return allow;
        });
        auto closed = m_nav->push<int>(form);

        // maybePop() passes on the guard's answer: true when the route closed, false when it
        // stays.
        QCOMPARE(m_nav->maybePop(std::any(9)), allow);
        QCOMPARE(asked, QList<int>{9});
        // Gives a close that should not have happened the chance to show before the stack is
        // checked.
        settle();
        if (allow) {
            QCOMPARE(velktest::await(std::move(closed)), 9);
            QCOMPARE(m_nav->depth(), 1);
            return;
        }
        QCOMPARE(stackNames(*m_nav), QStringList({"root", "form"}));
        QVERIFY(!closed.isReady());
        // A plain close is never intercepted (a page closing itself after saving).
        QVERIFY(m_nav->popWith(4));
        QCOMPARE(velktest::await(std::move(closed)), 4);
        // Still the single 9: popWith() closed the form without asking the guard.
        QCOMPARE(asked, QList<int>{9});
    }

    void refusingGuardMayCloseLater()
    {
        auto *form = page("form");
        Navigator::setPopGuard(form, [this](const RouteResult &result) {
            // Asks first, then leaves with the result the close would have handed back.
            QMetaObject::invokeMethod(
                m_nav.get(), [this, result] { m_nav->popResult(result); }, Qt::QueuedConnection);
            return false;
        });
        auto closed = m_nav->push<QString>(form);
        // False means not closed now. The queued pop still delivers "draft" to the task.
        QVERIFY(!m_nav->maybePop(std::any(QStringLiteral("draft"))));
        QCOMPARE(velktest::await(std::move(closed)), QStringLiteral("draft"));
    }

    void modalsLeaveTheRouteBelowInView()
    {
        m_nav->push(page("till"));
        // The stack is now root, till, question. The modal keeps the till visible, but the till is
        // a page and hides the root below it.
        m_nav->push(page("question"), RouteKind::Modal);
        QVERIFY(m_nav->routeAt(1)->isVisible());
        QVERIFY(m_nav->routeAt(2)->isVisible());
        QVERIFY(!m_nav->routeAt(0)->isVisible());
        // A full page on top hides the modal and the page under it together, and popping it brings
        // both back.
        m_nav->push(page("payment"));
        QVERIFY(!m_nav->routeAt(1)->isVisible());
        QVERIFY(!m_nav->routeAt(2)->isVisible());
        QCOMPARE(m_nav->routeAt(3)->geometry(), m_nav->rect());
        m_nav->pop();
        QVERIFY(m_nav->routeAt(1)->isVisible());
        QVERIFY(m_nav->routeAt(2)->isVisible());
    }

    void ownButtonsCloseOnlyTheirOwnRoute()
    {
        auto *first = page("first");
        auto *button = new QWidget(first);
        auto result = m_nav->push<int>(first);
        m_nav->push(page("over"), RouteKind::Modal);
        // The button's route is not on top, so the call is refused and its value 1 is dropped.
        // Once "over" is popped the same button closes its route with 2.
        QVERIFY(!m_nav->popFromWith(button, 1));
        QCOMPARE(m_nav->depth(), 3);
        m_nav->pop();
        QVERIFY(m_nav->popFromWith(button, 2));
        QCOMPARE(velktest::await(std::move(result)), 2);
    }

    void rootHandleAndLookup()
    {
        auto *inner = new QWidget(m_nav->top());
        QCOMPARE(Navigator::of(inner), m_nav.get());
        QWidget outside;
        QCOMPARE(Navigator::of(&outside), nullptr);
        // Before this, a widget outside the navigator finds none. Afterwards the root navigator
        // serves as the fallback for such widgets, though that does not make them count as shown.
        m_nav->makeRoot();
        QCOMPARE(navigatorKey(), m_nav.get());
        QCOMPARE(Navigator::of(&outside), m_nav.get());
        QVERIFY(!Navigator::isShown(&outside));
    }

    void goneNavigatorHandsOverNothing()
    {
        m_nav->makeRoot();
        auto pending = m_nav->push<int>(page("picker"));
        // Destroys the navigator with a push still pending. The root handle must be cleared and
        // the task must end empty rather than wait for ever.
        m_nav.reset();
        QCOMPARE(navigatorKey(), nullptr);
        QVERIFY(!velktest::await(std::move(pending)).has_value());
    }
};

VELK_TEST(NavigatorTest)

#include "navigator_test.moc"
