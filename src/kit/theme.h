#pragma once

#include "core/tile_colours.h" // tileFill, tileTextOn: the board logic picks tile colours too
#include "platform/namespaces.h"

#include <QColor>
#include <QMetaType>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QRgb>

#include <utility>

class QApplication;
class QPainter;
class QWidget;

namespace velk::kit {

// The colours of both looks, by role, as 0xAARRGGBB.
namespace palette {
inline constexpr QRgb accent = 0xFF0A84FF;        // focus, links, badges, progress, primary
inline constexpr QRgb actionFill = 0xFF0071E3;    // filled office buttons and selections, confirm buttons
inline constexpr QRgb tillPage = 0xFF161618;      // page background of the till look
inline constexpr QRgb tillSurface = 0xFF232326;   // default modal background, dark bars
inline constexpr QRgb officePage = 0xFF1C1C1E;    // page and bar background of the office look
inline constexpr QRgb officeSurface = 0xFF2C2C2E; // office modals, menus, chips, cards
inline constexpr QRgb officeOutline = 0xFF3A3A3C;
inline constexpr QRgb tillOutline = 0xFF35353A;
inline constexpr QRgb officeText = 0xFFF2F2F7;
inline constexpr QRgb tillText = 0xFFFFFFFF;
inline constexpr QRgb officeSecondary = 0xFFAEAEB2;
inline constexpr QRgb tillSecondary = 0xA6EBEBF5;
inline constexpr QRgb tillHint = 0x9EEBEBF5; // label and hint text of till input fields
inline constexpr QRgb tillDisabled = 0x61EBEBF5;
inline constexpr QRgb error = 0xFFFF453A; // error text and outline, destructive outline buttons
inline constexpr QRgb success = 0xFF30D158;
inline constexpr QRgb warning = 0xFFFFD60A;
inline constexpr QRgb destructive = 0xFFB3261E;    // destructive filled button
inline constexpr QRgb darkOnLight = 0xFF1C1C1E;    // dark text on a light fill
inline constexpr QRgb lightPage = 0xFFFFFFFF;      // page background of the light look (pairing)
inline constexpr QRgb lightSecondary = 0xFF6B6B70; // secondary text and icons of the light look
inline constexpr QRgb lightError = 0xFFD92D20;     // error text of the light look
inline constexpr QRgb lightFieldFill = 0xFFF6F6F8; // input fields of the light look
inline constexpr QRgb lightButton = 0xFF111113;    // filled buttons of the light look
inline constexpr QRgb pressTint = 0x26FFFFFF;
} // namespace palette

// A palette value as a colour, alpha included.
inline QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

// The office surfaces: the whole widget filled as one rounded box.
void paintRoundedFill(QPainter &painter, const QWidget *widget, QRgb fill, qreal radius);
// Keeps what a widget's children draw (highlights, press tints) inside its
// rounded box; call on every resize.
void clipToRoundedBox(QWidget *widget, qreal radius);

// A colour with its alpha set to a percentage, the other channels unchanged
// ("0xFFF2F2F7 at 85 %").
QColor atPercent(QRgb colour, double percent);

// A look: what a widget subtree is drawn with. Both looks are dark; `light`
// only picks the office greys.
struct Theme
{
    bool light = false;
    QPalette palette;
};

// The till look, built fresh on each call.
Theme velkTheme();
// The office look derived from `base` (the theme in force where it is used).
Theme officeLightTheme(const Theme &base);

// Makes the till look the application's: style, palette and interface font.
void installVelkTheme(QApplication &app);
// Draws one widget subtree in a look (office pages, office dialogs).
void applyTheme(QWidget *widget, const Theme &theme);
// The theme in force at a widget: the nearest applied one, else the
// application's.
Theme themeOf(const QWidget *widget);
inline bool isOfficeLook(const QWidget *widget)
{
    return themeOf(widget).light;
}

// The press feedback of every standard button: a fill behind the content, in
// the button's own outline shape, tinted while pressed and clear otherwise; no
// splash. A button whose style names no shape gets a pill.
struct PressButtonStyle
{
    QRgb pressedOverlay;

    static QPainterPath pill(const QRectF &rect);
    void paintBackground(QPainter &painter, const QPainterPath &shape, bool pressed) const;
};
inline constexpr PressButtonStyle kPressButtonStyle{palette::pressTint};

// The kit paints tiles in the colours the logic picks.
using velk::core::relativeLuminance;
using velk::core::tileFill;
using velk::core::tileTextOn;

// (pressed, idle) tint for views that paint their own press feedback.
std::pair<QColor, QColor> pressOverlay();

} // namespace velk::kit

Q_DECLARE_METATYPE(velk::kit::Theme)
