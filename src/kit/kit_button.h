#pragma once

#include <QAbstractButton>
#include <QColor>

#include "platform/namespaces.h"

namespace velk::kit {

// The kit's own buttons: a filled, outlined or plain (text) button with a
// rounded outline, its label centred (wrapping when it must), and the press
// tint of kPressButtonStyle in the same shape.
class KitButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { Filled, Outlined, Text };

    struct Look
    {
        Kind kind = Kind::Filled;
        QColor fill; // Filled
        QColor label = Qt::white;
        QColor outline; // Outlined
        qreal radius = 12;
        int minHeight = 40;
        int sidePadding = 16; // inner space at the start and end
        qreal fontPx = 16;
        int fontWeight = 600;
        // A glyph of the icon font before the label, the two centred as one;
        // none when null.
        QChar icon;
    };

    KitButton(const QString &text, const Look &look, QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    void setLook(const Look &look);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QRectF labelRect(const QRectF &area) const;
    // The icon's width and the space after it; 0 without an icon.
    qreal iconRoom() const;

    Look m_look;
    bool m_keyboardFocus = false;
};

} // namespace velk::kit
