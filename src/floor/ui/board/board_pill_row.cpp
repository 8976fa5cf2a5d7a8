/*
 * Flows pills into rows, starting a new row when the next one does not fit. places() is the one
 * source for both the height and the painting, so the two agree; paintEvent mirrors its rectangles
 * for right-to-left.
 */
#include "floor/ui/board/board_pill_row.h"

#include "floor/ui/board/board_pill.h"

#include <QPainter>

namespace velk::floor {

BoardPillRow::BoardPillRow(QList<BoardTag> tags, QWidget *parent)
    : QWidget(parent)
    , m_tags(std::move(tags))
{
    setObjectName(QStringLiteral("sheetPills"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QRect> BoardPillRow::places(int width) const
{
    QList<QRect> out;
    int x = 0;
    int y = 0;
    for (const BoardTag &tag : m_tags) {
        const int w = boardPill::width(tag, std::max(1, width));
        // The x > 0 test keeps a pill as wide as the row from leaving an empty row above it. At
        // width 200, pills of 120 and 90 would end at 126 + 90 = 216, so the second goes to x 0, y
        // 30.
        if (x > 0 && x + w > width) {
            x = 0;
            y += boardPill::kHeight + boardPill::kGap;
        }
        out.append(QRect(x, y, w, boardPill::kHeight));
        x += w + boardPill::kGap;
    }
    return out;
}

int BoardPillRow::heightForWidth(int width) const
{
    const QList<QRect> rects = places(width);
    // bottom() is the last pixel row inside, hence the one added: two rows give 53 + 1 = 54.
    return rects.isEmpty() ? 0 : rects.last().bottom() + 1;
}

QSize BoardPillRow::sizeHint() const
{
    const int w = width() > 0 ? width() : 440;
    return {w, heightForWidth(w)};
}

void BoardPillRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QList<QRect> rects = places(width());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        QRect r = rects[i];
        if (rtl)
            r.moveLeft(width() - r.right() - 1);
        boardPill::paint(p, r, m_tags[i], rtl);
    }
}

} // namespace velk::floor
