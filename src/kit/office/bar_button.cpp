/*
 * Draws a footer button whose caption is fitted to a slot that depends on the window width and
 * text scale. BarButton holds the state, a PressInk takes the taps, and BarButtonFace paints by
 * asking its owner for lines, sizes and colours, which are computed afresh on each call. Changes
 * that affect size go through relayout(), while changes of look only repaint the face. Since the
 * window is settled only once the button is shown, showEvent() starts watching it and measures
 * again.
 */
#include "kit/office/bar_button.h"

#include "core/tap_sound.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/press_ink.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace velk::kit {

namespace {

constexpr qreal kCaptionPx = 12;
constexpr qreal kMinCaptionPx = 10;
constexpr int kCaptionWeight = 600;
constexpr qreal kCaptionSpacing = 0.2;
constexpr qreal kCaptionLineHeight = 1.1;
constexpr int kIconArea = 30;
constexpr int kIconPx = 28;
// Below this window width both the default slot and the side margins shrink.
constexpr int kNarrowWindow = 480;

qreal textScale()
{
    return kit::TextScale::instance().value();
}

QFont captionFont(qreal px)
{
    QFont font = kit::font(px, kCaptionWeight);
    // Absolute spacing is in pixels and does not follow the font size, so the text scale is
    // applied here.
    font.setLetterSpacing(QFont::AbsoluteSpacing, kCaptionSpacing * textScale());
    return font;
}

bool narrowWindow(const QWidget *widget)
{
    // Before the button has a parent, window() is the button itself, so the answer may change once
    // it is shown.
    return widget->window()->width() < kNarrowWindow;
}

// The caption broken into at most `maxLines` lines of `width`, the last one
// cut with an ellipsis when text remains.
QStringList wrapCaption(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    // A word wider than the slot breaks where it must.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the line breaks, so it is set before the line's start and length
        // are read.
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just what the layout put on it,
        // so that the ellipsis appears when something is left over. Text that fits comes back
        // unchanged.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at the break, which would shift the centred line.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

qreal barHeight(int lines)
{
    const qreal s = textScale() * kCaptionPx;
    // At text scale 1 two lines give 2 × 13.2 + 39 = 65.4; one line gives 52.2 and is lifted to
    // 64.
    return std::max<qreal>(64, lines * (s * kCaptionLineHeight) + 35 + 4);
}

// The button's face: the icon (with its badge) over the fitted caption,
// centred in a box as wide as the slot.
class BarButtonFace : public QWidget
{
public:
    explicit BarButtonFace(BarButton *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        // Presses pass through the face, leaving them to the ink.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override
    {
        const qreal px = m_owner->captionPx() * textScale();
        // At least one line is reserved, even for an empty caption. At text scale 1 and 12 px, two
        // lines make the face 30 + 1 + 27 = 58 high.
        const int lines = std::max<int>(1, int(m_owner->captionLines().size()));
        return QSize(int(std::ceil(m_owner->slotWidth())),
                     kIconArea + 1 + int(std::ceil(lines * px * kCaptionLineHeight)));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QSize content = sizeHint();
        // The same hint that sized the face centres its content when the layout gives it more
        // height.
        const qreal top = (height() - content.height()) / 2.0;
        const QRectF iconArea(0, top, width(), kIconArea);

        painter.setFont(kit::iconFont(kIconPx));
        painter.setPen(m_owner->iconColour());
        const QRectF iconBox(iconArea.center().x() - kIconPx / 2.0, iconArea.center().y() - kIconPx / 2.0,
                             kIconPx, kIconPx);
        // Back points toward the start of the line, which is the right in a
        // right-to-left window.
        QChar icon = m_owner->m_icon;
        if (icon == kit::icon::chevronLeft && isRightToLeft())
            icon = kit::icon::chevronRight;
        painter.drawText(iconBox, Qt::AlignCenter, QString(icon));

        // No badge, 0 and negative counts draw nothing; the test also guarantees a value for the
        // dereference.
        if (m_owner->badge().value_or(0) > 0)
            paintBadge(painter, iconBox, *m_owner->badge());

        const qreal px = m_owner->captionPx();
        const QFont font = captionFont(px);
        painter.setFont(font);
        painter.setPen(m_owner->captionColour());
        const qreal advance = px * textScale() * kCaptionLineHeight;
        qreal y = iconArea.bottom() + 1;
        for (const QString &line : m_owner->captionLines()) {
            painter.drawText(QRectF(0, y, width(), advance), Qt::AlignCenter, line);
            y += advance;
        }
    }

private:
    void paintBadge(QPainter &painter, const QRectF &icon, int count)
    {
        QFont font = kit::font(10, 700);
        const QString digits = QString::number(count);
        const QFontMetricsF metrics(font);
        const qreal height = metrics.height() + 2;
        // Short numbers keep the 16 px minimum; wider ones grow with 4 px on either side.
        const qreal width = std::max<qreal>(16, metrics.horizontalAdvance(digits) + 8);
        // Top edge 4 above the icon's, end edge 6 beyond the icon's end.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // In a 92 px slot the icon spans 32 to 60. A 16 px badge then spans 50 to 66, or 26 to 42
        // when mirrored.
        const qreal x = rtl ? icon.left() - 6 : icon.right() + 6 - width;
        const QRectF badge(x, icon.top() - 4, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(rgba(palette::accent));
        painter.drawRoundedRect(badge, 8, 8);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, digits);
    }

    BarButton *m_owner;
};

BarButton::BarButton(QChar icon, const QString &label, BarButtonOptions options, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_label(label)
    , m_options(std::move(options))
{
    auto *box = new QHBoxLayout(this);
    box->setSpacing(0);
    // The face and the ink must exist before setOnTap() and relayout(), which use them unchecked.
    m_face = new BarButtonFace(this);
    m_ink = new PressInk(m_face, this);
    m_ink->setFocusable(true);
    m_ink->setSelected(m_options.selected);
    box->addWidget(m_ink);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setOnTap(m_options.onTap);
    // The slot, the caption and the spacing all depend on the text scale, so a change needs a new
    // layout.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, &BarButton::relayout);
    relayout();
}

void BarButton::relayout()
{
    // At text scale 1 a default button is 88 + 2 × 4 = 96 wide in a narrow window and 92 + 2 × 8 =
    // 108 otherwise.
    const int side = narrowWindow(this) ? 4 : 8;
    layout()->setContentsMargins(side, 2, side, 2);
    // The size hint is computed from the label and the slot, so the layouts must be told to ask
    // for it again.
    m_face->updateGeometry();
    m_face->update();
    updateGeometry();
}

void BarButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    relayout();
}

void BarButton::setIcon(QChar icon)
{
    m_icon = icon;
    // The icon area has a fixed size, so a repaint is enough.
    m_face->update();
}

void BarButton::setOnTap(std::function<void()> onTap)
{
    m_options.onTap = std::move(onTap);
    // The ink's callback reads the stored handler at the time of the tap. Without a handler the
    // ink gets an empty one, and isActive() turns false.
    if (m_options.onTap) {
        // The click starts first and is not waited for.
        m_ink->setOnTap([this] {
            TapSound::instance().click();
            if (m_options.onTap)
                m_options.onTap();
        });
    } else {
        m_ink->setOnTap({});
    }
    // Gaining or losing the handler switches between the enabled and disabled colours.
    m_face->update();
}

void BarButton::setBadge(std::optional<int> badge)
{
    m_options.badge = badge;
    m_face->update();
}

void BarButton::setSelected(bool selected)
{
    m_options.selected = selected;
    m_ink->setSelected(selected);
}

void BarButton::setSlotWidth(std::optional<qreal> slotWidth)
{
    // An unchanged width is ignored, so a bar may call this on each resize without causing a new
    // layout.
    if (m_options.slotWidth == slotWidth)
        return;
    m_options.slotWidth = slotWidth;
    relayout();
}

void BarButton::setColour(std::optional<QColor> colour)
{
    m_options.colour = colour;
    m_face->update();
}

qreal BarButton::slotWidth() const
{
    const qreal base = m_options.slotWidth.value_or(narrowWindow(this) ? 88 : 92);
    return base * textScale();
}

qreal BarButton::fittedCaptionPx(const QString &text, qreal available)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QFontMetricsF metrics(captionFont(kCaptionPx));
    // The widest single word decides, since a caption can wrap between words but should not break
    // inside one.
    qreal widest = 0;
    for (const QString &word : text.split(space, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    // The second test covers blank text, which would otherwise divide by zero if the available
    // width were negative.
    if (widest <= available || widest <= 0)
        return kCaptionPx;
    // A 100 px word in a 92 px slot gives 12 × 0.92 × 0.95 = 10.49. At 110 px the formula gives
    // 9.53, so 10 is used. The 5% reserve helps because the letter spacing does not shrink with
    // the font.
    return std::max(kMinCaptionPx, kCaptionPx * available / widest * 0.95);
}

qreal BarButton::captionPx() const
{
    // Measured in upper case, as drawn, because capitals are usually wider.
    return fittedCaptionPx(m_label.toUpper(), slotWidth());
}

QStringList BarButton::captionLines() const
{
    return wrapCaption(m_label.toUpper(), captionFont(captionPx()), slotWidth(), 2);
}

QColor BarButton::iconColour() const
{
    // The disabled colour takes precedence over a custom one.
    if (!isActive())
        return rgba(m_options.light ? palette::officeSecondary : palette::tillDisabled);
    if (m_options.colour)
        return *m_options.colour;
    return rgba(m_options.light ? palette::officeText : palette::tillText);
}

QColor BarButton::captionColour() const
{
    if (!isActive())
        return rgba(m_options.light ? palette::officeSecondary : palette::tillDisabled);
    if (m_options.colour)
        return *m_options.colour;
    // Unlike the icon, an enabled caption uses the secondary ink. In office colours this is also
    // the disabled caption's colour, so there only the icon shows the difference.
    return rgba(m_options.light ? palette::officeSecondary : palette::tillSecondary);
}

void BarButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    // The button may be shown again in another window, so the filter moves along with it. The
    // guarded pointer is null if the old window is gone.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        // A button that is its own window installs no filter on itself.
        if (top != this)
            top->installEventFilter(this);
    }
    relayout();
}

bool BarButton::eventFilter(QObject *watched, QEvent *event)
{
    // The slot and the outer space follow the window's width.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        relayout();
    // The event is only observed and goes on to the window.
    return QWidget::eventFilter(watched, event);
}

} // namespace velk::kit
