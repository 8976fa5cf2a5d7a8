/*
 * Scrolls a row of widgets sideways without visible bars and fades out an edge where content is
 * hidden. The row sits in a QScrollArea whose horizontal bar still drives everything: a new value
 * is remembered as an offset from the end the row starts at, and a new range restores that offset
 * through keepOffset. Both paths finish in updateFades, as do moves and resizes of the row, which
 * are seen through the event filter.
 */
#include "kit/edge_fade_scroll.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

namespace velk::kit {

namespace {

// One edge's fade: the background colour growing from clear toward the edge.
class Fade : public QWidget
{
public:
    Fade(bool onLeft, QWidget *parent)
        : QWidget(parent)
        , m_onLeft(onLeft)
    {
        // The fade lies over the row, so clicks and drags must pass through to the widgets
        // beneath. It stays hidden until updateFades finds content on its side.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor clear = m_colour;
        // Same colour with no alpha, so only the opacity changes across the fade.
        clear.setAlpha(0);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, m_onLeft ? m_colour : clear);
        gradient.setColorAt(1, m_onLeft ? clear : m_colour);
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_onLeft;
    QColor m_colour;
};

} // namespace

EdgeFadeScroll::EdgeFadeScroll(const QList<QWidget *> &children, const QColor &fade, bool reverse,
                               QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_row(new QWidget)
    , m_rowLayout(new QHBoxLayout(m_row))
    , m_fade(fade)
    , m_reverse(reverse)
{
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(0);
    // The row is never narrower than its widgets' natural widths.
    m_rowLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_row->setAutoFillBackground(false);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the row grow to the viewport when its widgets are narrower, which gives the stretch in
    // setChildren room to push them to one end.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_row);
    m_scroll->viewport()->installEventFilter(this);
    m_row->installEventFilter(this);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);

    auto *left = new Fade(true, this);
    auto *right = new Fade(false, this);
    left->setColour(fade);
    right->setColour(fade);
    m_left = left;
    m_right = right;

    QScrollBar *bar = m_scroll->horizontalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this](int, int maximum) { keepOffset(maximum); });
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        // Changes made by keepOffset are not recorded; otherwise a briefly narrower range would
        // overwrite the position the user chose.
        if (!m_adjusting)
            m_offset = m_reverse ? bar->maximum() - value : value;
        updateFades();
    });
    setChildren(children);
}

// Widgets also in the new list are kept and laid out again in its order; those left out are
// deleted. The loop removes the old stretch too, which has no widget.
void EdgeFadeScroll::setChildren(const QList<QWidget *> &children)
{
    while (QLayoutItem *item = m_rowLayout->takeAt(0)) {
        // Hidden at once: a dropped widget must not show until it is deleted.
        if (QWidget *w = item->widget(); w && !children.contains(w)) {
            w->hide();
            // Deferred, so a widget may cause its own removal from one of its signals.
            w->deleteLater();
        }
        delete item;
    }
    // A row that fits sits at the end it starts from.
    if (m_reverse)
        m_rowLayout->addStretch(1);
    for (QWidget *child : children)
        m_rowLayout->addWidget(child);
    if (!m_reverse)
        m_rowLayout->addStretch(1);
}

void EdgeFadeScroll::setFadeColour(const QColor &fade)
{
    m_fade = fade;
    // The cast holds because the constructor stores nothing but Fade objects in these two
    // pointers.
    static_cast<Fade *>(m_left)->setColour(fade);
    static_cast<Fade *>(m_right)->setColour(fade);
}

void EdgeFadeScroll::setSpacing(int px)
{
    m_rowLayout->setSpacing(px);
}

QSize EdgeFadeScroll::sizeHint() const
{
    return m_row->sizeHint();
}

QSize EdgeFadeScroll::minimumSizeHint() const
{
    // No minimum width, so the row can be given less than its widgets need and scroll; the height
    // is not given up.
    return {0, m_row->minimumSizeHint().height()};
}

void EdgeFadeScroll::keepOffset(int maximum)
{
    m_adjusting = true;
    // The clamped value is local and m_offset stays as it was: at offset 80 a maximum of 50 shows
    // 50, and a later maximum of 200 shows 80 again. In reverse the offset counts from the far
    // end, so offset 50 is value 150 of 200 and becomes 210 when the maximum grows to 260.
    const int offset = std::clamp(m_offset, 0, maximum);
    m_scroll->horizontalScrollBar()->setValue(m_reverse ? maximum - offset : offset);
    m_adjusting = false;
    updateFades();
}

void EdgeFadeScroll::updateFades()
{
    // Measured on the screen, so the fades sit where content is hidden in
    // either writing direction.
    const int hiddenLeft = -m_row->x();
    // For a row 500 wide at x = -120 in a viewport of 300, 120 pixels are hidden on the left and
    // -120 + 500 - 300 = 80 on the right, so both fades show. A single hidden pixel does not
    // count.
    const int hiddenRight = m_row->x() + m_row->width() - m_scroll->viewport()->width();
    const bool left = hiddenLeft > 1;
    const bool right = hiddenRight > 1;
    if (left == m_leftFade && right == m_rightFade)
        return;
    m_leftFade = left;
    m_rightFade = right;
    m_left->setVisible(left);
    m_right->setVisible(right);
}

void EdgeFadeScroll::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    m_left->setGeometry(0, 0, kFadeWidth, height());
    m_right->setGeometry(width() - kFadeWidth, 0, kFadeWidth, height());
    // The fades are siblings of the scroll area and must be above it to be seen; as they are not
    // in the row, they stay put while it scrolls.
    m_left->raise();
    m_right->raise();
    updateFades();
}

bool EdgeFadeScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // An upright wheel moves the row sideways.
        QCoreApplication::sendEvent(m_scroll->horizontalScrollBar(), event);
        // Handled here, so the scroll area does not act on the same wheel event again.
        return true;
    }
    if (watched == m_row && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // A child shown or hidden later (a button that waits for the menu)
        // changes what the row asks of the layout it sits in.
        if (event->type() == QEvent::Resize)
            updateGeometry();
        // The fades are worked out from the row's position and width, so they are refreshed once
        // either has really changed.
        updateFades();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::kit
