/*
 * Lays out a page's bottom bar as one strip: back, a scroller of leading commands, and a scroller
 * with the keyboard toggle and the trailing commands. The constructor builds the parts once;
 * later, applyTyping shows or hides them and limitLeading renews the width cap of the leading
 * group. Back and the leading scroller stay null when not asked for, so later code tests them.
 */
#include "kit/office/office_footer_bar.h"

#include "i18n/l.h"
#include "kit/edge_fade_scroll.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/keyboard/keyboard_seam.h"
#include "kit/office/bar_colours.h"
#include "kit/retranslate.h"
#include "kit/screen_places.h"
#include "kit/theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk::kit {

OfficeFooterBar::OfficeFooterBar(std::function<void()> onBack, OfficeFooterOptions options, QWidget *parent)
    : QWidget(parent)
    , m_keepTrailing(options.keepTrailingWhileTyping)
    , m_light(options.light)
{
    const BarColours colours = barColours(m_light);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_strip = new QHBoxLayout(this);
    // The line over the top edge sits in the first pixel.
    m_strip->setContentsMargins(8, 1, 8, 0);
    m_strip->setSpacing(0);

    if (onBack) {
        const bool customLabel = options.backLabel.has_value();
        m_back = new BarButton(kit::icon::chevronLeft, options.backLabel.value_or(l().back),
                               {.onTap = std::move(onBack), .light = m_light}, this);
        m_back->setObjectName(QStringLiteral("footerBack"));
        // Only the default text follows the language; a label given by the page stays as it is.
        if (!customLabel)
            bindTexts(m_back, [back = m_back] { back->setLabel(l().back); });
        m_strip->addWidget(m_back);
        // Every office page's way back, in one place of the screen log
        // whatever the page says of its own controls: "footer: footerBack@x,y".
        new ScreenPlaces(this, QStringLiteral("footer"),
                         [](const QString &name) { return name == u"footerBack"; });
    }
    // The scrollers show the footer through them, whatever look they sit in.
    auto footerGround = [&colours](QWidget *scroll) {
        QPalette p = scroll->palette();
        p.setColor(QPalette::Window, colours.footer);
        p.setColor(QPalette::Base, colours.footer);
        scroll->setPalette(p);
    };
    if (!options.leading.isEmpty()) {
        m_leading = new EdgeFadeScroll(options.leading, colours.footer, false, this);
        footerGround(m_leading);
        m_strip->addWidget(m_leading);
    }

    m_toggle = makeKeyboardToggle(m_light);
    // The trailing commands get a row of their own, so typing can hide them together while the
    // toggle beside them stays.
    m_trailingRow = new QWidget;
    auto *trailingRow = new QHBoxLayout(m_trailingRow);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(0);
    for (QWidget *view : options.trailing)
        trailingRow->addWidget(view);
    if (m_light)
        applyTheme(m_trailingRow, officeLightTheme(themeOf(this)));
    QList<QWidget *> group;
    if (m_toggle)
        group << m_toggle;
    group << m_trailingRow;
    m_trailing = new EdgeFadeScroll(group, colours.footer, true, this);
    footerGround(m_trailing);
    // The stretch gives this group the width that back and the leading group leave.
    m_strip->addWidget(m_trailing, 1);

    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        limitLeading();
    });
    followKeyboardPanel(this);
    // Called directly, because setTyping returns early while the state is unchanged and would skip
    // this first pass.
    applyTyping();
}

int OfficeFooterBar::stripHeight() const
{
    return int(std::ceil(barHeight(1)));
}

QSize OfficeFooterBar::sizeHint() const
{
    // One pixel more than the strip, for the line along the top edge: a bar height of 55.2 rounds
    // up to 56 and gives 57.
    return QSize(QWidget::sizeHint().width(), stripHeight() + 1);
}

QSize OfficeFooterBar::minimumSizeHint() const
{
    // No minimum width, so the bar can become narrower than its commands, which then scroll.
    return QSize(0, stripHeight() + 1);
}

void OfficeFooterBar::setTyping(bool typing)
{
    if (typing == m_typing)
        return;
    m_typing = typing;
    applyTyping();
}

void OfficeFooterBar::applyTyping()
{
    if (m_back)
        m_back->setVisible(!m_typing);
    if (m_leading)
        m_leading->setVisible(!m_typing);
    m_trailingRow->setVisible(!m_typing || m_keepTrailing);
    limitLeading();
}

void OfficeFooterBar::limitLeading()
{
    if (!m_leading)
        return;
    // At most 0.6 of the strip's inner width.
    const int inner = width() - 16;
    // The 16 above is the two side margins of 8. A bar 516 wide has 500 inside and a cap of 300;
    // below 16 the cap stays at 0 instead of turning negative.
    m_leading->setMaximumWidth(std::max(0, int(inner * 0.6)));
}

void OfficeFooterBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    limitLeading();
}

void OfficeFooterBar::paintEvent(QPaintEvent *)
{
    const BarColours colours = barColours(m_light);
    QPainter painter(this);
    painter.fillRect(rect(), colours.footer);
    painter.fillRect(QRect(0, 0, width(), 1), colours.line);
}

OfficeFooterBar *officeFooterBar(std::function<void()> onBack, OfficeFooterOptions options)
{
    // Made without a parent, so the caller has to place it in a layout or give it one.
    return new OfficeFooterBar(std::move(onBack), std::move(options));
}

} // namespace velk::kit
