#include "kit/plain_label.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QLabel>

namespace velk::inline kit {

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

QLabel *wrappedLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent)
{
    QLabel *label = plainLabel(text, px, weight, colour, parent);
    label->setWordWrap(true);
    return label;
}

QLabel *iconLabel(QChar glyph, qreal px, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(QString(glyph), parent);
    label->setFont(kit::iconFont(px));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, rgba(colour));
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(int(px) + 4, int(px) + 4);
    return label;
}

QLabel *passiveLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace velk::inline kit
