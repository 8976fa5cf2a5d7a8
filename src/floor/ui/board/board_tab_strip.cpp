/*
 * Draws the tabs and lays them out in one of two ways inside a scroll area of fixed height without
 * bars. resizeEvent picks the way by the strip's own width and share() applies it; setLabels
 * renews the minimum width that lets the narrow strip scroll. A tap emits tapped() and leaves
 * current() as it was until the owner calls setCurrent().
 */
#include "floor/ui/board/board_tab_strip.h"

#include "floor/board/board_colours.h"
#include "kit/fonts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>

namespace velk::floor {

BoardTabButton::BoardTabButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // Tabs under one parent uncheck each other, so setCurrent need check just the new one.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    kit::setFont(this, 15, 600);
}

QSize BoardTabButton::sizeHint() const
{
    // Leaves 20 at each side of the label where paintEvent needs 12, so a tab at its own width is
    // not cut.
    return {fontMetrics().horizontalAdvance(text()) + 40, 48};
}

void BoardTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(isChecked() ? QColor(Qt::white) : QColor::fromRgba(boardColour::grey));
    p.drawText(rect().adjusted(12, 0, -12, -3), Qt::AlignCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, width() - 24));
    if (isChecked())
        p.fillRect(QRect(8, height() - 3, width() - 16, 3), QColor::fromRgba(boardColour::blue));
}

BoardTabStrip::BoardTabStrip(int tabs, QWidget *parent)
    : QScrollArea(parent)
    , m_row(new QHBoxLayout)
    , m_strip(new QWidget)
{
    setObjectName(QStringLiteral("boardTabs"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFixedHeight(48);
    viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    m_strip->setLayout(m_row);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    for (int i = 0; i < tabs; ++i) {
        auto *tab = new BoardTabButton;
        tab->setObjectName(QStringLiteral("boardTab%1").arg(i));
        connect(tab, &QAbstractButton::clicked, this, [this, i] { Q_EMIT tapped(i); });
        m_row->addWidget(tab);
        m_tabs.append(tab);
    }
    m_row->addStretch(0);
    setWidget(m_strip);
    share(true);
    setCurrent(0);
}

void BoardTabStrip::setLabels(const QStringList &labels)
{
    // Stops at the shorter list: extra labels are dropped, and tabs without one keep their text.
    for (int i = 0; i < m_tabs.size() && i < labels.size(); ++i) {
        if (m_tabs[i]->text() != labels[i]) {
            m_tabs[i]->setText(labels[i]);
            m_tabs[i]->updateGeometry();
        }
    }
    if (!m_shared)
        m_strip->setMinimumWidth(m_row->sizeHint().width());
}

void BoardTabStrip::setCurrent(int index)
{
    m_current = index;
    // value() gives null outside the range, so such an index checks and scrolls nothing.
    if (BoardTabButton *tab = m_tabs.value(index)) {
        tab->setChecked(true);
        ensureWidgetVisible(tab, 0, 0);
    }
}

void BoardTabStrip::share(bool on)
{
    m_shared = on;
    for (int i = 0; i < m_tabs.size(); ++i) {
        m_row->setStretch(i, on ? 1 : 0);
        // Ignored lets a tab shrink below its label, and equal stretches then give equal parts:
        // three tabs in 660 get 220 each.
        m_tabs[i]->setSizePolicy(on ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // The trailing room takes what the tabs leave while they keep their size.
    m_row->setStretch(int(m_tabs.size()), on ? 0 : 1);
    // With the tabs at their own width the minimum may exceed the viewport, which gives the area
    // something to scroll; 0 lets the strip shrink to fit.
    m_strip->setMinimumWidth(on ? 0 : m_row->sizeHint().width());
}

void BoardTabStrip::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const bool wide = width() >= kShared;
    if (wide != m_shared)
        share(wide);
    else if (!wide)
        m_strip->setMinimumWidth(m_row->sizeHint().width());
}

} // namespace velk::floor
