#pragma once

#include <QLocale>
#include <QRgb>
#include <QString>

#include "platform/namespaces.h"

class QLabel;
class QWidget;

namespace velk::kit {

// The till dialogs' colours beside the theme's: idle chips, keys and fields
// sit on a translucent grey tile; the keypad's clear and backspace keys on a
// darker one.
inline constexpr QRgb kTillTile = 0x57787880;
inline constexpr QRgb kTillTileDark = 0x2E787880;
// Chips and keys stand this far apart both ways.
inline constexpr int kTillGap = 8;
// The corners of chips, keys, fields and displays.
inline constexpr qreal kTillRadius = 12;

// A label of plain text in the interface font at a size and weight, in a
// colour, at the interface's start whatever its script (a plain label); it
// wraps unless told otherwise.
QLabel *tillLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent, bool wrap = true);
// The colour a label's text is drawn in, changed in place.
void setTextColour(QWidget *label, QRgb colour);

// A section caption: 15-point semi-bold dimmed text, more space above it (12)
// than below (6).
QWidget *caption(const QString &text, QWidget *parent = nullptr);

// The locale of the interface language (its month and day names, its first
// day of the week); Uzbek in its Latin script.
QLocale interfaceLocale();

// A till dialog's body: the content scrolls when the window is short while
// the footer (its confirm button) stays in view below it.
void setScrollingBody(QWidget *dialog, QWidget *content, QWidget *footer);

// The big figures of the keypads' displays: 34-point bold.
void setDisplayFont(QLabel *label);

} // namespace velk::kit
