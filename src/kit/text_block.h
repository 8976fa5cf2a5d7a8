#pragma once

#include <QColor>
#include <QWidget>

#include "platform/namespaces.h"

namespace velk::kit {

// A paragraph of plain text that wraps to its width, with a line height
// given as a multiple of the font size (1.35 for dialog messages). Text is
// drawn in the colour given, aligned to the start of the writing direction.
class TextBlock : public QWidget
{
    Q_OBJECT
public:
    TextBlock(const QString &text, qreal px, int weight, qreal lineHeight, const QColor &colour,
              QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColour(const QColor &colour);
    // Centred lines instead of start-aligned ones.
    void setCentred(bool centred);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    qreal lineAdvance() const;

    QString m_text;
    qreal m_lineHeight;
    QColor m_colour;
    bool m_centred = false;
};

} // namespace velk::kit
