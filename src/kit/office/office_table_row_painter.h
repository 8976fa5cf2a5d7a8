#pragma once

#include "kit/office/office_table_row.h"
#include "platform/namespaces.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace velk::kit {

// How an office table row is laid out and drawn: inset 16 on every side, the
// cells sharing the width by weight as a box layout shares it, each text in
// 13 px wrapping at its cell's width (the first cell semi-bold when the row
// is strong, the sub line in 12 px grey under it), the row as tall as its
// tallest cell; a row may set a cell's weight, and have its figures fitted
// to one line. A panel asks the height of every row it holds, so a text
// that plainly fits its cell is answered without laying it out.
class OfficeTableRowPainter
{
public:
    static constexpr int kInset = 16;
    static constexpr int kSubGap = 2;
    static constexpr int kBadgeGap = 12;
    static constexpr int kBadgePadX = 8;
    static constexpr int kBadgePadY = 3;
    static constexpr int kActionPadX = 10;
    static constexpr int kActionIcon = 20;
    static constexpr int kActionGap = 6;
    static constexpr int kActionHeight = 36;
    static constexpr int kMarkWidth = 4;
    static constexpr int kRoutePx = 15;
    // A rating cell's stars: each in a square this wide.
    static constexpr int kStarPx = 18;
    static constexpr int kMarkGap = 6;
    static constexpr int kMarkIcon = 16;
    static constexpr int kTagIcon = 12;
    static constexpr int kTagPadX = 6;
    static constexpr int kTagPadY = 2;

    // A text of the row as drawn: where, in what font and colour, with the
    // flags given to QPainter::drawText.
    struct Text
    {
        QRect rect;
        QString text;
        QFont font;
        QRgb colour = 0;
        int flags = 0;
    };

    // Fonts are resolved against `base`, the font of the widget painted on.
    explicit OfficeTableRowPainter(const QFont &base);
    ~OfficeTableRowPainter();
    OfficeTableRowPainter(const OfficeTableRowPainter &) = delete;
    OfficeTableRowPainter &operator=(const OfficeTableRowPainter &) = delete;

    int height(const OfficeTableRow &row, int width);
    QList<Text> texts(const OfficeTableRow &row, const QRect &rect, Qt::LayoutDirection direction);
    // Where the row's badge stands, empty without one; its text is the last
    // of texts(), centred in it.
    QRect badgeRect(const OfficeTableRow &row, const QRect &rect, Qt::LayoutDirection direction);
    // Where the row's end action stands, empty without one; it takes the
    // row's very end, a badge standing before it.
    QRect actionRect(const OfficeTableRow &row, const QRect &rect, Qt::LayoutDirection direction);
    // Where each of the row's marks stands, in their order.
    QList<QRect> markRects(const OfficeTableRow &row, const QRect &rect, Qt::LayoutDirection direction);
    // The press tint (over the whole row, or only over its end action), the
    // highlight and the texts; dividers are the panel's.
    void paint(QPainter &painter, const QRect &rect, const OfficeTableRow &row, Qt::LayoutDirection direction,
               bool pressed, bool actionPressed = false);

private:
    struct Face;
    struct Span
    {
        int x = 0;
        int width = 0;
    };

    Face &face(int px, int weight);
    // The face a cell's text is drawn in: 13 px, or smaller for a fitted cell
    // that would not fit its width otherwise.
    Face &cellFace(const OfficeTableRow &row, qsizetype cell, int width);
    int textHeight(Face &face, const QString &text, int width);
    // A cell's text as drawn: cut to its lines when it keeps to a number of them.
    QString cellText(Face &face, const OfficeCell &cell, int width);
    // The badge's size, empty without one.
    QSize badgeSize(const OfficeTableRow &row);
    QSize actionSize(const OfficeTableRow &row);
    QSize markSize(const OfficeCellMark &mark);
    // Where the first cell's marks go at its width: beside its text (at
    // `x` from the cell's start) or on a line under it (`x` 0, `y` below);
    // the cell's height with them.
    struct MarksPlace
    {
        int x = 0;
        int y = 0;
        int height = 0;
    };
    MarksPlace marksPlace(const OfficeTableRow &row, Face &face, int width);
    // The width the badge and the action keep at the row's end, with their gaps.
    int endReserve(const OfficeTableRow &row);
    // Where each cell stands from the row's left edge, left to right.
    const std::vector<Span> &spans(const QList<OfficeCell> &cells, int width);

    QFont m_base;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<std::pair<int, int>> m_spanWeights; // weight and fixed width
    int m_spanWidth = -1;
    std::vector<Span> m_spans;
};

} // namespace velk::kit
