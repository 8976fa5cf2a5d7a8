/*
 * Shows toasts in a Navigator window and checks how long they stay, how they look, where they sit
 * and what closes them. Time comes from a TestClock that moves only when a test advances it, so
 * lifetimes are checked to the millisecond without waiting. init() puts the clock and a recording
 * sound player in place before it opens the window, and cleanup() takes them down in the reverse
 * order. The tests hold the handle from showVelkToast() and read the widget behind it.
 */
#include "test_main.h"

#include "await.h"
#include "kit/navigator.h"
#include "kit/sounds.h"
#include "kit/theme.h"
#include "kit/toast_handle.h"
#include "kit/toast_host.h"
#include "kit/velk_toast.h"
#include "platform/clock.h"

#include <QAbstractButton>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace velk;
using namespace velk::platform;
using namespace velk::kit;

namespace {

class PlainPage : public QWidget
{
protected:
    // Fills the whole rect with one opaque colour, so what lies behind a toast in a grabbed image
    // is known.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::black); }
};

} // namespace

class ToastTest : public QObject
{
    Q_OBJECT

private:
    // Owns the clock, while Clock::setInstance() is handed just the raw pointer. Declared before
    // m_nav, so the window is destroyed first.
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<Navigator> m_nav;
    // Filled by the player set in init(), in the order the sounds are played.
    QList<kit::Sound> m_sounds;

    // Can be called again within a test: the assignment destroys the window that init() opened.
    // The height stays 800 for every width.
    void openWindow(int width = 1280)
    {
        m_nav = std::make_unique<Navigator>();
        m_nav->resize(width, 800);
        m_nav->push(new PlainPage);
        m_nav->show();
    }

private slots:
    void initTestCase() { installVelkTheme(*qApp); }

    // Qt Test runs this before each data row, so no sound or elapsed time carries over from one
    // row to the next.
    void init()
    {
        m_clock = std::make_unique<TestClock>();
        Clock::setInstance(m_clock.get());
        m_sounds.clear();
        kit::setSoundPlayer([this](kit::Sound sound) { m_sounds << sound; });
        openWindow();
    }

    void cleanup()
    {
        // The window goes while its clock is still installed, and the global pointer is cleared
        // before the clock it points to is deleted.
        m_nav.reset();
        kit::setSoundPlayer({});
        Clock::setInstance(nullptr);
        m_clock.reset();
    }

    // Without an action the time depends on the kind; the two rows with an action both get 8000.
    // The sound follows the kind alone.
    void staysForItsTime_data()
    {
        QTest::addColumn<ToastKind>("kind");
        QTest::addColumn<bool>("action");
        QTest::addColumn<qint64>("shownMs");
        QTest::addColumn<bool>("errorSound");
        QTest::newRow("success") << ToastKind::Success << false << qint64(5000) << false;
        QTest::newRow("info") << ToastKind::Info << false << qint64(5000) << false;
        QTest::newRow("warning") << ToastKind::Warning << false << qint64(6000) << false;
        QTest::newRow("error") << ToastKind::Error << false << qint64(7000) << true;
        QTest::newRow("success with action") << ToastKind::Success << true << qint64(8000) << false;
        QTest::newRow("error with action") << ToastKind::Error << true << qint64(8000) << true;
    }

    void staysForItsTime()
    {
        QFETCH(ToastKind, kind);
        QFETCH(bool, action);
        QFETCH(qint64, shownMs);
        QFETCH(bool, errorSound);
        ToastOptions options;
        if (action) {
            options.actionLabel = QStringLiteral("Повторить");
            options.onAction = [] {};
        }
        // The sound is compared before the clock moves, so it has to come with the toast and not
        // with its closing.
        auto handle = showVelkToast(m_nav.get(), QStringLiteral("Готово"), kind, options);
        QVERIFY(handle);
        QVERIFY(handle->toast()->isVisible());
        QCOMPARE(m_sounds, errorSound ? QList<kit::Sound>{kit::Sound::Error} : QList<kit::Sound>{});
        // Checks both sides of the limit: a warning is still open at 5999 ms and closed at 6000.
        m_clock->advance(shownMs - 1);
        QVERIFY(handle->isOpen());
        m_clock->advance(1);
        QVERIFY(!handle->isOpen());
        // closed() must also finish when it is awaited after the toast has closed.
        velktest::await(handle->closed());
    }

    void errorToastLook()
    {
        auto handle = showVelkToast(m_nav.get(), QStringLiteral("Нет связи"), ToastKind::Error,
                                    {.actionLabel = QStringLiteral("Повторить"), .onAction = [] {}});
        // The sample is taken 4 px below the toast's top edge in its middle column. It relies on
        // geometry() and the grabbed image sharing one origin and scale.
        const QRect at = handle->toast()->geometry();
        const QImage shot = m_nav->grab().toImage();
        QCOMPARE(shot.pixelColor(at.center().x(), at.top() + 4), QColor(0xFF4A1F1D));
        QCOMPARE(handle->toast()->findChild<QAbstractButton *>(QStringLiteral("toastAction"))->text(),
                 QStringLiteral("Повторить"));
    }

    // Toasts replace each other: the first goes at once, and nothing of it
    // (its timers included) touches the second.
    void nextToastReplacesTheFirst()
    {
        // Connected before the first toast, or its announcement would be missed.
        QSignalSpy shown(m_nav->toastHost(), &ToastHost::shown);
        auto first = showVelkToast(m_nav.get(), QStringLiteral("Раз"), ToastKind::Error);
        // The first toast has 4000 of its 7000 ms left here. Its timer would fall due 4000 ms into
        // the second one, which the advance by 4999 passes while the second must stay open.
        m_clock->advance(3000);
        auto second = showVelkToast(m_nav.get(), QStringLiteral("Два"), ToastKind::Success);
        QVERIFY(!first->isOpen());
        QVERIFY(second->isOpen());
        QCOMPARE(m_nav->toastHost()->current(), second->toast());
        // Each one is announced as it comes up, for the support log.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0][0].toString(), QStringLiteral("Раз"));
        QCOMPARE(shown[1][0].toString(), QStringLiteral("Два"));
        m_clock->advance(4999);
        QVERIFY(second->isOpen());
        m_clock->advance(1);
        QVERIFY(!second->isOpen());
        // Delivers pending deleteLater() calls by hand; until then a closed toast could still be
        // found as a child.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_nav->findChildren<VelkToast *>().size(), 0);
    }

    void placement_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<std::optional<QMargins>>("margin");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("bottomGap");
        // 719 − 2 × 12 = 695.
        QTest::newRow("719 wide keeps 12 from the sides")
            << 719 << std::optional<QMargins>() << 12 << 695 << 12;
        // (720 − 560) / 2 = 80 on the left.
        QTest::newRow("720 wide is 560 and centred") << 720 << std::optional<QMargins>() << 80 << 560 << 12;
        // 1280 − 24 − 40 = 1216, and the bottom margin of 96 takes the place of the usual 12.
        QTest::newRow("margin replaces the 560")
            << 1280 << std::optional<QMargins>(QMargins(24, 0, 40, 96)) << 24 << 1216 << 96;
    }

    void placement()
    {
        QFETCH(int, window);
        QFETCH(std::optional<QMargins>, margin);
        QFETCH(int, left);
        QFETCH(int, width);
        QFETCH(int, bottomGap);
        // Replaces the 1280 wide window from init() with one of the row's width.
        openWindow(window);
        auto handle =
            showVelkToast(m_nav.get(), QStringLiteral("Сохранено"), ToastKind::Success, {.margin = margin});
        const QRect at = handle->toast()->geometry();
        QCOMPARE(at.left(), left);
        QCOMPARE(at.width(), width);
        // QRect::bottom() is the last row inside the rect, hence the − 1: with a gap of 12 it is
        // 787, and 800 − 787 − 1 = 12.
        QCOMPARE(m_nav->height() - at.bottom() - 1, bottomGap);
        QVERIFY(at.height() >= 24 + 28);
    }

    void actionRunsAndCloses()
    {
        int runs = 0;
        auto handle = showVelkToast(m_nav.get(), QStringLiteral("Удалено"), ToastKind::Info,
                                    {.actionLabel = QStringLiteral("Вернуть"), .onAction = [&] { ++runs; }});
        auto *action = handle->toast()->findChild<QAbstractButton *>(QStringLiteral("toastAction"));
        // Sent to the window and not to the button, so the click reaches the action only if
        // nothing covers it.
        QTest::mouseClick(m_nav->windowHandle(), Qt::LeftButton, {},
                          action->mapTo(m_nav.get(), action->rect().center()));
        QCOMPARE(runs, 1);
        QVERIFY(!handle->isOpen());
    }

    void staysAboveRoutesOpenedAfterIt()
    {
        auto handle = showVelkToast(m_nav.get(), QStringLiteral("Готово"));
        m_nav->push(new PlainPage);
        const QPoint inside = handle->toast()->geometry().center();
        // childAt() returns the deepest widget at the point, so a label or button inside the toast
        // counts as well as the toast.
        QWidget *hit = m_nav->childAt(inside);
        QVERIFY(hit == handle->toast() || handle->toast()->isAncestorOf(hit));
    }

    void closingByHandle()
    {
        auto handle = showVelkToast(m_nav.get(), QStringLiteral("Готово"));
        handle->close();
        QVERIFY(!handle->isOpen());
        // Closed with no time elapsed; the advance below goes past even the longest lifetime in
        // the table, 8000.
        velktest::await(handle->closed());
        // Nothing left for the timers to do.
        m_clock->advance(10000);
    }

    void withoutHostShowsNothing()
    {
        QWidget alone;
        // A plain widget has no Navigator around it, so the result is empty. The error kind shows
        // that the sound is skipped too.
        QVERIFY(!showVelkToast(&alone, QStringLiteral("Ошибка"), ToastKind::Error).has_value());
        QVERIFY(m_sounds.isEmpty());
    }

    void floorShortcut()
    {
        // The last argument picks the kind: true gives an error, and leaving it out gives a
        // success. The second call replaces the first toast, so current() has to change with it.
        showFloorToast(m_nav->toastHost(), QStringLiteral("Стол занят"), true);
        QCOMPARE(m_nav->toastHost()->current()->kind(), ToastKind::Error);
        QCOMPARE(m_sounds, QList<kit::Sound>{kit::Sound::Error});
        showFloorToast(m_nav->toastHost(), QStringLiteral("Сохранено"));
        QCOMPARE(m_nav->toastHost()->current()->kind(), ToastKind::Success);
        QCOMPARE(m_nav->toastHost()->current()->duration(), 5000);
    }
};

VELK_TEST(ToastTest)

#include "toast_test.moc"
