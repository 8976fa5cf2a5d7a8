/*
 * Shows a QR code on a white card of fixed side. setData() keeps the text, the side and the
 * encoded matrix, and paintEvent() draws from them; without a matrix the card stays blank.
 */
#include "kit/paper/qr_view.h"

#include "kit/paper/qr_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velk::kit {

QrView::QrView(const QString &data, qreal size, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setData(data, size);
}

void QrView::setData(const QString &data, qreal size)
{
    // Text that gave no matrix is not skipped: the same call encodes it again.
    if (data == m_data && size == m_size && (m_matrix || data.isEmpty()))
        return;
    m_data = data;
    if (size != m_size) {
        m_size = size;
        setFixedSize(sizeHint());
        updateGeometry();
    }
    m_matrix = QrMatrix::encode(m_data);
    update();
}

QSize QrView::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void QrView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, m_size, m_size), 10, 10);
    painter.fillPath(card, Qt::white);
    if (!m_matrix)
        return;
    // A side of 180 gives a margin of 7.2 and a code 165.6 wide.
    const qreal margin = 0.04 * m_size;
    paintQrModules(painter, *m_matrix, QPointF(margin, margin), m_size - 2 * margin);
}

} // namespace velk::kit
