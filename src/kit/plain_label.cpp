#include "kit/plain_label.h"

#include "kit/fonts.h"

#include <QLabel>

QLabel *plainLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    kit::setFont(label, px, weight);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(p);
    return label;
}
