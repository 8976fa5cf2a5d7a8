/*
 * Builds the bars of a page: buttons with icon, badge and caption, a title bar, a footer and a
 * lock action. A button works out its caption size, lines and colours from its label and options,
 * and its face asks for them again at each layout and paint. Changes of text scale or window width
 * go through relayout(). The footer lines up back, leading and trailing widgets in one strip and
 * hides parts of it while typing. The lock action follows the store's location and hands over to
 * runPageLock().
 */
#include "kit/office/office_bars.h"

#include "i18n/l.h"
#include "kit/edge_fade_scroll.h"
#include "kit/fonts.h"
#include "kit/keyboard/keyboard_seam.h"
#include "kit/navigator.h"
#include "kit/office/page_lock.h"
#include "kit/press_ink.h"
#include "kit/retranslate.h"
#include "kit/theme.h"
#include "shell/pin_sign_in.h"
#include "shell/tap_sound.h"
#include "sync/offline_store.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kCaptionPx = 12;
constexpr qreal kMinCaptionPx = 10;
constexpr int kCaptionWeight = 600;
constexpr qreal kCaptionSpacing = 0.2;
constexpr qreal kCaptionLineHeight = 1.1;
constexpr int kIconArea = 30;
constexpr int kIconPx = 28;
constexpr int kNarrowWindow = 480;

qreal textScale()
{
    return kit::TextScale::instance().value();
}

QFont captionFont(qreal px)
{
    QFont font = kit::font(px, kCaptionWeight);
    // Absolute spacing is in pixels and does not follow the font, so it is scaled here by hand.
    font.setLetterSpacing(QFont::AbsoluteSpacing, kCaptionSpacing * textScale());
    return font;
}

bool narrowWindow(const QWidget *widget)
{
    // Until a widget has a parent, window() is the widget itself, so the answer counts only once
    // it sits in its page. BarButton therefore asks again when shown.
    return widget->window()->width() < kNarrowWindow;
}

// Bar colours by look.
struct BarColours
{
    QColor appBar, title, line, footer, lock;
};

BarColours barColours(bool light)
{
    if (light)
        return {rgba(palette::officePage), rgba(palette::officeText), rgba(palette::officeOutline),
                rgba(palette::officePage), rgba(palette::officeSecondary)};
    return {rgba(palette::tillPage), rgba(palette::tillText), rgba(palette::tillOutline),
            rgba(palette::tillSurface), rgba(palette::tillSecondary)};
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
        // The width has to be set before the length of the line can be read or the next line
        // created.
        line.setLineWidth(width);
        // With two lines allowed, the second one takes all the remaining text and not just what
        // fits: elidedText() has to see the excess to add the ellipsis. A rest that fits comes
        // back unchanged.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart()).trimmed();
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

// At text scale 1 one line needs 13.2 + 39 = 52.2 and gets the floor of 64, while two lines need
// 65.4. At scale 2 a single line already needs 65.4.
qreal barHeight(int lines)
{
    const qreal s = textScale() * kCaptionPx;
    return std::max<qreal>(64, lines * (s * kCaptionLineHeight) + 35 + 4);
}

// ---- BarButton -------------------------------------------------------------

// The button's face: the icon (with its badge) over the fitted caption,
// centred in a box as wide as the slot.
class BarButtonFace : public QWidget
{
public:
    explicit BarButtonFace(BarButton *owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        // Presses pass through the face, so the ink around it gets them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override
    {
        const qreal px = m_owner->captionPx() * textScale();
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
        // A face stretched taller than its content shares the spare height equally above and
        // below.
        const qreal top = (height() - content.height()) / 2.0;
        const QRectF iconArea(0, top, width(), kIconArea);

        painter.setFont(kit::iconFont(kIconPx));
        painter.setPen(m_owner->iconColour());
        const QRectF iconBox(iconArea.center().x() - kIconPx / 2.0, iconArea.center().y() - kIconPx / 2.0,
                             kIconPx, kIconPx);
        // Back points toward the start of the line, which is the right in a
        // right-to-left window.
        QChar icon = m_owner->m_icon;
        // Swapped only while painting; the stored icon stays as set, so the arrow turns with the
        // direction of the window.
        if (icon == baricon::chevronLeft && isRightToLeft())
            icon = baricon::chevronRight;
        painter.drawText(iconBox, Qt::AlignCenter, QString(icon));

        // An unset badge, zero and negative counts all draw nothing.
        if (m_owner->badge().value_or(0) > 0)
            paintBadge(painter, iconBox, *m_owner->badge());

        const qreal px = m_owner->captionPx();
        const QFont font = captionFont(px);
        painter.setFont(font);
        painter.setPen(m_owner->captionColour());
        // The same line height as in sizeHint(); if the two differ, the last line is cut or the
        // block sits off centre.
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
        // One digit keeps the minimum of 16, twice the corner radius of 8, so its top is fully
        // round; longer numbers widen the badge.
        const qreal width = std::max<qreal>(16, metrics.horizontalAdvance(digits) + 8);
        // Top edge 4 above the icon's, end edge 6 beyond the icon's end.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The badge grows inward over the icon, so its outer edge stays put. With width 16 it
        // starts 10 px before the icon's right edge.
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

// The order matters: relayout() needs the layout and the face, and setOnTap() needs the ink and
// the face, so these are made first.
BarButton::BarButton(QChar icon, const QString &label, BarButtonOptions options, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_label(label)
    , m_options(std::move(options))
{
    auto *box = new QHBoxLayout(this);
    box->setSpacing(0);
    m_face = new BarButtonFace(this);
    m_ink = new PressInk(m_face, this);
    m_ink->setFocusable(true);
    m_ink->setSelected(m_options.selected);
    box->addWidget(m_ink);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setOnTap(m_options.onTap);
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, &BarButton::relayout);
    relayout();
}

// Runs after anything that can change the size: label, text scale, window width. Both the face and
// the button report new geometry, because the face sets the width and the button adds the margins.
void BarButton::relayout()
{
    const int side = narrowWindow(this) ? 4 : 8;
    layout()->setContentsMargins(side, 2, side, 2);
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
    // A repaint is enough, since the size does not depend on the icon. The badge and the colour
    // work the same way.
    m_face->update();
}

void BarButton::setOnTap(std::function<void()> onTap)
{
    m_options.onTap = std::move(onTap);
    // The ink gets a wrapper that reads the stored handler at the moment of the tap. An empty
    // handler also empties the ink's own, so no click sounds on a button that does nothing.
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

void BarButton::setColour(std::optional<QColor> colour)
{
    m_options.colour = colour;
    m_face->update();
}

// A width given in the options wins over the two defaults. Either way it grows with the text: 92
// at scale 1.5 becomes 138.
qreal BarButton::slotWidth() const
{
    const qreal base = m_options.slotWidth.value_or(narrowWindow(this) ? 88 : 92);
    return base * textScale();
}

// Only the widest word matters, as lines can break at spaces. For 92 available, a word of 100
// gives 12 * 0.92 * 0.95 = 10.5 px; a word of 115 gives 9.1 and is held at the minimum of 10,
// where wrapCaption() may have to break it. The letter spacing does not shrink with the font, so
// the factor 0.95 leaves some room.
qreal BarButton::fittedCaptionPx(const QString &text, qreal available)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QFontMetricsF metrics(captionFont(kCaptionPx));
    qreal widest = 0;
    for (const QString &word : text.split(space, Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    if (widest <= available || widest <= 0)
        return kCaptionPx;
    return std::max(kMinCaptionPx, kCaptionPx * available / widest * 0.95);
}

qreal BarButton::captionPx() const
{
    // Measured in capitals, because captionLines() sets the text in capitals too.
    return fittedCaptionPx(m_label.toUpper(), slotWidth());
}

QStringList BarButton::captionLines() const
{
    return wrapCaption(m_label.toUpper(), captionFont(captionPx()), slotWidth(), 2);
}

QColor BarButton::iconColour() const
{
    // An inactive button ignores its custom colour, in the icon and in the caption alike.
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
    // In the light look this is also the inactive colour, so without a custom colour only the icon
    // tells the two states apart.
    return rgba(m_options.light ? palette::officeSecondary : palette::tillSecondary);
}

void BarButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    QWidget *top = window();
    // The button may be shown in another window than last time. The filter then moves along, so
    // that resizes of the old window no longer reach it.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        // A button that is its own window gets no filter.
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
    // The resize is only observed; the window still handles it.
    return QWidget::eventFilter(watched, event);
}

// ---- OfficeAppBar -----------------------------------------------------------

OfficeAppBar::OfficeAppBar(const QString &title, OfficeAppBarOptions options, QWidget *parent)
    : QWidget(parent)
    , m_light(options.light)
{
    const BarColours colours = barColours(m_light);
    // The toolbar and the 1 px line under it.
    setFixedHeight(kToolbarHeight + 1);
    auto *row = new QHBoxLayout(this);
    // The bottom margin of 1 keeps the children off the pixel row where paintEvent() draws the
    // line.
    row->setContentsMargins(16, 0, 8, 1);
    row->setSpacing(0);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setTextFormat(Qt::PlainText);
    kit::setFont(m_title, 17);
    QPalette p = m_title->palette();
    p.setColor(QPalette::WindowText, colours.title);
    m_title->setPalette(p);
    // Together with the stretch of 1 below, this gives the title exactly the rest of the row; its
    // text length plays no part in the layout.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_title, 1);
    alignTitle();

    if (!options.actions.isEmpty()) {
        auto *actions = new QWidget(this);
        auto *actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        actionRow->setSpacing(0);
        for (QWidget *action : options.actions)
            actionRow->addWidget(action);
        // The theme goes on the holder after the actions are in it, and is derived from the one
        // the bar itself has.
        if (m_light)
            applyTheme(actions, officeLightTheme(themeOf(this)));
        row->addWidget(actions);
    }
}

void OfficeAppBar::alignTitle()
{
    // A label aligns by the direction of its own text: a Russian product name
    // would hug the actions in an Arabic window. The title keeps to the
    // window's start whatever its script.
    m_title->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                          (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
}

void OfficeAppBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The absolute alignment set by alignTitle() stays as it is when the direction flips, so it is
    // worked out again here.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignTitle();
}

void OfficeAppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString OfficeAppBar::title() const
{
    return m_title->text();
}

void OfficeAppBar::paintEvent(QPaintEvent *)
{
    const BarColours colours = barColours(m_light);
    QPainter painter(this);
    painter.fillRect(rect(), colours.appBar);
    // The bar is 57 high, so the line fills row 56, just under the toolbar.
    painter.fillRect(QRect(0, height() - 1, width(), 1), colours.line);
}

OfficeAppBar *officeAppBar(const QString &title, OfficeAppBarOptions options)
{
    return new OfficeAppBar(title, std::move(options));
}

// ---- OfficeFooterBar ----------------------------------------------------------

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

    // Without a handler there is no back button, and m_back stays null; applyTyping() checks for
    // that.
    if (onBack) {
        const bool customLabel = options.backLabel.has_value();
        m_back = new BarButton(baricon::chevronLeft, options.backLabel.value_or(l().back),
                               {.onTap = std::move(onBack), .light = m_light}, this);
        m_back->setObjectName(QStringLiteral("footerBack"));
        // Only the standard label follows the language. A label given by the page would be
        // overwritten at the next change, so it is left unbound.
        if (!customLabel)
            bindTexts(m_back, [back = m_back] { back->setLabel(l().back); });
        m_strip->addWidget(m_back);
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

    // There may be no toggle, so it joins the group only when one was made.
    m_toggle = makeKeyboardToggle(m_light);
    // Made even when there are no trailing widgets: applyTyping() uses it without a check.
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
    // The toggle sits beside the row and not in it, so hiding the row while typing leaves the
    // toggle in place.
    group << m_trailingRow;
    m_trailing = new EdgeFadeScroll(group, colours.footer, true, this);
    footerGround(m_trailing);
    // The trailing part takes all the width that back and leading leave.
    m_strip->addWidget(m_trailing, 1);

    // The strip height is derived from the text scale, so the layout has to ask for it again.
    connect(&kit::TextScale::instance(), &kit::TextScale::changed, this, [this] {
        updateGeometry();
        limitLeading();
    });
    followKeyboardPanel(this);
    // Comes last, as it touches the back button, the leading scroller and the trailing row.
    applyTyping();
}

int OfficeFooterBar::stripHeight() const
{
    return int(std::ceil(barHeight(1)));
}

QSize OfficeFooterBar::sizeHint() const
{
    // The vertical policy is fixed, so this is the real height: 64 for the strip at scale 1 and 1
    // for the line, 65 in all.
    return QSize(QWidget::sizeHint().width(), stripHeight() + 1);
}

QSize OfficeFooterBar::minimumSizeHint() const
{
    // A minimum width of 0 lets the footer fit a narrow window; the scrollers take up the
    // shortage.
    return QSize(0, stripHeight() + 1);
}

void OfficeFooterBar::setTyping(bool typing)
{
    // Repeated reports of the same state cause no new layout.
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
    // The trailing row stays while typing only if the page asked for it, for example to keep a
    // save button in reach.
    m_trailingRow->setVisible(!m_typing || m_keepTrailing);
    limitLeading();
}

void OfficeFooterBar::limitLeading()
{
    if (!m_leading)
        return;
    // At most 0.6 of the strip's inner width.
    const int inner = width() - 16;
    // The 16 is the left and right margin of 8. A footer 416 wide has 400 inside and allows 240.
    // Before the first layout the width can be smaller than the margins, and a maximum must not be
    // negative.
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
    // Made without a parent, so the caller has to put it in a layout or widget that takes
    // ownership.
    return new OfficeFooterBar(std::move(onBack), std::move(options));
}

// ---- OfficeLockAction --------------------------------------------------------

namespace {

// The lock glyph on a round press tint, no splash.
class LockButton : public QAbstractButton
{
public:
    LockButton(const QColor &colour, QWidget *parent)
        : QAbstractButton(parent)
        , m_colour(colour)
    {
        setFixedSize(48, 48);
        // Only the Tab key moves the focus here; a click leaves it in the field that has it.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("lockAction"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath circle;
        // The tint is a circle of 40 inside the 48 px square, while the whole square takes the
        // press.
        circle.addEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
        kPressButtonStyle.paintBackground(painter, circle, isDown());
        painter.setPen(m_colour);
        painter.setFont(kit::iconFont(24));
        painter.drawText(rect(), Qt::AlignCenter, QString(baricon::lockOutline));
    }

private:
    QColor m_colour;
};

} // namespace

OfficeLockAction::OfficeLockAction(OfficeLockOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    // The user is settled when the action is made, not when it is pressed: a user given in the
    // options wins, otherwise it is the one signed in at that moment.
    if (!m_options.userId)
        m_options.userId = signedInUserId();
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_button = new LockButton(barColours(m_options.light).lock, this);
    box->addWidget(m_button);
    bindTexts(m_button, [button = m_button] { button->setToolTip(l().lock); });
    // The task is not kept, so nothing here waits for the lock to finish.
    connect(m_button, &QAbstractButton::clicked, this, [this] { lock(); });
    connect(&OfflineStore::instance(), &OfflineStore::changed, this, &OfficeLockAction::follow);
    // The signal reports later changes only; the present location has to be read once by hand.
    follow();
}

void OfficeLockAction::follow()
{
    // No location, no lock: the action takes no space at all.
    m_locationId = OfflineStore::instance().locationId();
    setVisible(m_locationId.has_value());
}

QCoro::Task<> OfficeLockAction::lock()
{
    // The location can be cleared by follow() at any change of the store, and it is dereferenced
    // below.
    if (!m_locationId)
        co_return;
    // Only the user the page acts for carries it on: anyone else gets their
    // own start screen and nothing of the locked page.
    co_await runPageLock(this, *m_locationId, m_options.userId);
}

OfficeLockAction *officeLockAction(OfficeLockOptions options)
{
    return new OfficeLockAction(std::move(options));
}
