#pragma once

#include "kit/screen_namespaces.h"

#include <QAbstractButton>

namespace velk::displays {

// The way out of the pickup board: a round cross, white on translucent
// black, the whole of it faint so that guests hardly see it.
class BoardCloseButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kSide = 52;
    static constexpr qreal kIconPx = 28;
    static constexpr qreal kOpacity = 0.35;

    explicit BoardCloseButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velk::displays
