#include "kit/office/office_width_box.h"

namespace velk::kit {

OfficeWidthBox::OfficeWidthBox(QWidget *child, int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_maxWidth(maxWidth)
{
    if (child) {
        child->setParent(this);
        child->installEventFilter(this);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(child && child->hasHeightForWidth());
    setSizePolicy(policy);
}

QWidget *officePageWidth(QWidget *child, bool wide)
{
    return new OfficeWidthBox(child, wide ? kOfficeWidePageWidth : kOfficePageWidth);
}

bool OfficeWidthBox::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int OfficeWidthBox::heightForWidth(int width) const
{
    if (!m_child)
        return 0;
    const int inner = std::min(width, m_maxWidth);
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(inner) : m_child->sizeHint().height();
}

QSize OfficeWidthBox::sizeHint() const
{
    if (!m_child)
        return {};
    const QSize hint = m_child->sizeHint();
    return {std::min(hint.width(), m_maxWidth), hint.height()};
}

QSize OfficeWidthBox::minimumSizeHint() const
{
    if (!m_child)
        return {};
    const QSize hint = m_child->minimumSizeHint();
    return {std::min(hint.width(), m_maxWidth), hint.height()};
}

void OfficeWidthBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeChild();
}

void OfficeWidthBox::placeChild()
{
    if (!m_child)
        return;
    const int inner = std::min(width(), m_maxWidth);
    // A child that is as tall as its width makes it stays at the top; one
    // that fills (a scrolling list) takes the whole height.
    int height = this->height();
    if (m_child->hasHeightForWidth()) {
        const int wanted = m_child->heightForWidth(inner);
        if (wanted >= 0)
            height = wanted;
    }
    m_child->setGeometry((width() - inner) / 2, 0, inner, height);
}

bool OfficeWidthBox::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        // A box that fills a scroll area keeps its size while the child
        // grows (rows arriving): no resize comes to place the child again.
        placeChild();
    }
    return QWidget::event(event);
}

} // namespace velk::kit
