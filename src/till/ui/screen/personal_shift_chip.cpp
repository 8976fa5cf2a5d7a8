/*
 * Draws a rounded warning pill with a badge glyph and a translated label, mirrored for
 * right-to-left layouts. sizeHint() and paintEvent() use the same paddings, so a change in one has
 * to be matched in the other or the label no longer fits.
 */
#include "till/ui/screen/personal_shift_chip.h"

#include "i18n/attendance_l.h"
#include "kit/fonts.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::till {

namespace {

constexpr QChar kBadge{0xea67};
constexpr int kPad = 10;
constexpr int kGlyph = 16;
constexpr int kHeight = 30;
constexpr QRgb kFill = 0x33FFD60A; // the warning colour, faint

} // namespace

PersonalShiftChip::PersonalShiftChip(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFont(kit::font(13, 600));
    bindTexts(this, [this] {
        setText(attendanceL().personalClosedChip);
        // sizeHint() depends on the text, so the layout has to ask for it again.
        updateGeometry();
    });
}

QSize PersonalShiftChip::sizeHint() const
{
    return {kPad + kGlyph + 6 + fontMetrics().horizontalAdvance(text()) + kPad, kHeight};
}

void PersonalShiftChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill stays 30 high however tall the button is made: at height 40 the box is inset by 5.5
    // above and below. The half pixel lets the 1 pixel outline fall on whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, (height() - kHeight) / 2.0 + 0.5, -0.5,
                                               -(height() - kHeight) / 2.0 - 0.5);
    QPainterPath path;
    path.addRoundedRect(box, kHeight / 2.0, kHeight / 2.0);
    painter.fillPath(path, QColor::fromRgba(kFill));
    painter.setPen(QPen(QColor::fromRgba(palette::warning), 1));
    painter.drawPath(path);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF glyph(rtl ? box.right() - kPad - kGlyph : box.left() + kPad, box.center().y() - kGlyph / 2.0,
                 kGlyph, kGlyph);
    painter.setFont(kit::iconFont(kGlyph));
    painter.drawText(glyph, Qt::AlignCenter, QString(kBadge));
    painter.setFont(font());
    const QRectF label =
        rtl ? box.adjusted(kPad, 0, -(kPad + kGlyph + 6), 0) : box.adjusted(kPad + kGlyph + 6, 0, -kPad, 0);
    painter.drawText(label, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

} // namespace velk::till
