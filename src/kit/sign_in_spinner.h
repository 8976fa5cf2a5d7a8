/*
 * Declares a fixed-size widget that passes mouse events through and repaints itself from an angle
 * its own animation advances.
 */
#pragma once

#include <QColor>
#include <QWidget>

#include "platform/namespaces.h"

class QVariantAnimation;

namespace velk::kit {

// A small turning arc for the sign-in screens' waits.
class SignInSpinner : public QWidget
{
    Q_OBJECT
public:
    SignInSpinner(int diameter, const QColor &colour, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_diameter;
    QColor m_colour;
    // A child of the widget, deleted along with it.
    QVariantAnimation *m_spin;
    // In degrees, from 0 to 360.
    qreal m_angle = 0;
};

} // namespace velk::kit
