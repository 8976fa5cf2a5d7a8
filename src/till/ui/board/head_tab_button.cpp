/*
 * Paints a tab whose fill, text colour and weight follow from whether it is selected; setTab()
 * stores the data and asks for the repaint that reads it.
 */
#include "till/ui/board/head_tab_button.h"

#include "kit/fonts.h"
#include "kit/theme.h"
#include "till/ui/board/fit_name.h"

#include <QPainter>

namespace velk::till {

HeadTabButton::HeadTabButton(QWidget *parent)
    : PressInk(nullptr, parent)
{}

void HeadTabButton::setTab(const BoardTab &tab, const QColor &colour)
{
    // Equal data causes no repaint, so tabs can be set again in place at little cost.
    if (tab == m_tab && colour == m_colour)
        return;
    m_tab = tab;
    m_colour = colour;
    update();
}

void HeadTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor fill = m_tab.selected ? m_colour : rgba(palette::tillSurface);
    const QColor text = m_tab.selected ? tileTextOn(m_colour) : rgba(palette::officeSecondary);
    painter.fillRect(rect(), fill);
    // The label is put in upper case before fitting, so the size is measured on the letters that
    // are drawn.
    FitName::fit(painter, QRectF(rect()).adjusted(6, 2, -6, -2), m_tab.label.toUpper(), 2, text, 14, 10,
                 m_tab.selected ? 800 : 600, kit::TextScale::instance().value());
    if (isTinted())
        painter.fillRect(rect(), pressOverlay().first);
}

} // namespace velk::till
