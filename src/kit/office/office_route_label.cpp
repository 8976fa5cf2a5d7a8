/*
 * Shows a route of two names as a widget and leaves measuring and drawing to OfficeRouteText. Both
 * are given m_font, not the widget's own font, so the height asked for matches what is painted.
 */
#include "kit/office/office_route_label.h"

#include "kit/fonts.h"
#include "kit/office/office_route_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace velk::kit {

OfficeRouteLabel::OfficeRouteLabel(QString from, QString to, int px, int weight, QRgb colour, QWidget *parent)
    : QWidget(parent)
    , m_from(std::move(from))
    , m_to(std::move(to))
    , m_font(kit::font(px, weight))
    , m_colour(colour)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString OfficeRouteLabel::text() const
{
    return m_from + QStringLiteral(" → ") + m_to;
}

int OfficeRouteLabel::heightForWidth(int width) const
{
    return OfficeRouteText::height(m_font, m_from, m_to, width);
}

QSize OfficeRouteLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    // The same sum as in fitsOneLine(), so at its hinted width the label asks for one line: names
    // of 40 and 60 with an arrow of 20 give 40 + 60 + 20 + 12 = 132.
    const int width = metrics.horizontalAdvance(m_from) + metrics.horizontalAdvance(m_to) +
                      OfficeRouteText::arrowWidth(m_font) + 2 * OfficeRouteText::kGap;
    return {width, metrics.height()};
}

QSize OfficeRouteLabel::minimumSizeHint() const
{
    return {OfficeRouteText::arrowWidth(m_font) * 3, QFontMetrics(m_font).height()};
}

void OfficeRouteLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    OfficeRouteText::paint(painter, rect(), m_font, m_colour, m_from, m_to, layoutDirection());
}

} // namespace velk::kit
