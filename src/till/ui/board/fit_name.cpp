/*
 * Picks a font size at which the widest word of a name fits a given width, and draws the name
 * centred in a limited number of lines. fit() passes the rectangle's width to size() and hands the
 * result to paint(). Both build their fonts through font(), so what is measured is what gets
 * drawn. Sizes travel between these methods before the text scale; only font() applies it. The
 * cache in size() is shared by all callers and has no lock, so the calls belong on one thread.
 */
#include "till/ui/board/fit_name.h"

#include "kit/fonts.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace velk::till {

namespace {

constexpr int kFloor = 8;
constexpr qreal kLineHeight = 1.15;

qreal widestWord(const QStringList &words, const QFont &font)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &word : words)
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

} // namespace

QFont FitName::font(int size, int weight, double scale)
{
    QFont f = kit::font(size, weight);
    // QFont accepts only pixel sizes above zero, so a tiny scale still ends at 1.
    f.setPixelSize(std::max(1, int(std::lround(size * scale))));
    return f;
}

int FitName::size(const QString &text, qreal width, int largest, int smallest, int weight, double scale)
{
    // Tiles repaint on every scroll and keystroke; the words only change with the menu.
    static QCache<QString, int> cache(4000);
    // Every input that can change the result must be in the key. The null character keeps a name
    // that ends in digits from running into the width. Widths that agree to a tenth of a pixel
    // share an entry.
    const QString key = text + QChar(0) + QString::number(width, 'f', 1) + u'/' + QString::number(largest) +
                        u'/' + QString::number(smallest) + u'/' + QString::number(weight) + u'/' +
                        QString::number(scale);
    if (const int *known = cache.object(key))
        return *known;

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    int size = largest;
    while (size > smallest && widestWord(words, font(size, weight, scale)) > width)
        --size;
    // Only words too wide even at `smallest` get here: with 12 as the smallest, a word that first
    // fits at 10 returns 10. A text without words measures 0 and keeps `largest`.
    while (size > kFloor && widestWord(words, font(size, weight, scale)) > width)
        --size;
    // Matters when the caller's own sizes lie below the floor.
    size = std::max(size, kFloor);
    cache.insert(key, new int(size));
    return size;
}

void FitName::paint(QPainter &painter, const QRectF &rect, const QString &text, int lines,
                    const QColor &colour, int size, int weight, double scale)
{
    const QFont f = font(size, weight, scale);
    const QFontMetricsF metrics(f);
    const qreal lineHeight = f.pixelSize() * kLineHeight;
    // The height can allow fewer lines than asked for: size 16 at scale 1 gives 18.4 px a line, so
    // a 50 px box holds two even if `lines` is 3. One line is kept however low the box is.
    const int room = std::max(1, std::min(lines, int(rect.height() / lineHeight)));

    // Lines broken at word boundaries; the last one that fits takes the rest.
    QTextLayout layout(text, f);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    while (shown.size() < room) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        if (shown.size() == room - 1) {
            // Takes the text from this line's start to the very end, not just what the layout put
            // on the line; otherwise the words beyond would vanish without an ellipsis.
            shown << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                        rect.width());
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();

    painter.save();
    painter.setFont(f);
    painter.setPen(colour);
    // Centres the lines really used: two of 18.4 px in a 50 px box start 6.6 px below its top.
    const qreal top = rect.top() + (rect.height() - lineHeight * shown.size()) / 2;
    for (int i = 0; i < shown.size(); ++i) {
        const QRectF band(rect.left(), top + i * lineHeight, rect.width(), lineHeight);
        painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, shown[i]);
    }
    painter.restore();
}

void FitName::fit(QPainter &painter, const QRectF &rect, const QString &text, int lines, const QColor &colour,
                  int largest, int smallest, int weight, double scale)
{
    paint(painter, rect, text, lines, colour, size(text, rect.width(), largest, smallest, weight, scale),
          weight, scale);
}

} // namespace velk::till
