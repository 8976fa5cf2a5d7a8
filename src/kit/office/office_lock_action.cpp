#include "kit/office/office_lock_action.h"

#include "core/signed_in_user.h"
#include "core/store_status.h"
#include "i18n/l.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/bar_colours.h"
#include "kit/office/page_lock.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QColor>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace velk::kit {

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
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("lockAction"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
        kPressButtonStyle.paintBackground(painter, circle, isDown());
        painter.setPen(m_colour);
        painter.setFont(kit::iconFont(24));
        painter.drawText(rect(), Qt::AlignCenter, QString(kit::icon::lockOutline));
    }

private:
    QColor m_colour;
};

} // namespace

OfficeLockAction::OfficeLockAction(OfficeLockOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    if (!m_options.userId)
        m_options.userId = signedInUserId();
    auto *box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    m_button = new LockButton(barColours(m_options.light).lock, this);
    box->addWidget(m_button);
    bindTexts(m_button, [button = m_button] { button->setToolTip(l().lock); });
    connect(m_button, &QAbstractButton::clicked, this, [this] { lock(); });
    if (const StoreStatus *status = pageLockStatus())
        connect(status, &StoreStatus::changed, this, &OfficeLockAction::follow);
    follow();
}

void OfficeLockAction::follow()
{
    // No location, no lock: the action takes no space at all.
    const StoreStatus *status = pageLockStatus();
    m_locationId = status ? status->locationId() : std::nullopt;
    setVisible(m_locationId.has_value());
}

QCoro::Task<> OfficeLockAction::lock()
{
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

} // namespace velk::kit
