#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// An EAN-13 code as bars with its digits below, as a label shows it. An
// invalid code takes no room at all: a size of zero.
class Ean13BarcodeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = 50;

    // `barWidth`: the width of the bars; every module is a 95th of it.
    explicit Ean13BarcodeView(const QString &code = {}, qreal barWidth = 190, QWidget *parent = nullptr);

    // Updates in place; repaints only when the bars change.
    void setData(const QString &code, qreal barWidth);

    const QString &code() const { return m_code; }
    qreal barWidth() const { return m_barWidth; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_code;
    qreal m_barWidth = 0;
    QList<bool> m_modules;
};

} // namespace velk::kit
