#pragma once

#include <QString>

#include "kit/screen_namespaces.h"

class QLabel;
class QWidget;

namespace velk::floor {

// The tables screen's empty state: the text centred, 16 pixels, in the
// secondary grey, 24 pixels from every edge.
QLabel *floorEmptyState(const QString &text, QWidget *parent = nullptr);

} // namespace velk::floor
