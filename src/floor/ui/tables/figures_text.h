#pragma once

#include <Qt>

#include "kit/screen_namespaces.h"

class QPainter;
class QRect;
class QString;

namespace velk::floor {

// Draws an amount or a count so that it reads left to right in a
// right-to-left interface too: "1 250 000 сум" would otherwise come out with
// its digit groups in reverse. `alignment`'s leading and trailing follow the
// painter's layout direction, as for any other text of the widget.
void drawFigures(QPainter &painter, const QRect &box, Qt::Alignment alignment, const QString &text);

} // namespace velk::floor
