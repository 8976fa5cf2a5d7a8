#pragma once

#include "platform/namespaces.h"

#include <QRgb>
#include <QString>
#include <QWidget>

namespace velk::kit {

// A route as a widget: OfficeRouteText in a font of its own, as tall as
// its width needs.
class OfficeRouteLabel : public QWidget
{
    Q_OBJECT
public:
    OfficeRouteLabel(QString from, QString to, int px, int weight, QRgb colour, QWidget *parent = nullptr);

    QString from() const { return m_from; }
    QString to() const { return m_to; }
    // "from → to", as a log reads it.
    QString text() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_from;
    QString m_to;
    QFont m_font;
    QRgb m_colour;
};

} // namespace velk::kit
