#pragma once

#include "core/paper/qr_matrix.h"
#include "platform/namespaces.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace velk::kit {

// A QR code on screen: a white square with rounded corners and a margin of
// 4 % of its side, the modules inside it.
class QrView : public QWidget
{
    Q_OBJECT
public:
    explicit QrView(const QString &data = {}, qreal size = 180, QWidget *parent = nullptr);

    // In place; repaints when the code or the side changes.
    void setData(const QString &data, qreal size);

    const QString &data() const { return m_data; }
    qreal side() const { return m_size; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_data;
    qreal m_size = 0;
    std::optional<QrMatrix> m_matrix;
};

} // namespace velk::kit
