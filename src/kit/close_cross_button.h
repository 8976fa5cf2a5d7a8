#pragma once

#include <QAbstractButton>
#include <QColor>

#include "platform/namespaces.h"

namespace velk::kit {

// The round cross that closes a sheet or an offer: the close glyph at
// `iconPx` centred in a circle `side` wide that takes the press tint.
class CloseCrossButton : public QAbstractButton
{
    Q_OBJECT
public:
    CloseCrossButton(int side, qreal iconPx, const QColor &colour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_iconPx;
    QColor m_colour;
};

} // namespace velk::kit
