#pragma once

#include <QPainter>

#include "platform/namespaces.h"

namespace velk::kit {

// The office field frame (filled with the text colour at 6 %, outline 1 px,
// 2 px blue while focused, corner radius 10): drawn behind a field's content.
// A field in error rests in red; focused, it is blue as any other.
void paintOfficeFieldFrame(QPainter &painter, const QRectF &rect, bool focused, bool error = false);

} // namespace velk::kit
