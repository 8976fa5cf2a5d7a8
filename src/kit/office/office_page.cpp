/*
 * Fills an office page's ground with one colour and asks its navigator, when there is one, to
 * leave; without one nothing happens.
 */
#include "kit/office/office_page.h"

#include "kit/navigator.h"
#include "kit/theme.h"

#include <QPainter>

namespace velk::kit {

OfficePage::OfficePage(QWidget *parent)
    : QWidget(parent)
{}

void OfficePage::leave()
{
    if (Navigator *nav = Navigator::of(this); nav && nav->isInTopRoute(this))
        nav->maybePop();
}

void OfficePage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), rgba(palette::officePage));
}

} // namespace velk::kit
