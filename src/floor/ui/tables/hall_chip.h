#pragma once

#include <QAbstractButton>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// A hall in the table picker's rail: its name, bold, on two lines at most;
// the current hall's chip in the accent colour, the others grey.
class HallChip : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HallChip(QWidget *parent = nullptr);

    void setData(const QString &name, bool current);
    bool isCurrent() const { return m_current; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_current = false;
};

} // namespace velk::floor
