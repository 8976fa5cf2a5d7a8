#pragma once

#include "kit/screen_namespaces.h"

#include <QRect>
#include <QString>

#include <functional>

class QPainter;

namespace velk::floor {

// What the board's painted tables share: the rounded frame on the dark
// surface, the cut cells and the trailing chevron.
namespace boardTable {

// Fills the frame, paints the rows inside its rounded corners, then its
// border.
void paintFrame(QPainter &p, const QRect &rect, const std::function<void()> &rows);
// Draws the text in the box, cut with an ellipsis, from the reading start
// (or the end with `atEnd`).
void cell(QPainter &p, const QRect &box, const QString &text, bool rtl, bool atEnd = false);
// The row's chevron, pointing the way the text reads.
void chevron(QPainter &p, const QRect &box, bool rtl);

} // namespace boardTable

} // namespace velk::floor
