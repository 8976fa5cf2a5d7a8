#pragma once

#include <QAbstractButton>
#include <QColor>

#include "kit/screen_namespaces.h"

namespace velk::floor {

// A table without a place on the plan, in the table picker: its name in
// bold on one line, 150 x 72, in the colour the picker gives it.
class TableButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TableButton(QWidget *parent = nullptr);

    void setData(const QString &name, const QColor &fill);
    QColor fill() const { return m_fill; }

    QSize sizeHint() const override { return {150, 72}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
};

} // namespace velk::floor
