/*
 * Gives the program its look: a style on top of Fusion, the dark and the light palette, and
 * painting helpers that widgets share. installVelkTheme() sets style, palette and font for the
 * whole application. applyTheme() then overrides the palette for one part of the widget tree and
 * leaves the theme on that widget as a property, where themeOf() finds it by walking up the
 * parents. The style draws buttons and scroll bars from the palette in the style option, so they
 * follow the theme of the widget they belong to.
 */
#include "kit/theme.h"

#include "kit/fonts.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace velk::kit {

namespace {

// The key applyTheme() writes and themeOf() reads.
constexpr char kThemeProperty[] = "velkTheme";

// Draws the looks' buttons and fields on top of Fusion: flat press tints
// instead of bevels, the outlines of the palette, no focus rectangles.
class VelkStyle : public QProxyStyle
{
public:
    // The bar's thickness in pixels; drawing insets the thumb by 2 on each side, which leaves a
    // stroke 4 px thick.
    static constexpr int kScrollBarExtent = 8;

    // The proxy style takes ownership of the Fusion style.
    VelkStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        switch (element) {
        // Focus is shown by the field's outline in drawField() instead.
        case PE_FrameFocusRect:
            return;
        case PE_PanelButtonCommand:
            drawButtonPanel(option, painter, widget, false);
            return;
        case PE_PanelButtonTool:
            drawButtonPanel(option, painter, widget, true);
            return;
        case PE_PanelLineEdit:
            drawField(option, painter, widget);
            return;
        case PE_FrameLineEdit:
            return; // drawn with the panel
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    // Scroll bars are thin rounded thumbs without arrows or a groove, as on a
    // touch screen: the desktop's bevelled bars with arrow buttons looked out
    // of place on the dark pages and took room from the content.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollBarExtent)
            return kScrollBarExtent;
        // The shortest thumb, so that it can still be grasped on a very long page.
        if (metric == PM_ScrollBarSliderMin)
            return 32;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The one source of the scroll bar's geometry: drawComplexControl() paints the thumb from it,
    // and Qt finds the part under the pointer with it, so picture and touch agree. Other controls
    // keep Fusion's geometry.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override
    {
        const auto *bar =
            control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider *>(option) : nullptr;
        if (!bar)
            return QProxyStyle::subControlRect(control, option, sub, widget);
        const QRect whole = bar->rect;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const int length = horizontal ? whole.width() : whole.height();
        const int range = bar->maximum - bar->minimum;
        int thumb = length;
        // The thumb takes the page's share of the whole content. A bar 400 long with a range of
        // 900 and a page of 100 gives 400 * 100 / 1000 = 40; a share of 20 would be raised to 32.
        // The product is formed in 64 bits because long pages could overflow an int.
        if (range > 0)
            thumb = std::max(pixelMetric(PM_ScrollBarSliderMin, option, widget),
                             int(qint64(length) * bar->pageStep / (range + bar->pageStep)));
        // A bar shorter than the minimum is filled by its thumb; otherwise `length - thumb` below
        // would turn negative.
        thumb = std::min(thumb, length);
        // Spreads the range over the room the thumb leaves free: position 450 of 900 with 400 - 40
        // = 360 px free starts at 180. It reads sliderPosition, not the value, so the thumb
        // follows the finger even when the value is updated only on release.
        const int start = range > 0 ? sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                              length - thumb, bar->upsideDown)
                                    : 0;
        const QRect slider = horizontal ? QRect(whole.x() + start, whole.y(), thumb, whole.height())
                                        : QRect(whole.x(), whole.y() + start, whole.width(), thumb);
        QRect rect;
        // The page areas and the thumb cover the bar without a gap or an overlap; in the example
        // they are 0 to 180, 180 to 220 and 220 to 400. QRect::right() and bottom() name the last
        // pixel inside, hence the + 1 for the area after the thumb.
        switch (sub) {
        case SC_ScrollBarSlider:
            rect = slider;
            break;
        case SC_ScrollBarGroove:
            rect = whole;
            break;
        case SC_ScrollBarSubPage:
            rect = horizontal ? QRect(whole.x(), whole.y(), start, whole.height())
                              : QRect(whole.x(), whole.y(), whole.width(), start);
            break;
        case SC_ScrollBarAddPage:
            rect =
                horizontal
                    ? QRect(slider.right() + 1, whole.y(), whole.right() - slider.right(), whole.height())
                    : QRect(whole.x(), slider.bottom() + 1, whole.width(), whole.bottom() - slider.bottom());
            break;
        default:
            return {}; // no arrow buttons
        }
        // The rectangles above are worked out left to right; this mirrors them for a right-to-left
        // bar. A vertical bar's parts span its full width and stay where they are.
        return visualRect(bar->direction, whole, rect);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar =
            control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider *>(option) : nullptr;
        if (!bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // With nothing to scroll, no thumb is drawn.
        if (bar->maximum <= bar->minimum)
            return;
        const QRectF thumb =
            QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget)).adjusted(2, 2, -2, -2);
        const bool active = bar->state & (State_Sunken | State_MouseOver);
        // officeLightTheme() replaces this role, so the thumb is drawn in the text colour of its
        // look, stronger while pressed or hovered.
        QColor colour = bar->palette.color(QPalette::WindowText);
        colour.setAlphaF(active ? 0.55 : 0.3);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        const qreal radius = std::min(thumb.width(), thumb.height()) / 2;
        painter->drawRoundedRect(thumb, radius, radius);
        painter->restore();
    }

    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subElementRect(element, option, widget);
        // The office look's fields keep 14 px of inner space at the sides;
        // Fusion's own few pixels would put the text against the outline.
        if (element == SE_LineEditContents && widget && isOfficeLook(widget)) {
            const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            if (frame && frame->lineWidth > 0) {
                // Adds only what is missing: an inset of 4 px grows by 10, one of 14 or more
                // stays. Both sides move by the same amount, measured on the left.
                const int extra = std::max(0, 14 - (rect.left() - option->rect.left()));
                rect.adjust(extra, 0, -extra, 0);
            }
        }
        return rect;
    }

private:
    // Paints the fill first and the press tint over it, both in one shape so that their edges
    // coincide.
    static void drawButtonPanel(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                                bool tool)
    {
        const QRectF rect = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const auto *toolButton = qobject_cast<const QToolButton *>(widget);
        QPainterPath shape;
        // Icon-only tool buttons get an ellipse, a circle when the button is square; the rest get
        // a pill.
        if (toolButton && toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly)
            shape.addEllipse(rect);
        else
            shape = PressButtonStyle::pill(rect);
        const auto *buttonOption = qstyleoption_cast<const QStyleOptionButton *>(option);
        // Tool buttons are never filled, push buttons only when they are not flat; a flat one
        // shows nothing until it is pressed.
        const bool flat = tool || (buttonOption && (buttonOption->features & QStyleOptionButton::Flat));
        if (!flat) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->fillPath(shape, option->palette.color(QPalette::Button));
            painter->restore();
        }
        kPressButtonStyle.paintBackground(*painter, shape, option->state & State_Sunken);
    }

    static void drawField(const QStyleOption *option, QPainter *painter, const QWidget *widget)
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        // A field without a frame gets neither fill nor outline, as when it sits inside another
        // control.
        if (frame && frame->lineWidth <= 0)
            return;
        const bool office = widget ? isOfficeLook(widget) : false;
        const bool focused = option->state & State_HasFocus;
        const bool enabled = option->state & State_Enabled;
        // A dynamic property set on the field. Setting it does not repaint the field by itself.
        const bool failed = widget && widget->property("velkError").toBool();
        const qreal radius = office ? 10 : 4;
        const qreal width = focused ? 2 : 1;
        QColor outline;
        // The order is the priority: an error hides the focus colour, though a focused field in
        // error still gets the thicker line.
        if (failed) {
            outline = rgba(palette::error);
        } else if (focused) {
            outline = rgba(palette::accent);
        } else if (office) {
            outline = enabled ? rgba(palette::officeOutline) : atPercent(palette::officeOutline, 50);
        } else {
            outline = rgba(palette::tillOutline);
        }
        // A pen straddles its path, so the box shrinks by half the line, 1 px for a width of 2, to
        // keep the outline inside the field.
        const QRectF rect = QRectF(option->rect).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The office look lies on a faint tint of its text colour; the other look has an outline
        // only.
        if (office) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(atPercent(palette::officeText, 6));
            painter->drawRoundedRect(rect, radius, radius);
        }
        painter->setPen(QPen(outline, width));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(rect, radius, radius);
        painter->restore();
    }
};

} // namespace

// Fills the widget's whole rectangle and leaves the painter's state as it was, so it can open a
// paintEvent().
void paintRoundedFill(QPainter &painter, const QWidget *widget, QRgb fill, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(fill));
    painter.drawRoundedRect(widget->rect(), radius, radius);
    painter.restore();
}

// The mask is cut for the widget's present size and does not follow a resize, so it has to be set
// again after one. It also takes the corners away from mouse events, and its edge is not smoothed.
void clipToRoundedBox(QWidget *widget, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()), radius, radius);
    widget->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

QColor atPercent(QRgb colour, double percent)
{
    QColor c = rgba(colour);
    // Replaces the colour's own alpha instead of scaling it: 50 percent is 127.5, rounded to 128.
    // Values outside 0 to 100 are clamped.
    c.setAlpha(int(std::lround(std::clamp(percent, 0.0, 100.0) * 255.0 / 100.0)));
    return c;
}

Theme velkTheme()
{
    QPalette p;
    const QColor white = rgba(palette::tillText);
    const QColor disabled = rgba(palette::tillDisabled);
    p.setColor(QPalette::Window, rgba(palette::tillPage));
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, rgba(palette::tillSurface));
    p.setColor(QPalette::AlternateBase, rgba(palette::officeSurface));
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::BrightText, white);
    p.setColor(QPalette::PlaceholderText, rgba(palette::tillHint));
    p.setColor(QPalette::Button, rgba(palette::officeSurface));
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::Highlight, rgba(palette::accent));
    p.setColor(QPalette::HighlightedText, white);
    p.setColor(QPalette::Link, rgba(palette::accent));
    p.setColor(QPalette::LinkVisited, rgba(palette::accent));
    p.setColor(QPalette::ToolTipBase, rgba(palette::officeSurface));
    p.setColor(QPalette::ToolTipText, rgba(palette::officeText));
    p.setColor(QPalette::Light, rgba(palette::tillOutline));
    p.setColor(QPalette::Midlight, rgba(palette::tillOutline));
    p.setColor(QPalette::Mid, rgba(palette::tillOutline));
    p.setColor(QPalette::Dark, rgba(palette::tillPage));
    p.setColor(QPalette::Shadow, Qt::black);
    // Has to come after the calls above: setColor() without a group writes the role for all groups
    // and would wipe out the disabled colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return Theme{.light = false, .palette = p};
}

Theme officeLightTheme(const Theme &base)
{
    // Roles not set below, such as the links and the tooltips, keep the base theme's colours.
    QPalette p = base.palette;
    const QColor text = rgba(palette::officeText);
    p.setColor(QPalette::Window, rgba(palette::officeSurface));
    p.setColor(QPalette::Base, rgba(palette::officeSurface));
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::PlaceholderText, rgba(palette::officeSecondary));
    p.setColor(QPalette::Button, rgba(palette::officeSurface));
    p.setColor(QPalette::Highlight, rgba(palette::accent));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, rgba(palette::officeOutline));
    p.setColor(QPalette::Midlight, rgba(palette::officeOutline));
    p.setColor(QPalette::Mid, rgba(palette::officeOutline));
    p.setColor(QPalette::Dark, rgba(palette::officePage));
    // Last again, since the plain setColor() calls above also write the disabled group.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, atPercent(palette::officeText, 38));
    return Theme{.light = true, .palette = p};
}

void installVelkTheme(QApplication &app)
{
    // The application takes ownership of the style. It goes before the palette, because changing
    // the style can reset the application's palette.
    app.setStyle(new VelkStyle);
    const Theme theme = velkTheme();
    app.setPalette(theme.palette);
    app.setFont(kit::font(14));
    // Calling this again renews style, palette and font but does not connect to the text scale a
    // second time.
    static bool following = false;
    if (!following) {
        following = true;
        QObject::connect(&kit::TextScale::instance(), &kit::TextScale::changed, qApp,
                         [] { QApplication::setFont(kit::font(14)); });
    }
}

void applyTheme(QWidget *widget, const Theme &theme)
{
    // Stored before setPalette(), which sends the palette change at once: a handler that asks
    // themeOf() then already gets the new theme.
    widget->setProperty(kThemeProperty, QVariant::fromValue(theme));
    widget->setPalette(theme.palette);
}

Theme themeOf(const QWidget *widget)
{
    // The nearest widget with a theme wins, the widget itself first. The walk goes on through
    // window borders, so a dialog with a parent takes the parent's theme.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant applied = w->property(kThemeProperty);
        if (applied.isValid())
            return applied.value<Theme>();
    }
    // Reached when no widget on the way has a theme, or for a null widget: the dark theme's flag
    // with whatever palette the application has now.
    Theme app = velkTheme();
    app.palette = QApplication::palette();
    return app;
}

QPainterPath PressButtonStyle::pill(const QRectF &rect)
{
    QPainterPath path;
    // Half the shorter side: a box of 120 by 40 gets a radius of 20, and a square becomes a
    // circle.
    const qreal radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Adds only the tint and nothing while not pressed, so the caller paints its own fill first and
// passes the same shape.
void PressButtonStyle::paintBackground(QPainter &painter, const QPainterPath &shape, bool pressed) const
{
    if (!pressed)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, rgba(pressedOverlay));
    painter.restore();
}

std::pair<QColor, QColor> pressOverlay()
{
    return {rgba(palette::pressTint), QColor(Qt::transparent)};
}

} // namespace velk::kit
