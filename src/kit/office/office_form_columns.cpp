/*
 * Positions one or two form cards by hand, without a QLayout, as a row or a stack depending on the
 * current width. heightForWidth reports the height to the parent and placeCards sets the geometry;
 * both use the same sums, so they must change together. Cards are placed again on a resize and
 * whenever a card asks for a new layout.
 */
#include "kit/office/office_form_columns.h"

#include <QEvent>

namespace velk::kit {

namespace {

// A null widget counts as 0; a widget without height-for-width, or one that answers with a
// negative value, falls back to its size hint.
int layoutHeightFor(const QWidget *widget, int width)
{
    if (!widget)
        return 0;
    const int height = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return height >= 0 ? height : std::max(0, widget->sizeHint().height());
}

} // namespace

OfficeFormColumns::OfficeFormColumns(const QList<QWidget *> &left, const QList<QWidget *> &right,
                                     const std::optional<QString> &leftTitle,
                                     const std::optional<QString> &rightTitle, QWidget *parent)
    : QWidget(parent)
{
    m_left = new OfficeFormCard(leftTitle, left, this);
    m_left->setObjectName(QStringLiteral("leftCard"));
    if (!right.isEmpty()) {
        m_right = new OfficeFormCard(rightTitle, right, this);
        m_right->setObjectName(QStringLiteral("rightCard"));
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int OfficeFormColumns::heightForWidth(int width) const
{
    // At 840 wide each half is (840 - 16) / 2 = 412, and the taller card sets the height.
    if (width >= kSideBySideWidth) {
        const int half = (width - kGap) / 2;
        return std::max(layoutHeightFor(m_left, half), showsRight() ? layoutHeightFor(m_right, half) : 0);
    }
    int height = layoutHeightFor(m_left, width);
    if (showsRight())
        height += kGap + layoutHeightFor(m_right, width);
    return height;
}

// Tests isHidden, not isVisible: before the window is shown no card is visible, yet the right one
// must already count in the height.
bool OfficeFormColumns::showsRight() const
{
    // A form may hide its right card while a choice leaves it empty.
    return m_right && !m_right->isHidden();
}

QSize OfficeFormColumns::sizeHint() const
{
    return {kSideBySideWidth, heightForWidth(kSideBySideWidth)};
}

QSize OfficeFormColumns::minimumSizeHint() const
{
    return {0, 0};
}

void OfficeFormColumns::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

bool OfficeFormColumns::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The parent learns of the new height first. The cards are placed here as well, because an
        // unchanged size brings no resize event.
        updateGeometry();
        placeCards();
    }
    return QWidget::event(event);
}

void OfficeFormColumns::placeCards()
{
    const int width = this->width();
    if (width >= kSideBySideWidth) {
        const int half = (width - kGap) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_left->setGeometry(rtl ? width - half : 0, 0, half, layoutHeightFor(m_left, half));
        if (m_right)
            m_right->setGeometry(rtl ? 0 : width - half, 0, half, layoutHeightFor(m_right, half));
        return;
    }
    const int leftHeight = layoutHeightFor(m_left, width);
    m_left->setGeometry(0, 0, width, leftHeight);
    if (showsRight())
        m_right->setGeometry(0, leftHeight + kGap, width, layoutHeightFor(m_right, width));
}

} // namespace velk::kit
