#pragma once

#include <QList>
#include <QMap>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "platform/namespaces.h"

namespace velk::kit {

// A route drawn in a cell instead of its text (OfficeRouteText), in 15 px.
struct OfficeRoute
{
    QString from;
    QString to;
};

// A cell of an office table: text, share of the row's width, alignment.
// A cell of a fixed width takes no share; a cell with a route draws the
// route and keeps its text for what the row says in a log.
struct OfficeCell
{
    QString text;
    int weight = 1;
    Qt::Alignment alignment = Qt::AlignLeading;
    int fixedWidth = 0;
    std::optional<OfficeRoute> route;
    // At most this many lines, the last cut with an ellipsis; 0: all the
    // text takes.
    int maxLines = 0;
    // A rating drawn instead of the text (kept for the log): five stars
    // from the reading start, this many filled in the accent colour, the
    // rest outlined in grey.
    std::optional<int> stars;
};

// The header of an office table: the cells' texts in 12 px semi-bold grey,
// each cut to one line, aligned in its cell as the rows' texts are.
QWidget *officeTableHeader(const QList<OfficeCell> &cells, QWidget *parent = nullptr);

// The QPainter::drawText flags of a cell's text, in the header and the rows
// alike. Left and right, unless absolute, are the interface's start and end;
// the text itself then decides the direction it is set in.
int officeCellTextFlags(Qt::Alignment asked, Qt::LayoutDirection interface, const QString &text);

// A tinted rounded tag at a row's end: a status in its own colour.
struct OfficeRowBadge
{
    QString text;
    QRgb colour = 0;
};

// A tap target of its own at a row's end: a short text and an icon after
// it (a hidden value and the eye that shows it). A tap on it runs its
// action, not the row's.
struct OfficeRowAction
{
    QString text;
    QChar icon;
    std::function<void()> onTap;
};

// A mark after the first cell's text: an icon alone in its colour, or, with
// a text, a small tag of both on a faint tint of it.
struct OfficeCellMark
{
    QChar icon;
    QString text;
    QRgb colour = 0;
};

struct OfficeTableRowOptions
{
    QMap<int, QRgb> colors; // text colour by cell index
    // Font weight by cell index; without one a cell is regular (the first
    // semi-bold in a strong row).
    QMap<int, int> weights;
    // The cells after the first each stand on one line, their type made
    // smaller until the text fits (figures that must not break).
    bool fitCells = false;
    bool highlighted = false;
    // A row that asks for attention: its colour at 8 % over the row and a
    // bar 4 wide along its leading edge, inside the inset.
    std::optional<QRgb> mark;
    std::function<void()> onTap;
    bool strong = false;
    std::optional<QString> sub;
    int subCell = 0; // the cell the sub line stands under
    // The sub line's colour; none: grey.
    std::optional<QRgb> subColour;
    // Grey lines under other cells than the sub line's, aligned as their
    // cell (a balance under a quantity), by cell index.
    QMap<int, QString> cellSubs;
    std::optional<OfficeRowBadge> badge;
    std::optional<OfficeRowAction> action;
    // After the first cell's text on its line when they fit there, else on
    // a line of their own under it.
    QList<OfficeCellMark> marks;
};

// A row of an office table as data. The panel that shows it lays out and
// paints only the rows on screen, so a list of thousands of rows costs what
// a screenful does.
struct OfficeTableRow
{
    QList<OfficeCell> cells;
    OfficeTableRowOptions options;
};

OfficeTableRow officeTableRow(QList<OfficeCell> cells, OfficeTableRowOptions options = {});

} // namespace velk::kit
