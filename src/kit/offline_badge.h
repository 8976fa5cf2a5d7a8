#pragma once

#include "core/offline_badge_text.h"
#include "platform/namespaces.h"

#include <QWidget>

namespace velk::core {
class StoreStatus;
} // namespace velk::core

namespace velk::kit {

// The pill at the end of a top bar that tells the store cannot reach the
// service, or how many operations wait or were refused: "Офлайн ⏳3 ⚠1" after
// a struck cloud, or "⚠2" after a sync icon. It takes no room while online
// with nothing waiting, repaints whenever the store's status changes and
// does not react to a tap.
class OfflineBadge : public QWidget
{
    Q_OBJECT
public:
    // `light`: on the office home's light bar (a darker tint).
    explicit OfflineBadge(const StoreStatus &status, bool light = false, QWidget *parent = nullptr);

    const OfflineBadgeText &shown() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    const StoreStatus &m_status;
    bool m_light;
    OfflineBadgeText m_text;
    QString m_logged; // what the screen log last read of it
    bool m_hiddenByItself = false;
};

} // namespace velk::kit
