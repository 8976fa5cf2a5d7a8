/*
 * Rewrites slip lines for the screen one at a time, with no state carried between them. Lines
 * without the leading control character pass unchanged; the others are matched by the tag after
 * it.
 */
#include "core/paper/slip_display_lines.h"

namespace velk::core {

namespace {

constexpr QChar kControl = QChar(0x01);

QString centred(const QString &text, int width)
{
    if (text.size() >= width)
        return text;
    // An odd spare column ends up on the right: 3 characters in a width of 10 get 3 blanks before
    // them.
    return QString((width - text.size()) / 2, u' ') + text;
}

} // namespace

QStringList slipDisplayLines(const QStringList &lines, int width)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        if (!line.startsWith(kControl)) {
            out.append(line);
            continue;
        }
        const QString tagged = line.sliced(1);
        if (tagged == u"LOGO")
            continue;
        // At width 32 the QR mark gets (32 - 4) / 2 = 14 blanks and a cut becomes 16 pairs of dash
        // and blank. A tag that matches none of these keeps its whole line, control character
        // included.
        if (tagged.startsWith(u"BIG:"))
            out.append(centred(tagged.sliced(4), width));
        else if (tagged.startsWith(u"B:") || tagged.startsWith(u"T:"))
            out.append(tagged.sliced(2));
        else if (tagged.startsWith(u"QR:"))
            out.append(width > 4 ? QString((width - 4) / 2, u' ') + QStringLiteral("[QR]")
                                 : QStringLiteral("[QR]"));
        else if (tagged.startsWith(u"BC:"))
            out.append(centred(QStringLiteral("||| ") + tagged.sliced(3) + QStringLiteral(" |||"), width));
        else if (tagged == u"CUT")
            out.append(QStringLiteral("- ").repeated(width / 2));
        else
            out.append(line);
    }
    return out;
}

} // namespace velk::core
