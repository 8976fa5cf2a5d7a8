/*
 * Paints the header, dividers and outline itself and lays child cells over the body.
 * headerHeight() is the common measure: the card's height, the cells' places and the painted lines
 * all start from it, so they move together when the subtitle wraps. setGroup() and every resize
 * place the cells again. Positions are worked out from left to right and mirrored by visualRect()
 * for a right-to-left layout.
 */
#include "office/ui/group_column_card.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "office/ui/group_tile_cell.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace velk::office {

namespace {

constexpr int kPadding = 12;
constexpr int kTitleRow = 22;
constexpr int kSubtitleGap = 4;
constexpr int kIconSize = 20;

QFont titleFont()
{
    return kit::font(14, 700);
}

QFont subtitleFont()
{
    return kit::font(13, 400);
}

} // namespace

GroupColumnCard::GroupColumnCard(TileGroup group, bool light, QWidget *parent)
    : QWidget(parent)
    , m_light(light)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setGroup(std::move(group));
}

void GroupColumnCard::setGroup(TileGroup group)
{
    // These are the parts of a group that the height depends on. They have to be compared before
    // m_group is overwritten, and without updateGeometry() the parent layout would keep the old
    // height.
    const bool reshaped = group.wide != m_group.wide || group.tiles.size() != m_group.tiles.size() ||
                          group.subtitle != m_group.subtitle;
    m_group = std::move(group);
    // Cells are dropped and added at the end, so the others keep their places.
    while (m_cells.size() > m_group.tiles.size())
        delete m_cells.takeLast();
    while (m_cells.size() < m_group.tiles.size()) {
        auto *cell = new GroupTileCell(true, m_light, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        cell->show();
        m_cells.append(cell);
    }
    for (qsizetype i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setTile(m_group.tiles[i]);
    if (reshaped)
        updateGeometry();
    // A changed group may leave the card's size as it was, and then no resize event would place
    // the new cells.
    placeCells();
    update();
}

int GroupColumnCard::rows() const
{
    const int n = int(m_group.tiles.size());
    // Rounds up for an odd wide group: five tiles take (5 + 1) / 2 = 3 rows.
    return m_group.wide ? (n + 1) / 2 : n;
}

int GroupColumnCard::headerHeight(int width) const
{
    // Without a subtitle this is 12 + 22 + 12 = 46; one 17 pixels high adds 4 + 17, giving 67. The
    // 10000 below leaves the wrapped text free to grow downwards.
    int height = kPadding + kTitleRow + kPadding;
    if (m_group.subtitle && !m_group.subtitle->isEmpty()) {
        const QFontMetrics metrics(subtitleFont());
        const QRect room(0, 0, std::max(1, width - 2 * kPadding), 10000);
        height += kSubtitleGap + metrics.boundingRect(room, Qt::TextWordWrap, *m_group.subtitle).height();
    }
    return height;
}

int GroupColumnCard::heightForWidth(int width) const
{
    // Rows meet on thin dividers; the border takes one pixel each side.
    return headerHeight(width) + rows() * GroupTileCell::kHeight + std::max(0, rows() - 1) + 2;
}

QSize GroupColumnCard::sizeHint() const
{
    return {220, heightForWidth(220)};
}

void GroupColumnCard::resizeEvent(QResizeEvent *)
{
    placeCells();
}

void GroupColumnCard::placeCells()
{
    const int inner = width() - 2;
    const int top = 1 + headerHeight(width());
    const int columns = m_group.wide ? 2 : 1;
    // One pixel between the columns is kept for the divider, and the second column takes any odd
    // pixel. At width 300 the inner width is 298: the first cell is 148 wide from 1, the divider
    // is at 149, and the second cell is 149 wide from 150.
    const int cellWidth = m_group.wide ? (inner - 1) / 2 : inner;
    for (qsizetype i = 0; i < m_cells.size(); ++i) {
        const int row = int(i) / columns;
        const int column = int(i) % columns;
        const QRect logical(1 + column * (cellWidth + 1), top + row * (GroupTileCell::kHeight + 1),
                            column == 1 ? inner - cellWidth - 1 : cellWidth, GroupTileCell::kHeight);
        m_cells[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
    }
}

void GroupColumnCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor surface = rgba(m_light ? palette::officeSurface : palette::tillSurface);
    const QColor outline = rgba(m_light ? palette::officeOutline : palette::tillOutline);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel outline on whole pixels.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(shape, surface);
    // The clip cuts the header and dividers to the rounded corners. It is lifted before the
    // outline is drawn, which would otherwise lose its outer half.
    painter.save();
    painter.setClipPath(shape);

    const int header = headerHeight(width());
    // The cells begin at 1 + header, so the extra pixel lets the colour reach them.
    painter.fillRect(QRect(0, 0, width(), header + 1), rgba(m_group.colour));
    painter.setPen(Qt::white);
    const QFont title = titleFont();
    const QString caption = m_group.title.toUpper();
    const int textRoom = width() - 2 * kPadding - kIconSize - 8;
    // The title is shortened before it is measured, so icon and title are centred as one run that
    // fits between the paddings.
    const QString shownTitle = QFontMetrics(title).elidedText(caption, Qt::ElideRight, std::max(0, textRoom));
    const int run = kIconSize + 8 + QFontMetrics(title).horizontalAdvance(shownTitle);
    const int start = (width() - run) / 2;
    const QRect iconBox =
        QStyle::visualRect(layoutDirection(), rect(), QRect(start, kPadding, kIconSize, kTitleRow));
    const QRect titleBox = QStyle::visualRect(
        layoutDirection(), rect(), QRect(start + kIconSize + 8, kPadding, run - kIconSize - 8, kTitleRow));
    painter.setFont(iconFont(kIconSize));
    painter.drawText(iconBox, Qt::AlignCenter, QString(m_group.icon));
    painter.setFont(title);
    painter.drawText(titleBox, Qt::AlignCenter, shownTitle);
    if (m_group.subtitle && !m_group.subtitle->isEmpty()) {
        painter.setFont(subtitleFont());
        const QRect box(kPadding, kPadding + kTitleRow + kSubtitleGap, width() - 2 * kPadding,
                        header - kPadding - kTitleRow - kSubtitleGap - kPadding + 2);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The side follows the card's direction, while the text below runs in the subtitle's own.
        // AlignAbsolute stops Qt from swapping left and right when the two differ.
        const Qt::Alignment start = m_group.centredSubtitle ? Qt::AlignHCenter
                                    : rtl                   ? Qt::AlignRight | Qt::AlignAbsolute
                                                            : Qt::AlignLeft | Qt::AlignAbsolute;
        painter.setLayoutDirection(m_group.subtitle->isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        painter.drawText(box, int(start | Qt::AlignTop | Qt::TextWordWrap), *m_group.subtitle);
    }

    // Dividers between rows, and between the two cells of a wide row.
    painter.setPen(outline);
    const int top = 1 + header;
    for (int row = 1; row < rows(); ++row) {
        const int y = top + row * (GroupTileCell::kHeight + 1) - 1;
        painter.drawLine(0, y, width(), y);
    }
    if (m_group.wide && rows() > 0) {
        // This has to give the same cell width as placeCells(), or the line would leave the gap
        // between the columns: (300 - 3) / 2 is 148 again, and the line falls at 149.
        const int cellWidth = (width() - 3) / 2;
        const int x = QStyle::visualRect(layoutDirection(), rect(), QRect(1 + cellWidth, 0, 1, 1)).x();
        painter.drawLine(x, top, x, height());
    }
    painter.restore();
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace velk::office
