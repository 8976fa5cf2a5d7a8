/*
 * Builds a grid of painted keys and sends their clicks through one callback. The label is a key's
 * whole identity: it is the text painted, it picks the colours, it forms the object name that
 * Keypad::key() searches for, and it is what the callback receives. What a press means is left to
 * the owner.
 */
#include "kit/till/keypad.h"

#include "kit/fonts.h"
#include "kit/sounds.h"
#include "kit/theme.h"
#include "kit/till/till_controls.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

namespace velk::kit {

namespace {

bool isKeypadEditKey(const QString &label)
{
    return label == u"C" || label == u"⌫";
}

// One key: a rounded tile with its label.
class KeypadKey : public QAbstractButton
{
public:
    KeypadKey(const QString &label, int height, QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(label);
        // Keypad::key() builds the same name, so the prefix must match there.
        setObjectName(QStringLiteral("key ") + label);
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Tapping a key leaves the focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        kit::setFont(this, 26, 600);
    }

    // The width is only a starting point, which the Expanding policy stretches; the height is the
    // one fixed in the constructor.
    QSize sizeHint() const override { return {64, height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kTillRadius, kTillRadius);
        const bool edit = isKeypadEditKey(text());
        painter.fillPath(shape, rgba(edit ? kTillTileDark : kTillTile));
        kPressButtonStyle.paintBackground(painter, shape, isDown());
        painter.setPen(rgba(text() == u"C" ? palette::warning : palette::tillText));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

Keypad::Keypad(const QStringList &keys, std::function<void(const QString &)> onKey, int keyHeight, int gap,
               QWidget *parent)
    : QWidget(parent)
    , m_onKey(std::move(onKey))
{
    // A phone's keypad in every language: 7 8 9 from the left in Arabic too.
    setLayoutDirection(Qt::LeftToRight);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(gap);
    for (int i = 0; i < keys.size(); ++i) {
        auto *key = new KeypadKey(keys[i], keyHeight, this);
        // The label is captured by value because the handler outlives the keys argument.
        connect(key, &QAbstractButton::clicked, this, [this, label = keys[i]] {
            kit::playSound(kit::Sound::Click);
            if (m_onKey)
                m_onKey(label);
        });
        // Keys fill the grid row by row: index 7 lands in row 2, column 1, both counted from zero.
        grid->addWidget(key, i / kColumns, i % kColumns);
    }
}

QAbstractButton *Keypad::key(const QString &label) const
{
    // Gives null for a label that is not on the keypad.
    return findChild<QAbstractButton *>(QStringLiteral("key ") + label);
}

} // namespace velk::kit
