#pragma once

#include "await.h"
#include "bench_stats.h"
#include "event_loop_waits.h"
#include "paired_device.h"
#include "timed_window.h"

#include "core/roster_user.h"
#include "kit/navigator.h"
#include "standin.h"
#include "sync/offline_store.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace bench {

// What the office list benchmarks share: a device paired to the stand-in's
// location, its owner with the rights a page asks for, and a 1280 x 800
// window whose navigator holds a blank page the timed pages are pushed over.
// Made after the application.
class OfficeListBench
{
public:
    OfficeListBench(const QString &location, const QStringList &permissions)
        : m_device(location)
        , m_location(location)
    {
        m_user = velk::core::RosterUser{.id = QStringLiteral("u-owner"),
                                        .name = QStringLiteral("Азиза Каримова"),
                                        .role = QStringLiteral("owner"),
                                        .permissions = permissions};
        m_window.resize(1280, 800);
        m_window.drawn = [this] {
            if (drawnMs == 0 && (!m_settled || m_settled()))
                drawnMs = millisSince(timer);
        };
        m_navigator = new velk::kit::Navigator(&m_window);
        m_navigator->resize(m_window.size());
        m_navigator->push(new QWidget);
        m_window.show();
    }

    // The stand-in answers.
    bool listening() const { return m_device.listening(); }
    PairedDevice &device() { return m_device; }
    const velk::core::RosterUser &user() const { return m_user; }
    velk::kit::Navigator *navigator() const { return m_navigator; }

    // The device's store started for the location, and synced once when
    // a page reads the menu (its currency).
    void startStore(bool synced)
    {
        velk::sync::OfflineStore &store = velk::sync::OfflineStore::instance();
        velktest::await(store.start(m_location));
        if (synced)
            velktest::await(store.syncNow());
    }

    // A frame counts only once `settled` holds (a spinner's do not); none:
    // every frame.
    void countFramesWhen(std::function<bool()> settled) { m_settled = std::move(settled); }

    // Starts the clock: the next counted frame's time is since now.
    void startClock()
    {
        drawnMs = 0;
        timer.start();
    }

    // Runs until a counted frame since startClock(); its time, negative
    // after five seconds.
    double untilDrawn() const { return TimedWindow::untilDrawn(drawnMs); }

    // The page on top popped and freed, as the running application frees
    // it at once. The benchmark turns the event loop from outside any loop,
    // where a page deleted later would stay until a nested loop ran: inside
    // a timed load, or never, its memory counted as the next page's.
    void popPage()
    {
        if (m_navigator->depth() < 2)
            return;
        m_navigator->pop();
        waitFor([this] { return m_navigator->depth() == 1; }, 5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The next answer to GET `path` is `answer`, held by the stand-in until
    // released.
    void holdNext(const QString &path, const standin::Script &answer)
    {
        m_device.onService([&](standin::StandIn &service) {
            m_asked = service.count("GET", path);
            service.script("GET", path, answer);
        });
    }

    // Runs until the stand-in was asked for `path` since holdNext().
    void waitAsked(const QString &path)
    {
        int now = m_asked;
        waitFor(
            [&] {
                m_device.onService([&](standin::StandIn &service) { now = service.count("GET", path); });
                return now > m_asked;
            },
            10000);
    }

    // Starts the clock and lets the held answer go. The stand-in writes it
    // into its socket on its own thread: waiting for that here held the UI
    // thread for as long as a large answer took to copy, which no client of
    // the real service waits for.
    void release()
    {
        startClock();
        m_device.postToService([](standin::StandIn &service) { service.releaseHeld(); });
    }

    // The page on top replaced with the one `make` makes, which asks for
    // `path`: its answer `answer` held until the page asked, then released;
    // the time from the release to a counted frame, negative after five
    // seconds.
    double showHeld(const std::function<QWidget *()> &make, const QString &path,
                    const standin::Script &answer)
    {
        popPage();
        holdNext(path, answer);
        m_navigator->push(make());
        waitAsked(path);
        release();
        return untilDrawn();
    }

    // Search keystrokes: `typed` keyed a letter at a time and taken back,
    // `rounds` times, each until drawn; the first round warms up and is not
    // kept.
    std::vector<double> typeAndTakeBack(QLineEdit *editor, const QString &typed, int rounds)
    {
        std::vector<double> keys;
        for (int round = 0; round < rounds; ++round) {
            for (int n = 1; n <= typed.size() * 2; ++n) {
                const int length = n <= typed.size() ? n : typed.size() * 2 - n;
                startClock();
                editor->setText(typed.left(length));
                const double ms = untilDrawn();
                if (round > 0)
                    keys.push_back(ms < 0 ? 0 : ms);
            }
        }
        return keys;
    }

    QElapsedTimer timer;
    double drawnMs = 0;

private:
    PairedDevice m_device;
    QString m_location;
    velk::core::RosterUser m_user;
    TimedWindow m_window;
    velk::kit::Navigator *m_navigator = nullptr;
    std::function<bool()> m_settled;
    int m_asked = 0;
};

} // namespace bench
