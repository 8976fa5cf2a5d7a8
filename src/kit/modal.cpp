/*
 * Opens a modal as a barrier widget with a card centred in it. openCenteredModal() takes the focus
 * from the page, builds a ModalRoute with its body, pushes it onto the navigator and returns the
 * future of its result. No layout places the card: placeCard() computes its geometry after
 * setBody(), on a resize and on each layout request of the card, so it follows both window and
 * content. Escape, the close button and a barrier tap all end in dismiss().
 */
#include "kit/modal.h"

#include "kit/close_cross_button.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/plain_label.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::kit {

namespace {

constexpr int kEdgeGap = 24;
constexpr qreal kCardRadius = 20;

// The rounded card in the modal's background colour.
class ModalCard : public QWidget
{
public:
    ModalCard(const QColor &background, QWidget *parent)
        : QWidget(parent)
        , m_background(background)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_background);
        painter.drawRoundedRect(QRectF(rect()), kCardRadius, kCardRadius);
    }

private:
    QColor m_background;
};

// The 1 px line under the header.
class Separator : public QWidget
{
public:
    Separator(const QColor &colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// Scales the colour's own alpha instead of replacing it: an alpha of 0.5 with a share of 0.6 gives
// 0.3.
QColor withAlpha(QColor colour, double share)
{
    colour.setAlphaF(colour.alphaF() * share);
    return colour;
}

} // namespace

ModalRoute::ModalRoute(int width, const ModalOptions &options, QWidget *parent)
    : QWidget(parent)
    , m_width(width)
    , m_heightFactor(options.maxHeightFactor)
    , m_barrierCloses(options.barrierCloses)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *card = new ModalCard(options.backgroundColor, this);
    m_card = card;
    m_column = new QVBoxLayout(card);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // An explicit choice wins over the title. A close button without a title still gets a header,
    // with an empty label that pushes the button to the end.
    const bool showClose = options.showClose.value_or(options.title.has_value());
    if (options.title || showClose) {
        m_header = new QWidget(card);
        auto *row = new QHBoxLayout(m_header);
        row->setSpacing(0);
        // At the interface's start whatever its script: a title of figures or
        // Cyrillic stood by the close button in a right-to-left interface.
        QLabel *title = wrappedLabel(options.title.value_or(QString()), 17, 600,
                                     options.foregroundColor.rgba(), m_header);
        title->setObjectName(QStringLiteral("modalTitle"));
        row->addWidget(title, 1);
        if (showClose) {
            auto *close = new CloseCrossButton(40, 24, withAlpha(options.foregroundColor, 0.6), m_header);
            close->setObjectName(QStringLiteral("modalClose"));
            connect(close, &QAbstractButton::clicked, this, &ModalRoute::dismiss);
            row->addWidget(close, 0, Qt::AlignVCenter);
        }
        m_column->addWidget(m_header);
        m_column->addWidget(new Separator(withAlpha(options.foregroundColor, 0.12), card));
    }
    // The card is not in a layout of the route, so the route learns of changed content only by
    // watching the card's layout requests.
    card->installEventFilter(this);
    // changeEvent() reports later changes of direction only, so the first margins are set here.
    insetHeader();
}

// 20 before the title and 8 after the close button, mirrored for a
// right-to-left language.
void ModalRoute::insetHeader()
{
    if (!m_header)
        return;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_header->layout()->setContentsMargins(rtl ? 8 : 20, 14, rtl ? 20 : 8, 14);
}

void ModalRoute::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        insetHeader();
    QWidget::changeEvent(event);
}

void ModalRoute::setBody(QWidget *body)
{
    // openCenteredModal() passes null when it has no builder; the card then stays without a body.
    if (!body)
        return;
    body->setParent(m_card);
    m_column->addWidget(body, 1);
    // Qt hides a widget that gets a new parent, so the body has to be shown explicitly.
    body->show();
    placeCard();
}

void ModalRoute::placeCard()
{
    // In a 1000 by 600 window the area is 952 by 552. With a width of 480 and a factor of 0.85,
    // the card may be 480 wide and min(510, 552) = 510 high. The lower bound of 0 below covers
    // windows smaller than the two gaps.
    const QRect area = rect().adjusted(kEdgeGap, kEdgeGap, -kEdgeGap, -kEdgeGap);
    const int maxWidth = std::max(0, std::min(m_width, area.width()));
    // The window has no safe insets of its own; the share applies to its height.
    const int maxHeight = std::max(0, std::min(int(height() * m_heightFactor), area.height()));
    // Pending layout changes are applied first, or the size hints read below could be out of date.
    m_column->activate();
    int width = maxWidth;
    // With a header the card takes the full permitted width; without one it shrinks to its
    // content.
    if (!m_header)
        width = std::min(maxWidth,
                         std::max(m_column->totalMinimumSize().width(), m_column->totalSizeHint().width()));
    // Wrapped text grows taller as it gets narrower, so the height is asked for at the width just
    // chosen.
    const int natural = m_column->hasHeightForWidth() ? m_column->totalHeightForWidth(width)
                                                      : m_column->totalSizeHint().height();
    // Content that is higher than the limit gets only the limit, so a long body has to scroll by
    // itself.
    const int cardHeight = std::min(maxHeight, natural);
    QRect geometry(0, 0, width, cardHeight);
    geometry.moveCenter(rect().center());
    m_card->setGeometry(geometry);
}

void ModalRoute::dismiss()
{
    // Does nothing while another route lies on top, so a late click cannot close the wrong one.
    if (Navigator *nav = Navigator::of(this); nav && nav->top() == this)
        nav->maybePop();
}

void ModalRoute::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(kBarrier));
}

void ModalRoute::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void ModalRoute::mousePressEvent(QMouseEvent *event)
{
    // The start of the press is remembered, so that a drag from inside the card, such as a text
    // selection, does not close the modal when it ends on the barrier.
    m_pressOnBarrier = !m_card->geometry().contains(event->position().toPoint());
    event->accept();
}

void ModalRoute::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tap = m_pressOnBarrier && !m_card->geometry().contains(event->position().toPoint());
    m_pressOnBarrier = false;
    event->accept();
    // barrierCloses is asked only after a complete tap, and an empty one counts as yes.
    if (tap && (!m_barrierCloses || m_barrierCloses()))
        dismiss();
}

void ModalRoute::keyPressEvent(QKeyEvent *event)
{
    // Escape goes straight to dismiss() and does not ask barrierCloses.
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ModalRoute::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed here; the card still handles it itself.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        placeCard();
    return QWidget::eventFilter(watched, event);
}

// Tab cycles inside the modal: the page below is out of reach.
bool ModalRoute::focusNextPrevChild(bool next)
{
    // findChildren() follows the object tree and not the tab order, so this list only says which
    // widgets qualify.
    QList<QWidget *> chain;
    for (QWidget *w : m_card->findChildren<QWidget *>()) {
        if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain.append(w);
    }
    // True tells Qt that the key was handled; false would let the focus move on outside the modal.
    if (chain.isEmpty())
        return true;
    // Follow the window's focus chain order, restricted to the card.
    QList<QWidget *> ordered;
    QWidget *start = chain.first();
    QWidget *w = start;
    // The focus chain is a ring through the whole window. The walk stops when it is back at the
    // start or has found every widget that qualifies.
    do {
        if (chain.contains(w))
            ordered.append(w);
        w = w->nextInFocusChain();
    } while (w && w != start && ordered.size() < chain.size());
    const qsizetype current = ordered.indexOf(QApplication::focusWidget());
    qsizetype target = 0;
    // Going back adds size - 1 instead of subtracting 1, which keeps the index from turning
    // negative: of three widgets, back from 0 gives (0 + 2) % 3 = 2. With the focus outside the
    // list, Tab goes to the first widget and Shift+Tab to the last.
    if (current >= 0)
        target = (current + (next ? 1 : ordered.size() - 1)) % ordered.size();
    else if (!next)
        target = ordered.size() - 1;
    ordered[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

RouteFuture openCenteredModal(QWidget *context, ModalBuilder builder, int width, ModalOptions options)
{
    Navigator *nav = Navigator::of(context);
    if (!nav)
        return RouteFuture::nothing();
    // The page below gives up its focus (a field being typed into closes its
    // keyboard), and the platform's own input panel goes away.
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == nav->window())
        focused->clearFocus();
    QGuiApplication::inputMethod()->hide();

    auto *route = new ModalRoute(width, options);
    // The body is built before the push, with the card as its parent-to-be, so the route arrives
    // complete.
    route->setBody(builder ? builder(route->card()) : nullptr);
    RouteFuture future = nav->push(route, RouteKind::Modal);
    // The route itself takes the focus, so Escape works before any field in the body has been
    // entered.
    route->setFocus(Qt::OtherFocusReason);
    return future;
}

} // namespace velk::kit
