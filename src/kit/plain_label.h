#pragma once

#include <QChar>
#include <QRgb>
#include <QString>

#include "platform/namespaces.h"

class QLabel;
class QWidget;

namespace velk::kit {

// A label that shows its text as plain text (never as markup) in the
// interface font at `px` and `weight`, in one colour. Left and right
// alignments (not absolute ones) stand for the interface's start and end,
// whatever the script of the text.
QLabel *plainLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent = nullptr);

// A plain label whose text wraps at its column's width (form texts).
QLabel *wrappedLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent = nullptr);

// One glyph of the icon font at `px`, centred in a square a little larger.
QLabel *iconLabel(QChar glyph, qreal px, QRgb colour, QWidget *parent);

// Changes a label's text colour (a figure turning red and back).
void setLabelColour(QLabel *label, QRgb colour);

// An empty centred plain-text label that lets taps through to its owner.
QLabel *passiveLabel(QWidget *parent);

} // namespace velk::kit
