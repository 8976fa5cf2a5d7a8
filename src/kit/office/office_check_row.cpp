/*
 * Draws a checklist row by hand, measured with the same numbers it is painted with. The size
 * methods and paintEvent() share the paddings, the box size and the gap, so they must change
 * together. A click does not flip the box, because nextCheckState() is overridden to do nothing.
 */
#include "kit/office/office_check_row.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>

#include <algorithm>

namespace velk::kit {

namespace {

constexpr int kGap = 12;
constexpr int kPadY = 10;

} // namespace

OfficeCheckRow::OfficeCheckRow(const QString &label, bool checked, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setChecked(checked);
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 14);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize OfficeCheckRow::sizeHint() const
{
    return {2 * kPadX + kBox + kGap + fontMetrics().horizontalAdvance(text()),
            std::max(kBox, fontMetrics().height()) + 2 * kPadY};
}

int OfficeCheckRow::heightForWidth(int width) const
{
    // At width 200 the label gets 200 - 24 - 22 - 12 = 142. The floor of 1 keeps the wrapping
    // rectangle valid when the row is narrower than its paddings.
    const int textWidth = std::max(1, width - 2 * kPadX - kBox - kGap);
    const int textHeight =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, text()).height();
    // A label 17 high gives max(22, 17) + 20 = 42; wrapped to 34 it gives 54.
    return std::max(kBox, textHeight) + 2 * kPadY;
}

void OfficeCheckRow::setGreyWhenUnchecked(bool on)
{
    m_greyWhenUnchecked = on;
    update();
}

void OfficeCheckRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), rgba(palette::pressTint));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Right to left at width 200, the box starts at 200 - 12 - 22 = 166 and the label at 12.
    const int boxX = rtl ? width() - kPadX - kBox : kPadX;
    const QRect box(boxX, (height() - kBox) / 2, kBox, kBox);
    painter.setFont(kit::iconFont(kBox));
    painter.setPen(rgba(isChecked() ? palette::accent : palette::officeSecondary));
    painter.drawText(box, Qt::AlignCenter, QString(isChecked() ? icon::checkBox : icon::checkBoxBlank));
    const int textLeft = rtl ? kPadX : kPadX + kBox + kGap;
    // This must stay the width heightForWidth() wraps at, or the text could need more lines than
    // the row has room for.
    const QRect textBox(textLeft, kPadY, width() - 2 * kPadX - kBox - kGap, height() - 2 * kPadY);
    painter.setFont(font());
    painter.setPen(
        rgba(m_greyWhenUnchecked && !isChecked() ? palette::officeSecondary : palette::officeText));
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextWordWrap, text());
}

} // namespace velk::kit
