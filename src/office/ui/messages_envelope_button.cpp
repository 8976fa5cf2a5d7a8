/*
 * Shows the number of unread messages on an icon button and opens the messages screen on a tap.
 * The changed signal of the store's messages and the text binding both lead to refresh, which
 * copies the count into m_unread and sets tooltip, accessible name and visibility. Painting reads
 * only that copy and draws the badge over the base button.
 */
#include "office/ui/messages_envelope_button.h"

#include "i18n/messages_l.h"
#include "i18n/string_table.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/navigator.h"
#include "kit/retranslate.h"
#include "kit/screen_log.h"
#include "kit/theme.h"
#include "office/ui/messages_screen.h"
#include "sync/offline_store.h"
#include "sync/till_messages.h"

#include <QPainter>
#include <QPainterPath>

namespace velk::office {

namespace {

constexpr QRgb kBadge = 0xFFFF453A;
constexpr int kBadgeHeight = 16;

} // namespace

MessagesEnvelopeButton::MessagesEnvelopeButton(ServiceClient api, RosterUser user, bool officeLook,
                                               bool hideWhenNone, QWidget *parent)
    : OfficeIconButton(kit::icon::mail, 22, rgba(palette::officeSecondary), 20, parent)
    , m_api(std::move(api))
    , m_user(std::move(user))
    , m_officeLook(officeLook)
    , m_hideWhenNone(hideWhenNone)
{
    setObjectName(QStringLiteral("messagesEnvelope"));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &MessagesEnvelopeButton::open);
    connect(&OfflineStore::instance().messages(), &TillMessages::changed, this,
            &MessagesEnvelopeButton::refresh);
    bindTexts(this, [this] { refresh(); });
}

// With m_hideWhenNone the button hides when the count falls to 0 and shows again at the next
// unread message, provided it has a parent by then.
void MessagesEnvelopeButton::refresh()
{
    m_unread = OfflineStore::instance().messages().unreadCount();
    // Each change in the screen log: the end-to-end roads read the badge there.
    if (m_unread != m_logged) {
        // m_logged starts at -1, so the first refresh logs even a count of 0.
        m_logged = m_unread;
        qCInfo(lcScreen).noquote() << "envelope:" << m_unread;
    }
    setToolTip(m_unread == 0
                   ? messagesL().title
                   : fmt(messagesL().unreadTooltip, {{QStringLiteral("n"), QString::number(m_unread)}}));
    setAccessibleName(toolTip());
    // Never shown as a window of its own before a bar takes it.
    if (m_hideWhenNone && m_unread == 0)
        hide();
    else if (isHidden() && parentWidget())
        show();
    updateGeometry();
    update();
}

// Without a navigator around the button a tap does nothing.
void MessagesEnvelopeButton::open()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new MessagesScreen(m_api, m_user, m_officeLook));
}

QSize MessagesEnvelopeButton::sizeHint() const
{
    return {44, 44};
}

void MessagesEnvelopeButton::paintEvent(QPaintEvent *event)
{
    OfficeIconButton::paintEvent(event);
    if (m_unread <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString digits = QString::number(m_unread);
    const QFont font = kit::font(10, 700);
    const int textWidth = QFontMetrics(font).horizontalAdvance(digits);
    // Never narrower than it is high: digits 6 wide give a circle of 16, digits 18 wide a pill of
    // 26.
    const int badgeWidth = std::max(kBadgeHeight, textWidth + 8);
    // At the icon's upper end corner.
    const int centre = width() / 2 + 6;
    QRect badge(centre, 6, badgeWidth, kBadgeHeight);
    if (layoutDirection() == Qt::RightToLeft)
        badge.moveRight(width() - centre);
    // Keeps the badge inside the button. At a width of 44 the centre value is 28: a badge 16 wide
    // ends at 43 and fits, while one 26 wide would end at 53 and is moved back to start at 18.
    badge.moveRight(std::min(badge.right(), width() - 1));
    // From right to left the badge's right edge is put at 44 - 28 = 16, so one 26 wide would start
    // at -9 and is moved to 0. This step comes last, so the left edge wins if the badge is wider
    // than the button.
    badge.moveLeft(std::max(badge.left(), 0));
    QPainterPath pill;
    pill.addRoundedRect(QRectF(badge), kBadgeHeight / 2.0, kBadgeHeight / 2.0);
    painter.fillPath(pill, rgba(kBadge));
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, digits);
}

} // namespace velk::office
