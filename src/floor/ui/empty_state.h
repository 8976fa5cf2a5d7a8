#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace velk::inline ui {

// The tables screen's empty state: the text centred, 16 pixels, in the
// secondary grey, 24 pixels from every edge.
QLabel *floorEmptyState(const QString &text, QWidget *parent = nullptr);

} // namespace velk::inline ui
