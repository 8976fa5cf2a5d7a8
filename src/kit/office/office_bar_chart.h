#pragma once

#include <QList>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::platform {
class ClockTimer;
} // namespace velk::platform

namespace velk::kit {

struct OfficeBars
{
    QList<double> values;
    QStringList labels;
    QStringList tooltips;
    int labelStep = 1; // below 1 counts as 1
    std::optional<int> highlighted;
    std::function<void(int)> onTap;
    std::optional<QString> emptyText;
};

class OfficeBarChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarArea = 160;
    static constexpr int kLabelGap = 6;

    explicit OfficeBarChart(OfficeBars bars, QWidget *parent = nullptr);

    static int gapFor(int count);
    // Height of bar i as a share of the bar area.
    static double barFraction(const QList<double> &values, int index);
    static double barOpacity(const OfficeBars &bars, int index);
    bool isEmptyChart() const;
    QRectF slotRect(int index) const;
    QRectF barRect(int index) const;
    // The text under slot j ("" when the label step skips it).
    QString axisLabel(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    int slotAt(const QPointF &point) const;
    int labelRowHeight() const;
    qreal slotWidth(int count) const;
    void showTooltip(int index, const QPoint &globalPos);
    void held();

    OfficeBars m_bars;
    // A finger held on a slot shows its tooltip; that press is then no tap.
    ClockTimer *m_hold = nullptr;
    int m_pressedSlot = -1;
    bool m_heldLong = false;
};

} // namespace velk::kit
