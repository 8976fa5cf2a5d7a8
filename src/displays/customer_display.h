#pragma once

#include "core/menu/menu.h"
#include "displays/customer_display_settings.h"
#include "displays/customer_display_snapshot.h"
#include "displays/display_placement.h"
#include "platform/clock.h"
#include "platform/namespaces.h"
#include "platform/window_facility.h"
#include "till/session/customer_display_seam.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace velk::displays {

// The till's half of the guests' display, one for the whole run: it keeps
// the display's settings, opens and closes its window (a second process of
// the program, see WindowFacility) and keeps exactly one, and feeds it over
// two channels: the look (venue name, logo, promo pictures), the screenful
// to show and the monitor area to fill. A message goes out only when its
// text differs from the last one sent, so the till may republish as often
// as it likes. It also stores the pictures the settings pick and lists the
// monitors.
class CustomerDisplay : public QObject, public till::CustomerDisplaySeam
{
    Q_OBJECT
public:
    static constexpr const char *kWindowArgument = "velk.customer_display";
    static constexpr const char *kTillChannel = "velk.customer_display.till";
    static constexpr const char *kScreenChannel = "velk.customer_display.screen";
    static constexpr qint64 kThanksMs = 8000;

    // The menu the till holds now (null: none).
    using MenuSource = std::function<std::shared_ptr<const Menu>()>;

    CustomerDisplay(WindowFacility &windows, MenuSource menu, QObject *parent = nullptr);
    ~CustomerDisplay() override;

    const CustomerDisplaySettings &settings() const { return m_settings; }
    // The menu the till holds now; null without one.
    std::shared_ptr<const Menu> currentMenu() const { return m_menu ? m_menu() : nullptr; }
    // A display window is known (open).
    bool isOpen() const { return m_window.has_value(); }
    bool isOpening() const { return m_opening; }
    bool isStarted() const { return m_started; }
    const std::optional<QString> &windowId() const { return m_window; }
    int lockDepth() const { return m_lockDepth; }

    // Once per run: loads the settings and, when the display is wanted, opens it.
    QCoro::Task<> start();
    // Opens the window when started and none is known or being made.
    QCoro::Task<> open();
    // Forgets the window and tells it to close.
    QCoro::Task<> close();
    // Adopts and saves the settings and brings the window in line with them.
    QCoro::Task<> update(CustomerDisplaySettings settings);

    void showOrder(const TillOrder &order, const QString &currency,
                   const std::optional<till::PaymentProgress> &progress, const QString &language) override;
    void showThanks(qint64 change, const QString &currency, const QString &language) override;
    void showIdle() override;
    // A PIN screen opened or closed: while one is up the display stays idle.
    void lockScreenShown();
    void lockScreenHidden();
    // The offline store changed: a new menu may bring a new name or logo.
    void menuChanged();

    // The monitors (empty when the query fails) and the primary one's id.
    QCoro::Task<QList<MonitorInfo>> displays();
    QCoro::Task<std::optional<QString>> primaryDisplayId();

    // Where the display's pictures lie (created on the first store).
    static QString imageFolder();
    // Writes the picture to a new file of that folder and gives its path;
    // throws std::runtime_error when it cannot be written.
    static QCoro::Task<QString> storeImage(QByteArray bytes, QString name);
    // Deletes a picture of that folder; anything else, and every failure, is ignored.
    static QCoro::Task<> deleteImage(std::optional<QString> path);

Q_SIGNALS:
    // A window opened or closed, or the settings changed.
    void changed();

private:
    QCoro::Task<bool> setUpChannels();
    QCoro::Task<> checkWindows();
    void refreshWindow();
    QCoro::Task<nlohmann::ordered_json> onTillCall(QString method, nlohmann::ordered_json argument);
    const CustomerDisplaySnapshot &snapshotToSend() const;
    QString lookText() const;
    std::optional<DisplayPlacement> currentPlacement() const;
    void push();
    void sendLook();
    void send(QString method, nlohmann::ordered_json argument);
    void clearThanks();
    bool active() const { return m_started && m_settings.enabled; }

    WindowFacility &m_windows;
    MenuSource m_menu;
    CustomerDisplaySettings m_settings;
    std::optional<QString> m_window;
    bool m_opening = false;
    bool m_started = false;
    CustomerDisplaySnapshot m_order = CustomerDisplaySnapshot::idle();
    std::optional<CustomerDisplaySnapshot> m_thanks;
    QPointer<ClockTimer> m_thanksTimer;
    int m_lockDepth = 0;
    std::optional<QString> m_lastSnapshot;
    std::optional<QString> m_lastLook;
    bool m_channelsReady = false;
};

} // namespace velk::displays
