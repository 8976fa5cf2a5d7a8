#pragma once

#include <QPainter>

#include "platform/namespaces.h"

namespace velk::kit {

// The office field frame (filled with the text colour at 6 %, outline 1 px,
// 2 px blue while focused, corner radius 10): drawn behind a field's content.
void paintOfficeFieldFrame(QPainter &painter, const QRectF &rect, bool focused);

} // namespace velk::kit
