/*
 * Turns a category's colour text into a colour, with a fixed teal for text it cannot read.
 */
#include "till/board/color_from_hex.h"

namespace velk::till {

QColor colorFromHex(const QString &text)
{
    constexpr QRgb kTeal = 0xFF0F766E;
    QString digits = text;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    digits = digits.trimmed();
    // Only hexadecimal digits: Qt's reader would also take a "0x" prefix.
    bool ok = !digits.isEmpty() && digits.size() <= 16;
    for (QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    // Sixteen digits fill exactly 64 bits, so text that passed the check fits; "#0F766E" arrives
    // here as "FF0F766E".
    const qulonglong value = ok ? digits.toULongLong(&ok, 16) : 0;
    return QColor::fromRgba(ok ? QRgb(value & 0xFFFFFFFFu) : kTeal);
}

} // namespace velk::till
