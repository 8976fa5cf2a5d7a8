/*
 * Shows one product photo as a square tile and reports taps on it. setPicture and setUploading
 * store their state and end in follow, which matches the remove button, spinner and cursor to it
 * and asks for a repaint; paintEvent then draws from m_address, m_picture and m_uploading alone. A
 * new address starts the coroutine load, which fills m_picture later, so an address without an
 * image is a normal state in between. Taps leave as signals: the tile itself changes neither the
 * address nor the upload flag.
 */
#include "office/ui/product_photo_tile.h"

#include "i18n/products_l.h"
#include "kit/cover_picture.h"
#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/office/office_icon_button.h"
#include "kit/office/office_spinner.h"
#include "kit/theme.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace velk::office {

namespace {

// A QRgb holds alpha first: 0x3D is 61 of 255, about 24 percent. paintEvent therefore uses
// QColor::fromRgba, as the plain QColor(QRgb) constructor drops alpha and would paint a solid
// grey.
constexpr QRgb kGround = 0x3D787880;
constexpr int kRadius = 12;
constexpr int kStrip = 26;
constexpr int kRemove = 26;

} // namespace

ProductPhotoTile::ProductPhotoTile(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productPhoto"));
    setCursor(Qt::PointingHandCursor);
    m_removeBox = new QWidget(this);
    m_removeBox->setAttribute(Qt::WA_StyledBackground);
    m_removeBox->setStyleSheet(
        QStringLiteral("background: rgba(0, 0, 0, 150); border-radius: %1px;").arg(kRemove / 2));
    m_removeBox->setFixedSize(kRemove, kRemove);
    m_remove = new kit::OfficeIconButton(kit::icon::close, 16, Qt::white, kRemove / 2, m_removeBox);
    m_remove->setObjectName(QStringLiteral("productPhotoRemove"));
    m_remove->setToolTip(productsL().removePhoto);
    m_remove->setGeometry(0, 0, kRemove, kRemove);
    connect(m_remove, &QAbstractButton::clicked, this, &ProductPhotoTile::removeTapped);
    m_spinner = new kit::OfficeSpinner(qRgb(255, 255, 255), 28, 3, this);
    setWide(true);
    follow();
}

void ProductPhotoTile::setWide(bool wide)
{
    const int side = wide ? 148 : 96;
    setFixedSize(side, side);
}

void ProductPhotoTile::setPicture(const std::optional<QString> &address)
{
    // The same address again keeps the loaded image and starts no second fetch. A different one
    // drops the old image at once, so it does not show under the new address.
    if (address != m_address) {
        m_address = address;
        m_picture = QImage();
        if (address)
            load(*address);
    }
    follow();
}

void ProductPhotoTile::setUploading(bool uploading)
{
    m_uploading = uploading;
    follow();
}

// The address is taken by value because the coroutine goes on after setPicture has returned, when
// a reference could dangle. The QPointer covers a tile destroyed during the wait.
QCoro::Task<> ProductPhotoTile::load(QString address)
{
    QPointer self(this);
    const QImage picture = co_await kit::fetchServicePicture(address);
    // Only the picture still shown: a later pick or a remove wins.
    if (!self || self->m_address != address)
        co_return;
    self->m_picture = picture;
    self->update();
}

void ProductPhotoTile::follow()
{
    m_removeBox->setVisible(m_address.has_value() && !m_uploading);
    m_spinner->setVisible(m_uploading);
    setCursor(m_uploading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void ProductPhotoTile::resizeEvent(QResizeEvent *)
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The button sits 6 from the top and from the trailing edge: in a tile of 148 that is x = 148
    // - 26 - 6 = 116, in a right-to-left layout x = 6.
    m_removeBox->move(rtl ? 6 : width() - kRemove - 6, 6);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void ProductPhotoTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_uploading)
        emit tapped();
}

void ProductPhotoTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    // Set before anything is painted, so the picture, the veil and the strip are all cut to the
    // rounded corners.
    painter.setClipPath(box);
    painter.fillRect(rect(), QColor::fromRgba(kGround));
    if (!m_address) {
        const int icon = width() > 100 ? 36 : 28;
        const int text = 12;
        // Centres sign and caption as one group: at 148 the icon is 36 and top is (148 - 36 - 12 -
        // 8) / 2 = 46, at 96 it is 28 and 24.
        const int top = (height() - icon - text - 8) / 2;
        painter.setPen(QColor::fromRgba(kit::palette::officeSecondary));
        painter.setFont(kit::iconFont(icon));
        painter.drawText(QRect(0, top, width(), icon), Qt::AlignCenter, QString(kit::icon::addAPhoto));
        painter.setFont(kit::font(text));
        painter.drawText(QRect(4, top + icon + 6, width() - 8, text + 6), Qt::AlignCenter, productsL().photo);
    } else if (!m_picture.isNull()) {
        painter.drawImage(rect(), kit::coverCrop(m_picture, size()));
    }
    if (m_uploading) {
        painter.fillRect(rect(), QColor(0, 0, 0, 140));
    } else if (m_address) {
        const QRect strip(0, height() - kStrip, width(), kStrip);
        painter.fillRect(strip, QColor(0, 0, 0, 150));
        painter.setPen(Qt::white);
        painter.setFont(kit::font(12, QFont::DemiBold));
        painter.drawText(strip, Qt::AlignCenter, productsL().replacePhoto);
    }
}

} // namespace velk::office
