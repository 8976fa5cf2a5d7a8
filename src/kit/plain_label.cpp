#include "kit/plain_label.h"

#include "kit/fonts.h"
#include "kit/theme.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>

#include <optional>

namespace velk::kit {

namespace {

// Qt places a plain-text label's text by the direction of the text itself:
// a Cyrillic name stood at the left of a right-to-left interface while the
// Arabic one beside it stood at the right. Left and right, unless absolute,
// are read here as the start and end of the interface, as layouts read
// them; the label's own absolute or centred alignment is left as it is.
class InterfaceSides : public QObject
{
public:
    explicit InterfaceSides(QLabel *label)
        : QObject(label)
    {
        label->installEventFilter(this);
        place(label);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::LayoutDirectionChange)
            place(static_cast<QLabel *>(watched));
        return false;
    }

private:
    void place(QLabel *label)
    {
        Qt::Alignment asked = label->alignment();
        if (m_placed && asked == *m_placed)
            asked = m_asked; // placed here before: the start and end may have swapped
        const Qt::Alignment horizontal = asked & Qt::AlignHorizontal_Mask;
        if ((asked & Qt::AlignAbsolute) || (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight))
            return;
        m_asked = asked;
        m_placed = QStyle::visualAlignment(label->layoutDirection(), asked);
        label->setAlignment(*m_placed);
    }

    Qt::Alignment m_asked;
    std::optional<Qt::Alignment> m_placed;
};

} // namespace

QLabel *plainLabel(const QString &text, qreal px, int weight, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    kit::setFont(label, px, weight);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(p);
    new InterfaceSides(label);
    return label;
}

void setLabelColour(QLabel *label, QRgb colour)
{
    QPalette p = label->palette();
    if (p.color(QPalette::WindowText) == QColor::fromRgba(colour))
        return;
    p.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    label->setPalette(p);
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

} // namespace velk::kit
