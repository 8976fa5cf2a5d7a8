#pragma once

#include "platform/namespaces.h"

#include <QRgb>
#include <QString>
#include <QWidget>

namespace velk::kit {

// A status as a small rounded tag: bold text in the status colour over the
// same colour at 15 %, as a table row's badge shows it.
class OfficeStatusChip : public QWidget
{
    Q_OBJECT
public:
    OfficeStatusChip(QString label, QRgb colour, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    QRgb colour() const { return m_colour; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QRgb m_colour;
};

} // namespace velk::kit
