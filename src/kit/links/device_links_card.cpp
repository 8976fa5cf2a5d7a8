/*
 * Shows two link rows and a QR block whose addresses are built from the service base and the
 * location id. The constructor creates the widgets empty and refresh() fills them; setData(), a
 * show event and the text binding all lead there. A resize goes through arrange() instead, which
 * switches the QR block between a stacked and a side-by-side layout. Both paths share m_wide,
 * which decides the size of the code.
 */
#include "kit/links/device_links_card.h"

#include "core/http/http.h"
#include "i18n/device_links_l.h"
#include "kit/links/link_row.h"
#include "kit/links/qr_actions.h"
#include "kit/paper/qr_view.h"
#include "kit/plain_label.h"
#include "kit/retranslate.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace velk::kit {

namespace {

constexpr QChar kTillGlyph{0xe8d1}; // point_of_sale
constexpr QChar kQrGlyph{0xef6b};   // qr_code_2
constexpr qreal kNarrowQr = 180;
constexpr qreal kWideQr = 168;

} // namespace

DeviceLinksCard::DeviceLinksCard(QString locationId, std::optional<QString> locationName, QWidget *parent)
    : QWidget(parent)
    , m_locationId(std::move(locationId))
    , m_locationName(std::move(locationName))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_hint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, this);
    column->addWidget(m_hint);
    m_till = new LinkRow(kTillGlyph, std::nullopt, std::nullopt, QString(), this);
    m_till->setObjectName(QStringLiteral("tillLink"));
    column->addWidget(m_till);
    m_order = new LinkRow(kQrGlyph, std::nullopt, std::nullopt, QString(), this);
    m_order->setObjectName(QStringLiteral("orderLink"));
    column->addWidget(m_order);

    m_qrBlock = new QBoxLayout(QBoxLayout::TopToBottom);
    m_qrBlock->setSpacing(16);
    m_qr = new QrView(QString(), kNarrowQr, this);
    m_qrTexts = new QWidget(this);
    auto *texts = new QVBoxLayout(m_qrTexts);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(6);
    m_qrTitle = wrappedLabel(QString(), 15, 600, palette::officeText, m_qrTexts);
    m_qrHint = wrappedLabel(QString(), 13, 400, palette::officeSecondary, m_qrTexts);
    m_actions = new QrActions(QString(), std::nullopt, std::nullopt, QString(), m_qrTexts);
    texts->addWidget(m_qrTitle);
    texts->addWidget(m_qrHint);
    texts->addSpacing(4);
    texts->addWidget(m_actions);
    texts->addStretch(1);
    m_qrBlock->addWidget(m_qr, 0, Qt::AlignHCenter);
    m_qrBlock->addWidget(m_qrTexts);
    column->addLayout(m_qrBlock);
    // Bound last, because refresh() writes to every text, row and QR widget created above.
    bindTexts(this, [this] { refresh(); });
}

void DeviceLinksCard::setData(QString locationId, std::optional<QString> locationName)
{
    m_locationId = std::move(locationId);
    m_locationName = std::move(locationName);
    refresh();
}

QString DeviceLinksCard::posUrl() const
{
    return velkHttp().identity().base() + QStringLiteral("/pos/") + m_locationId;
}

QString DeviceLinksCard::orderUrl() const
{
    return velkHttp().identity().base() + QStringLiteral("/order/") + m_locationId;
}

void DeviceLinksCard::refresh()
{
    const DeviceLinksL &t = deviceLinksL();
    m_hint->setText(t.hint);
    m_till->setData(t.tillTitle, t.tillSubtitle, posUrl());
    m_order->setData(t.orderTitle, t.orderSubtitle, orderUrl());
    // The size follows m_wide, so a refresh keeps what arrange() chose last: 168 side by side, 180
    // when stacked.
    m_qr->setData(orderUrl(), m_wide ? kWideQr : kNarrowQr);
    m_qrTitle->setText(t.qrTitle);
    m_qrHint->setText(t.qrHint);
    // The location id keeps the file names of different locations apart: an id of "a1" gives
    // "velk-qr-a1.png".
    m_actions->setData(orderUrl(), t.printedTitle, m_locationName,
                       QStringLiteral("velk-qr-") + m_locationId + QStringLiteral(".png"));
}

void DeviceLinksCard::arrange(int width)
{
    // The limit itself counts as wide: 420 is side by side, 419 is stacked.
    const bool wide = width >= kWideFrom;
    // Most resizes do not cross the limit and end here, without building the code or the layout
    // again. A first narrow resize ends here too, since the constructor already set up the stacked
    // form.
    if (wide == m_wide &&
        m_qrBlock->direction() == (wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom))
        return;
    m_wide = wide;
    // Left to right follows the writing direction: the code stands at the start.
    m_qrBlock->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_qrBlock->setAlignment(m_qr, wide ? Qt::AlignTop : Qt::AlignHCenter);
    // Side by side, the texts take the width that the code leaves over; stacked, they claim no
    // extra height.
    m_qrBlock->setStretchFactor(m_qrTexts, wide ? 1 : 0);
    m_qr->setData(orderUrl(), wide ? kWideQr : kNarrowQr);
    updateGeometry();
}

void DeviceLinksCard::showEvent(QShowEvent *event)
{
    // The base may have changed while the card was hidden, so the links are rebuilt before it is
    // seen again.
    refresh();
    QWidget::showEvent(event);
}

void DeviceLinksCard::resizeEvent(QResizeEvent *event)
{
    arrange(event->size().width());
    QWidget::resizeEvent(event);
}

} // namespace velk::kit
