/*
 * Wraps a widget in a vertical scroll area that passes the content's own height on as its wish,
 * and asks the outer layout again when the content's layout changes.
 */
#include "kit/content_scroll.h"

namespace velk::kit {

ContentScroll::ContentScroll(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // Comes after setWidget, which turns the content's background filling on.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ContentScroll::heightForWidth(int width) const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    return content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
}

QSize ContentScroll::sizeHint() const
{
    const QWidget *content = widget();
    if (!content)
        return {0, 0};
    const int width = content->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize ContentScroll::minimumSizeHint() const
{
    // With no minimum a layout may give less than the content's height, and that is when scrolling
    // starts.
    return {0, 0};
}

bool ContentScroll::eventFilter(QObject *watched, QEvent *event)
{
    // Only observed: the event still goes on to the base class.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace velk::kit
