/*
 * Builds and paints a message bar that ends after a set time. The toast starts hidden; its host
 * shows it and calls beginShowing(), which starts the timer. The timer, the action button and
 * outside callers end in dismiss(), which hides the toast, emits closed() and schedules the
 * deletion. m_closed lets that happen once and keeps the destructor from emitting again, so
 * whoever waits on closed() hears it a single time.
 */
#include "kit/velk_toast.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/sounds.h"
#include "kit/text_block.h"
#include "kit/theme.h"
#include "platform/clock.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velk::kit {

namespace {

QChar iconOf(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Success:
        return kit::icon::checkCircleOutline;
    case ToastKind::Info:
        return kit::icon::infoOutline;
    case ToastKind::Warning:
        return kit::icon::warningAmber;
    case ToastKind::Error:
        return kit::icon::errorOutline;
    }
    return {};
}

} // namespace

qint64 toastDuration(ToastKind kind, bool hasAction)
{
    // An action outranks the kind: an error with one stays 8000 ms, not 7000.
    if (hasAction)
        return 8000;
    switch (kind) {
    case ToastKind::Error:
        return 7000;
    case ToastKind::Warning:
        return 6000;
    case ToastKind::Success:
    case ToastKind::Info:
        break;
    }
    return 5000;
}

QRgb VelkToast::accent(ToastKind kind)
{
    switch (kind) {
    case ToastKind::Success:
        return palette::success;
    case ToastKind::Info:
        return palette::accent;
    case ToastKind::Warning:
        return palette::warning;
    case ToastKind::Error:
        return palette::error;
    }
    return palette::accent;
}

QRgb VelkToast::background(ToastKind kind)
{
    return kind == ToastKind::Error ? 0xFF4A1F1D : 0xFF3A3A3C;
}

VelkToast::VelkToast(const QString &message, ToastKind kind, ToastOptions options, QWidget *parent)
    : QFrame(parent)
    , m_message(message)
    , m_kind(kind)
    , m_duration(toastDuration(kind, bool(options.onAction)))
    , m_margin(options.margin)
    , m_timer(new ClockTimer(this))
{
    setObjectName(QStringLiteral("velkToast"));
    setAccessibleName(message);
    // An explicit hide keeps the toast from coming up by itself when its area is first shown.
    hide();
    auto *row = new QHBoxLayout(this);
    const bool hasAction = options.onAction && !options.actionLabel.isEmpty();
    // Set before insetRow(), which reads it.
    m_endInset = hasAction ? 8 : 16;
    row->setSpacing(12);
    insetRow();

    auto *icon = new QLabel(QString(iconOf(kind)), this);
    icon->setTextFormat(Qt::PlainText);
    icon->setObjectName(QStringLiteral("toastIcon"));
    icon->setFont(kit::iconFont(24));
    icon->setFixedSize(24, 24);
    icon->setAlignment(Qt::AlignCenter);
    QPalette iconPalette = icon->palette();
    iconPalette.setColor(QPalette::WindowText, QColor::fromRgba(accent(kind)));
    icon->setPalette(iconPalette);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    auto *text = new TextBlock(message, 16, 400, 1.25, Qt::white, this);
    text->setObjectName(QStringLiteral("toastMessage"));
    // The only stretch in the row: the text takes the width that the icon and button leave.
    row->addWidget(text, 1, Qt::AlignVCenter);

    if (hasAction) {
        auto *action = new KitButton(options.actionLabel,
                                     {.kind = KitButton::Kind::Text,
                                      .label = QColor::fromRgba(kActionColour),
                                      .radius = 18,
                                      .minHeight = 36,
                                      .sidePadding = 12,
                                      .fontPx = 14,
                                      .fontWeight = 600},
                                     this);
        action->setObjectName(QStringLiteral("toastAction"));
        QSizePolicy policy = action->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Fixed);
        action->setSizePolicy(policy);
        // Dismissing first means the callback finds this toast already closed if it shows another.
        // The closure survives dismiss(), which only schedules the deletion.
        connect(action, &QAbstractButton::clicked, this, [this, onAction = options.onAction] {
            dismiss();
            onAction();
        });
        row->addWidget(action, 0, Qt::AlignVCenter);
    }

    m_timer->setSingleShot(true);
    connect(m_timer, &ClockTimer::timeout, this, &VelkToast::dismiss);
}

VelkToast::~VelkToast()
{
    // A toast that goes with its area still tells whoever waits for it.
    if (!m_closed) {
        m_closed = true;
        Q_EMIT closed();
    }
}

// 16 before the icon, less after an action button; mirrored right to left.
void VelkToast::insetRow()
{
    // The layout mirrors its items but not its margins. With a button, left and right are 16 and
    // 8, but 8 and 16 right to left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    layout()->setContentsMargins(rtl ? m_endInset : 16, 14, rtl ? 16 : m_endInset, 14);
}

void VelkToast::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        insetRow();
    QFrame::changeEvent(event);
}

// ToastHost::place() sizes the toast by this. The margins of 14 above and below are included, so a
// row 36 high gives 64.
int VelkToast::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void VelkToast::dismiss()
{
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls dismiss() again returns at once.
    m_closed = true;
    m_timer->stop();
    hide();
    Q_EMIT closed();
    // Deferred, because the call may come from a signal of the toast's own timer or button.
    deleteLater();
}

void VelkToast::beginShowing()
{
    if (!m_closed)
        m_timer->start(m_duration);
}

void VelkToast::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Read out by assistive technology as it appears.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void VelkToast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromRgba(background(m_kind)));
    painter.setPen(QPen(atPercent(accent(m_kind), 55), 1));
    // The half-pixel inset centres the outline, 1 wide, on the pixels, so it is neither blurred
    // nor cut off along the straight edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace velk::kit
