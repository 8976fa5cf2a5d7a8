#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// "No connection" in a title bar: a cloud-off icon and the text, in one
// colour. The tables screen, the kitchen display and the pickup screen show
// it.
class FloorOfflineMark : public QWidget
{
    Q_OBJECT
public:
    FloorOfflineMark(const QString &text, const QColor &color, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace velk::kit
