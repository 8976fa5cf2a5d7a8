#pragma once

#include "platform/namespaces.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace velk::kit {

// Plain text wrapped to its width on at most a given number of lines, the
// last one cut with an ellipsis when the text goes on; aligned to the start
// or the end of the interface's direction, at the top or in the middle.
class ClampedText : public QWidget
{
    Q_OBJECT
public:
    ClampedText(qreal px, int weight, QRgb colour, int maxLines, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColour(QRgb colour);
    // Qt::AlignLeading (the default) or Qt::AlignTrailing, with
    // Qt::AlignVCenter for lines in the middle of a taller widget.
    void setAlignment(Qt::Alignment alignment);
    // The lines shown at `width`, the last one cut when the text goes on.
    QStringList linesAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    QColor m_colour;
    int m_maxLines;
    Qt::Alignment m_alignment = Qt::AlignLeading;
};

} // namespace velk::kit
