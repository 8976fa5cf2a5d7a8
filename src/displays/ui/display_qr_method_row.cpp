/*
 * Builds one payment method's row and switches it between having a QR picture and having none. The
 * widgets for both cases are created once, and setData() only shows, hides and fills them. Clicks
 * leave as signals carrying the row's key; the row changes nothing itself and waits for the next
 * setData().
 */
#include "displays/ui/display_qr_method_row.h"

#include "displays/ui/display_picture_thumb.h"
#include "i18n/customer_display_l.h"
#include "kit/icons.h"
#include "kit/kit_button.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/settings_controls.h"
#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace velk::displays {

namespace {

// The icon font's QR code.
constexpr QChar kQrCodeGlyph{0xef6b};

} // namespace

DisplayQrMethodRow::DisplayQrMethodRow(QString key, QWidget *parent)
    : QWidget(parent)
    , m_key(std::move(key))
{
    setObjectName(QStringLiteral("qrRow_") + m_key);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_thumb = new DisplayPictureThumb(kThumb, this);
    row->addWidget(m_thumb);
    // The same size as the thumbnail it stands in for, so the name stays in place when one
    // replaces the other.
    m_qrMark = iconLabel(kQrCodeGlyph, 40, palette::officeSecondary, this);
    m_qrMark->setFixedSize(kThumb, kThumb);
    m_qrMark->setAlignment(Qt::AlignCenter);
    row->addWidget(m_qrMark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name = plainLabel(QString(), 15, 700, palette::officeText, this);
    texts->addWidget(m_name);
    m_noQr = plainLabel(QString(), 13, 400, palette::officeSecondary, this);
    texts->addWidget(m_noQr);
    row->addLayout(texts, 1);
    m_choose = settingsOutlinedButton(this);
    m_choose->setObjectName(QStringLiteral("qrChoose"));
    connect(m_choose, &QAbstractButton::clicked, this, [this] { Q_EMIT chooseClicked(m_key); });
    row->addWidget(m_choose);
    m_remove = new OfficeIconButton(icon::deleteOutline, 22, rgba(palette::error), 20, this);
    m_remove->setObjectName(QStringLiteral("qrRemove"));
    connect(m_remove, &QAbstractButton::clicked, this, [this] { Q_EMIT removeClicked(m_key); });
    row->addWidget(m_remove);
    // Has to come last, as it writes to the label and both buttons created above.
    retranslate();
}

// The constructor hides nothing, so this must run before the row is shown, or the thumbnail and
// the QR mark both appear.
void DisplayQrMethodRow::setData(const QString &label, const std::optional<QString> &path)
{
    m_name->setText(label);
    m_thumb->setVisible(path.has_value());
    m_qrMark->setVisible(!path);
    // Without a path the hidden thumbnail keeps its old picture, and getting the same path back
    // costs no new read.
    if (path)
        m_thumb->setPath(*path);
    m_noQr->setVisible(!path);
    m_remove->setVisible(path.has_value());
}

void DisplayQrMethodRow::retranslate()
{
    const CustomerDisplayL &t = customerDisplayL();
    m_noQr->setText(t.noQr);
    m_choose->setText(t.choose);
    m_remove->setToolTip(t.remove);
}

void DisplayQrMethodRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintRoundedFill(painter, this, palette::officeSurface, 12);
}

} // namespace velk::displays
