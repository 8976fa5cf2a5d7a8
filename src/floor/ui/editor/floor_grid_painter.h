#pragma once

#include <QPixmap>
#include <QSizeF>

#include "kit/screen_namespaces.h"

class QPainter;

namespace velk::floor {

// The floor editor's canvas background: the 20-unit grid with every 100th
// line brighter and the canvas outline. Drawn once per scale and kept.
class FloorGridPainter
{
public:
    void paint(QPainter &painter, double scale, double pixelRatio);

private:
    QPixmap m_cache;
    double m_scale = 0;
    double m_ratio = 0;
};

} // namespace velk::floor
