#pragma once

#include <QWidget>

#include <optional>

#include "platform/namespaces.h"

namespace velk::core {
class StoreStatus;
} // namespace velk::core

namespace velk::kit {

// The pill that tells whether the location's cash shift is open: a green dot
// and "Смена открыта", or a grey dot and "Смена не открыта". On a window
// narrower than `textFromWidth` the dot stands alone. Repaints whenever the
// store's status changes; does not react to a tap.
class ShiftStatusChip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTextFromWidth = 420;

    explicit ShiftStatusChip(const StoreStatus &status, bool light = false,
                             int textFromWidth = kTextFromWidth, QWidget *parent = nullptr);

    bool isOpen() const;
    // The text shown beside the dot; empty on a narrow window.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    bool wide() const;

    const StoreStatus &m_status;
    bool m_light;
    int m_textFromWidth;
    QWidget *m_watchedWindow = nullptr;
    std::optional<bool> m_loggedOpen; // what the screen log last read of it
};

} // namespace velk::kit
