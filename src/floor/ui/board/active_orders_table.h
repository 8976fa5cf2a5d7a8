#pragma once

#include "core/json.h"
#include "floor/board/order_row_text.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace velk::floor {

// The active orders as one painted table: from 720 wide a header and one
// line per order in six columns, narrower three lines per order. Only the
// rows on screen are drawn, and their texts made then, so thousands of
// orders cost no more than the few in sight. A tap on a row hands its order
// on.
class ActiveOrdersTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWide = 720;
    static constexpr int kHeaderHeight = 40;
    static constexpr int kWideRow = 56;
    static constexpr int kNarrowRow = 84;

    explicit ActiveOrdersTable(std::function<void(const Json &)> onTap, QWidget *parent = nullptr);

    void setRows(QList<Json> rows, OrderRowText text);
    const QList<Json> &rows() const { return m_rows; }
    bool wide() const { return width() >= kWide; }
    // Where the row lies at the current width.
    QRect rowRect(int index) const;
    int rowAt(int y) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintRow(QPainter &p, int index, const QRect &r, bool wide) const;
    void paintHeader(QPainter &p, int width) const;
    int top(bool wide) const { return wide ? kHeaderHeight : 0; }

    std::function<void(const Json &)> m_onTap;
    QList<Json> m_rows;
    std::optional<OrderRowText> m_text;
    int m_pressed = -1;
};

} // namespace velk::floor
