/*
 * Draws a rounded card holding a caption and a value, or a single message for Shape::Note. The
 * shape given to the constructor decides the layout and which labels exist, and the other methods
 * allow for that. For Shape::Figure, a new value or a new width runs fitValue(), which picks the
 * type size anew.
 */
#include "office/ui/personal_card.h"

#include "kit/plain_label.h"
#include "kit/theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

namespace velk::office {

namespace {

constexpr qreal kValuePx = 18;
constexpr qreal kSmallestValuePx = 10;

} // namespace

PersonalCard::PersonalCard(Shape shape, const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
{
    QBoxLayout *box = shape == Shape::Line ? static_cast<QBoxLayout *>(new QHBoxLayout(this))
                                           : static_cast<QBoxLayout *>(new QVBoxLayout(this));
    box->setContentsMargins(14, 14, 14, 14);
    box->setSpacing(6);
    if (shape == Shape::Note) {
        // A note's text goes into m_value and no caption label is made, so caption() returns an
        // empty string and value() the message.
        m_value = plainLabel(caption, 16, 700, palette::accent, this);
        m_value->setWordWrap(true);
        box->addWidget(m_value);
        return;
    }
    m_caption = plainLabel(caption, 13, 400, palette::officeSecondary, this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_value = plainLabel(QString(), kValuePx, 900, palette::officeText, this);
    m_value->setObjectName(QStringLiteral("value"));
    box->addWidget(m_caption, 0, shape == Shape::Line ? Qt::AlignVCenter : Qt::Alignment());
    if (shape == Shape::Line) {
        box->addStretch(1);
        box->addWidget(m_value, 0, Qt::AlignVCenter);
    } else {
        box->addWidget(m_value);
        box->addStretch(1);
        setFixedHeight(104);
    }
}

void PersonalCard::setValue(const QString &value)
{
    // The same text at the same width would fit the same way, so nothing is done.
    if (m_value->text() == value)
        return;
    m_value->setText(value);
    fitValue();
}

QString PersonalCard::caption() const
{
    return m_caption ? m_caption->text() : QString();
}

QString PersonalCard::value() const
{
    return m_value->text();
}

void PersonalCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rgba(palette::officeOutline), 1));
    painter.setBrush(rgba(palette::officeSurface));
    // A 1 pixel pen is centred on its path; moving the path in by 0.5 keeps the whole outline
    // inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void PersonalCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitValue();
}

// A figure keeps to one line: its type shrinks until the value fits.
void PersonalCard::fitValue()
{
    if (m_shape != Shape::Figure)
        return;
    // 28 is the left and right margin of 14 each set in the constructor; a card 128 wide leaves
    // 100 for the value.
    const int room = width() - 28;
    QFont font = m_value->font();
    // Starts from the full size each time, so a value that had shrunk grows back when the card
    // widens.
    qreal px = kValuePx;
    font.setPixelSize(int(px));
    // Goes down one pixel at a time, at most from 18 to 10; a value too wide even at 10 stays at
    // 10. With no room yet, the full size is kept.
    while (px > kSmallestValuePx && room > 0 &&
           QFontMetrics(font).horizontalAdvance(m_value->text()) > room) {
        px -= 1;
        font.setPixelSize(int(px));
    }
    m_value->setFont(font);
}

} // namespace velk::office
