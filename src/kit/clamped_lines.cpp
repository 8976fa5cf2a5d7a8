/*
 * Breaks text into lines that can be drawn one by one: QTextLayout finds where each line starts,
 * and the last permitted line takes all that remains and is elided.
 */
#include "kit/clamped_lines.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace velk::kit {

QStringList clampedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    QStringList lines;
    if (text.isEmpty() || width <= 0 || maxLines <= 0)
        return lines;
    const QFontMetrics metrics(font);
    // A line broken by hand breaks the layout's line too.
    QString laid = text;
    // One character for one, so positions in the layout are also positions in `laid`.
    laid.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laid, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textLength() is read, as it decides how much the line
        // holds.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last line takes the rest, cut where it overflows.
            lines.append(metrics.elidedText(laid.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.append(laid.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace velk::kit
