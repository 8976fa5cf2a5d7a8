/*
 * Declares a spinner that keeps its look from construction on and advances an angle while it is
 * shown.
 */
#pragma once

#include <QRgb>
#include <QTimerEvent>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// A blue circular spinner, centred in its space.
class OfficeSpinner : public QWidget
{
    Q_OBJECT
public:
    OfficeSpinner(QRgb colour, int diameter, qreal stroke, QWidget *parent = nullptr);
    QRgb colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRgb m_colour;
    int m_diameter;
    qreal m_stroke;
    int m_angle = 0;
    // The running timer's id, or 0 when there is none; showEvent() and hideEvent() rely on this to
    // keep to one timer.
    int m_timer = 0;
};
QWidget *officeLoading(QWidget *parent = nullptr);

} // namespace velk::kit
