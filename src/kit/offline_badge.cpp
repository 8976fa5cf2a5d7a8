/*
 * Derives a small pill from the store's status. A status change, a language change and a new
 * parent all lead to refresh(), which stores the text and flags in m_text, hides or shows the
 * widget and asks for a new layout and a repaint. sizeHint() and paintEvent() then work from
 * m_text alone and share the same constants and font, so a change to the spacing in one must be
 * matched in the other.
 */
#include "kit/offline_badge.h"

#include "core/store_status.h"
#include "i18n/current_language.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/screen_log.h"
#include "kit/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace velk::kit {

namespace {

constexpr int kHeight = 24;
constexpr int kBadgeSide = 8;
constexpr int kIcon = 14;
constexpr int kOfflineBadgeGap = 4;
constexpr int kTextMax = 110;

QFont textFont()
{
    return font(12, 600);
}

} // namespace

// The status is kept by reference and must outlive the badge. The closing refresh() sets the first
// state, since no signal has arrived yet.
OfflineBadge::OfflineBadge(const StoreStatus &status, bool light, QWidget *parent)
    : QWidget(parent)
    , m_status(status)
    , m_light(light)
{
    setObjectName(QStringLiteral("offlineBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&status, &StoreStatus::changed, this, &OfflineBadge::refresh);
    connect(&CurrentLanguage::instance(), &CurrentLanguage::changed, this, &OfflineBadge::refresh);
    refresh();
}

void OfflineBadge::refresh()
{
    m_text = OfflineBadgeText::of(m_status.online(), m_status.pendingCount(), m_status.rejectedCount(),
                                  m_status.deviceRefused());
    setAccessibleName(m_text.text);
    // Each change in the screen log: the end-to-end roads see the bar there.
    const QString seen = !m_text.shown    ? QStringLiteral("hidden")
                         : m_text.offline ? QStringLiteral("struck cloud ") + m_text.text
                                          : QStringLiteral("sync ") + m_text.text;
    // refresh() also runs when nothing visible changed, so only a new reading is logged. `seen` is
    // never empty, so the first refresh always logs one.
    if (seen != m_logged) {
        m_logged = seen;
        qCInfo(lcScreen).noquote() << "badge:" << seen;
    }
    // Hidden, it takes no room in the bar; shown again only where it hid
    // itself, and only inside its bar (never as a window of its own before
    // it has one).
    if (!m_text.shown && !m_hiddenByItself) {
        hide();
        m_hiddenByItself = true;
    } else if (m_text.shown && m_hiddenByItself && parentWidget()) {
        // Without a parent the flag stays set, which leaves the showing to a later refresh().
        show();
        m_hiddenByItself = false;
    }
    updateGeometry();
    update();
}

bool OfflineBadge::event(QEvent *event)
{
    // A badge that wanted to show before it had a parent is still hidden; this gives it the second
    // chance.
    if (event->type() == QEvent::ParentChange)
        refresh();
    return QWidget::event(event);
}

QSize OfflineBadge::sizeHint() const
{
    const int text = std::min(QFontMetrics(textFont()).horizontalAdvance(m_text.text), kTextMax);
    // Text 40 wide gives 8 + 14 + 4 + 40 + 8 = 74; with no text the gap goes too, leaving 30.
    return {kBadgeSide + kIcon + (text > 0 ? kOfflineBadgeGap + text : 0) + kBadgeSide, kHeight};
}

void OfflineBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(atPercent(palette::warning, m_light ? 24 : 14));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    p.setPen(rgba(palette::warning));
    p.setFont(iconFont(kIcon));
    // Right to left, the icon moves to the other end: in a width of 74 it starts at 74 - 8 - 14 =
    // 52 instead of 8.
    const QRect icon(rtl ? width() - kBadgeSide - kIcon : kBadgeSide, (height() - kIcon) / 2, kIcon, kIcon);
    p.drawText(icon, Qt::AlignCenter, QString(m_text.offline ? icon::cloudOff : icon::sync));

    if (m_text.text.isEmpty())
        return;
    const QFont f = textFont();
    p.setFont(f);
    // The reverse of sizeHint(): 74 - 16 - 14 - 4 = 40. Text beyond the cap of 110 is elided to
    // fit.
    const int textWidth = width() - 2 * kBadgeSide - kIcon - kOfflineBadgeGap;
    const QRect text(rtl ? kBadgeSide : kBadgeSide + kIcon + kOfflineBadgeGap, 0, textWidth, height());
    const QString shown = QFontMetrics(f).elidedText(m_text.text, Qt::ElideRight, textWidth);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shown);
}

} // namespace velk::kit
