#pragma once

#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

namespace bench {

// What a person sees next: pending layouts done and the window drawn.
inline void frame(QWidget &window, QPixmap &canvas)
{
    QCoreApplication::processEvents();
    window.render(&canvas);
}

} // namespace bench
