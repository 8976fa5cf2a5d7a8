#pragma once

#include <QString>
#include <QWidget>

#include "kit/screen_namespaces.h"

namespace velk::office {

// A caption in small grey type, one line cut with an ellipsis, over a
// control; both as wide as the pair, which takes only the height it needs.
QWidget *captioned(const QString &caption, QWidget *control, QWidget *parent = nullptr);

} // namespace velk::office
