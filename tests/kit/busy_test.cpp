/*
 * Runs timed tasks through runWithBusy over a real window and checks the layer laid on it: clicks
 * are swallowed from the start, the veil appears at 400 ms, and the layer is gone once the task
 * ends, by result or by exception. Time is moved by hand through the TestClock that init installs,
 * so a test can stop one millisecond short of a threshold. The usual order is to start the task,
 * advance the clock, await the result and then look for a leftover layer.
 */
#include "test_main.h"

#include "await.h"
#include "kit/busy_overlay.h"
#include "kit/theme.h"
#include "platform/clock.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace velk;
using namespace velk::platform;
using namespace velk::core;
using namespace velk::kit;

namespace {

QCoro::Task<int> answerAfter(qint64 ms, int answer)
{
    co_await sleepFor(ms);
    co_return answer;
}

// The exception leaves the coroutine body after the pause, so it is kept in the task and comes out
// where the task is awaited.
QCoro::Task<int> failAfter(qint64 ms)
{
    co_await sleepFor(ms);
    throw std::runtime_error("printer offline");
}

} // namespace

class BusyTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<QWidget> m_window;
    QPushButton *m_button = nullptr;
    int m_clicks = 0;

    // A click as a person makes it: at a point of the window, reaching
    // whatever lies on top there.
    void clickButton()
    {
        // The click goes to the window handle, not to the button: sent straight to the button it
        // would bypass the layer above it.
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {},
                          m_button->mapTo(m_window.get(), m_button->rect().center()));
    }

    // Null when no layer is up, which the tests use as the sign that the task has cleaned up.
    BusyLayer *layer() const { return m_window->findChild<BusyLayer *>(); }

    // The point (5, 5) lies inside the 100 pixel margins set in init, so the button can't cover
    // it.
    QColor pageColour() const { return m_window->grab().toImage().pixelColor(5, 5); }

private slots:
    void initTestCase() { installVelkTheme(*qApp); }

    void init()
    {
        m_clock = std::make_unique<TestClock>();
        Clock::setInstance(m_clock.get());
        m_window = std::make_unique<QWidget>();
        m_window->resize(640, 480);
        m_window->setAutoFillBackground(true);
        QPalette p = m_window->palette();
        p.setColor(QPalette::Window, Qt::white);
        m_window->setPalette(p);
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(100, 100, 100, 100);
        m_button = new QPushButton(QStringLiteral("Оплатить"), m_window.get());
        column->addWidget(m_button);
        // The same test object serves all the tests, so the count has to start again here.
        m_clicks = 0;
        connect(m_button, &QPushButton::clicked, this, [this] { ++m_clicks; });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window goes while the clock is still installed, and the clock is withdrawn before
        // the object behind that raw pointer is destroyed.
        m_window.reset();
        Clock::setInstance(nullptr);
        m_clock.reset();
    }

    void clickReachesTheButtonWhenIdle()
    {
        clickButton();
        QCOMPARE(m_clicks, 1);
    }

    void quickTaskSwallowsClicksWithoutVeil()
    {
        auto running = runWithBusy(m_window.get(), [] { return answerAfter(300, 7); });
        QVERIFY(layer());
        clickButton();
        QCOMPARE(m_clicks, 0);
        // One millisecond short of the task's 300, and below the 400 at which the veil appears.
        m_clock->advance(299);
        QVERIFY(!layer()->isVeiled());
        QCOMPARE(pageColour(), QColor(Qt::white));
        m_clock->advance(1);
        QCOMPARE(velktest::await(std::move(running)), 7);
        QVERIFY(!layer());
        clickButton();
        QCOMPARE(m_clicks, 1);
    }

    void slowTaskShowsTheVeil()
    {
        auto running = runWithBusy(m_window.get(), [] { return answerAfter(1000, 1); });
        m_clock->advance(399);
        QVERIFY(!layer()->isVeiled());
        m_clock->advance(1);
        QVERIFY(layer()->isVeiled());
        // Black at 35 % over the white page.
        const QColor veiled = pageColour();
        // White keeps 65 % of 255, which is 165.75, so about 166; one step either way allows for
        // rounding.
        QVERIFY(std::abs(veiled.red() - 166) <= 1 && veiled.red() == veiled.blue());
        // The spinner sits in the middle, in the accent colour.
        const QImage shot = m_window->grab().toImage();
        // The centre of the 640 by 480 window is (320, 240); 20 pixels above it is a point on the
        // ring.
        const QPoint ringTop(320, 240 - 20);
        QCOMPARE(shot.pixelColor(ringTop).blue() > shot.pixelColor(ringTop).red(), true);
        // 400 ms have passed already, so 600 more bring the task to its 1000.
        m_clock->advance(600);
        QCOMPARE(velktest::await(std::move(running)), 1);
        QVERIFY(!layer());
        QCOMPARE(pageColour(), QColor(Qt::white));
    }

    void failureReachesTheCallerUnchanged()
    {
        auto running = runWithBusy(m_window.get(), [] { return failAfter(2000); });
        m_clock->advance(1999);
        QVERIFY(layer()->isVeiled());
        m_clock->advance(1);
        try {
            velktest::await(std::move(running));
            QFAIL("the failure was lost");
        } catch (const std::runtime_error &failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), QStringLiteral("printer offline"));
        }
        QVERIFY(!layer());
    }

    void overlappingCallsRemoveOnlyTheirOwnLayer()
    {
        auto first = runWithBusy(m_window.get(), [] { return answerAfter(500, 1); });
        auto second = runWithBusy(m_window.get(), [] { return answerAfter(1000, 2); });
        QCOMPARE(m_window->findChildren<BusyLayer *>().size(), 2);
        // Ends the first task at 500 and leaves the second halfway, so one layer must remain and
        // still catch the click.
        m_clock->advance(500);
        QCOMPARE(velktest::await(std::move(first)), 1);
        QCOMPARE(m_window->findChildren<BusyLayer *>().size(), 1);
        clickButton();
        QCOMPARE(m_clicks, 0);
        m_clock->advance(500);
        QCOMPARE(velktest::await(std::move(second)), 2);
        QVERIFY(!layer());
    }

    void withoutWindowTheTaskJustRuns()
    {
        auto running = runWithBusy(nullptr, [] { return answerAfter(10, 3); });
        m_clock->advance(10);
        QCOMPARE(velktest::await(std::move(running)), 3);
    }
};

VELK_TEST(BusyTest)

#include "busy_test.moc"
