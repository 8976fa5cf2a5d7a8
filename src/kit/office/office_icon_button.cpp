#include "kit/office/office_icon_button.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QString>

namespace velk::inline kit {

OfficeIconButton::OfficeIconButton(QChar glyph, qreal iconPx, QColor colour, qreal splashRadius,
                                   QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_iconPx(iconPx)
    , m_colour(colour)
    , m_splash(splashRadius)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OfficeIconButton::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QSize OfficeIconButton::sizeHint() const
{
    const int side = int(std::max(m_iconPx, m_splash * 2));
    return {side, side};
}

void OfficeIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(palette::pressTint));
        painter.drawEllipse(QRectF(rect()).center(), m_splash, m_splash);
    }
    painter.setFont(kit::iconFont(m_iconPx));
    QColor colour = m_colour;
    if (!isEnabled())
        colour.setAlphaF(colour.alphaF() * 0.38);
    painter.setPen(colour);
    painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
}

QAbstractButton *clearFieldSuffix(QLineEdit *editor, std::function<void()> onClear, QWidget *parent)
{
    auto *button = new OfficeIconButton(kit::icon::clear, 18, rgba(palette::officeSecondary), 16,
                                        parent ? parent : editor->parentWidget());
    button->setObjectName(QStringLiteral("clearField"));
    button->setVisible(!editor->text().isEmpty());
    QObject::connect(editor, &QLineEdit::textChanged, button,
                     [button](const QString &text) { button->setVisible(!text.isEmpty()); });
    QObject::connect(button, &QAbstractButton::clicked, button, [onClear = std::move(onClear), editor] {
        if (onClear)
            onClear();
        else
            editor->clear();
    });
    return button;
}

} // namespace velk::inline kit
