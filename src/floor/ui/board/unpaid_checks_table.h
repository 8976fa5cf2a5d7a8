#pragma once

#include "core/json.h"
#include "floor/board/check_sheet.h"
#include "kit/screen_namespaces.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace velk::floor {

class OrderRowText;

// The unpaid checks as one framed table under their notice: three lines a
// check behind a yellow stripe (number, table and total; "Не оплачен" and
// the opening time; the items) and a chevron. A tap on a row hands its
// check on.
class UnpaidChecksTable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRow = 84;

    explicit UnpaidChecksTable(std::function<void(const Json &)> onTap, QWidget *parent = nullptr);

    void setChecks(QList<Json> checks, const OrderRowText &text);
    const QList<Json> &checks() const { return m_checks; }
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
    void paintRow(QPainter &p, int index, const QRect &r) const;

    std::function<void(const Json &)> m_onTap;
    QList<Json> m_checks;
    QList<CheckSheet> m_sheets;
    int m_pressed = -1;
};

} // namespace velk::floor
