/*
 * Draws a flat glyph button with a round press highlight, and builds on it the clear button for
 * text editors. The two clearFieldSuffix overloads share one template that ties the button's
 * visibility to the editor's textChanged signal. Clearing the editor therefore hides the button
 * through the same signal, with no extra step in the click handler.
 */
#include "kit/office/office_icon_button.h"

#include "kit/fonts.h"
#include "kit/icons.h"
#include "kit/theme.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QString>

namespace velk::kit {

OfficeIconButton::OfficeIconButton(QChar glyph, qreal iconPx, QColor colour, qreal splashRadius,
                                   QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_iconPx(iconPx)
    , m_colour(colour)
    , m_splash(splashRadius)
{
    setCursor(Qt::PointingHandCursor);
    // Without a focus policy a tap leaves the keyboard focus in the editor beside it.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OfficeIconButton::setGlyph(QChar glyph)
{
    m_glyph = glyph;
    update();
}

void OfficeIconButton::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

QSize OfficeIconButton::sizeHint() const
{
    // Large enough for both the glyph and the press circle: an 18 px icon with a splash radius of
    // 16 gives max(18, 32) = 32 a side.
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
    // Scales the colour's own alpha, so an already translucent colour fades further when the
    // button is disabled.
    if (!isEnabled())
        colour.setAlphaF(colour.alphaF() * 0.38);
    painter.setPen(colour);
    painter.drawText(rect(), Qt::AlignCenter, QString(m_glyph));
}

namespace {

// The clear button of a text editor of either kind: shown while it holds
// text; a tap runs `onClear`, or empties the editor without one.
template <typename Editor>
QAbstractButton *clearButtonFor(Editor *editor, std::function<void()> onClear, QWidget *parent)
{
    auto *button = new OfficeIconButton(kit::icon::clear, 18, rgba(palette::officeSecondary), 16,
                                        parent ? parent : editor->parentWidget());
    button->setObjectName(QStringLiteral("clearField"));
    // if constexpr compiles just the matching branch, which is needed because QLineEdit has no
    // toPlainText and QPlainTextEdit has no text.
    const auto textOf = [editor] {
        if constexpr (std::is_same_v<Editor, QLineEdit>)
            return editor->text();
        else
            return editor->toPlainText();
    };
    // Sets the starting state, since textChanged does not fire for text the editor already holds.
    button->setVisible(!textOf().isEmpty());
    // With the button as context object, the connection ends when the button is destroyed.
    QObject::connect(editor, &Editor::textChanged, button,
                     [button, textOf] { button->setVisible(!textOf().isEmpty()); });
    QObject::connect(button, &QAbstractButton::clicked, button, [onClear = std::move(onClear), editor] {
        // A given onClear replaces the clearing entirely, so it has to empty the editor itself if
        // that is wanted.
        if (onClear)
            onClear();
        else
            editor->clear();
    });
    return button;
}

} // namespace

QAbstractButton *clearFieldSuffix(QLineEdit *editor, std::function<void()> onClear, QWidget *parent)
{
    return clearButtonFor(editor, std::move(onClear), parent);
}

QAbstractButton *clearFieldSuffix(QPlainTextEdit *editor, std::function<void()> onClear, QWidget *parent)
{
    return clearButtonFor(editor, std::move(onClear), parent);
}

} // namespace velk::kit
