#pragma once

#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

// Watches an X server from outside, as a person looking at the screen would:
// when did a program's first frame reach the server? Every window made on the
// root gets a damage watch, and the first damage of any of them is the first
// frame; nothing in the watched program is asked or changed.
namespace bench {

class FirstFrameWatch
{
public:
    using Clock = std::chrono::steady_clock;

    FirstFrameWatch() = default;
    FirstFrameWatch(const FirstFrameWatch &) = delete;
    FirstFrameWatch &operator=(const FirstFrameWatch &) = delete;
    ~FirstFrameWatch()
    {
        m_notifier.reset();
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // False when the server is not reachable or has no damage extension.
    bool watch(const QString &display)
    {
        int screenNumber = 0;
        m_connection = xcb_connect(display.toLatin1().constData(), &screenNumber);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The extension answers nothing before its version is asked.
        std::free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1),
                                                 nullptr));
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        if (!screens.rem)
            return false;
        m_root = screens.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t selected =
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, selected)) {
            std::free(error);
            return false;
        }
        m_notifier =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { read(); });
        return true;
    }

    // Forgets the frames seen so far: the next program's first frame is next.
    void reset()
    {
        read();
        m_firstFrame.reset();
    }

    // When the first frame of a window made since the last reset arrived;
    // none when none came within `timeoutMs`. A program's word that it
    // painted can come before its frame reaches the server (the window
    // system's requests go out when its event loop next turns).
    std::optional<Clock::time_point> firstFrame(int timeoutMs)
    {
        read();
        if (m_firstFrame || !m_notifier)
            return m_firstFrame;
        QEventLoop loop;
        const auto arrived = QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &loop, [&] {
            read();
            if (m_firstFrame)
                loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(arrived);
        read();
        return m_firstFrame;
    }

private:
    void read()
    {
        if (!m_connection)
            return;
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->parent == m_root) {
                    // Level "non-empty": one event when the window is first drawn in.
                    xcb_damage_create(m_connection, xcb_generate_id(m_connection), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    xcb_flush(m_connection);
                }
            } else if (type == m_damageEvent && !m_firstFrame) {
                m_firstFrame = Clock::now();
            }
            std::free(event);
        }
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    uint8_t m_damageEvent = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::optional<Clock::time_point> m_firstFrame;
};

} // namespace bench
