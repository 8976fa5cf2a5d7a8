/*
 * Takes typed number text apart in one pass from left to right over a copy without spaces, and
 * computes no value. "-1 234,5e2" gives the negative flag, digits 12345, pointAt 4, exponent 2 and
 * the normalized "1234.5e2", so readers of the normalized form must apply the sign themselves.
 */
#include "core/numbers/decimal_text.h"

#include <QByteArray>

namespace velk::core {

std::optional<DecimalText> DecimalText::read(const QString &text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (c.isSpace())
            continue;
        compact.append(c == u',' ? u'.' : c);
    }
    DecimalText out;
    qsizetype i = 0;
    const qsizetype n = compact.size();
    if (i < n && (compact[i] == u'+' || compact[i] == u'-')) {
        out.negative = compact[i] == u'-';
        ++i;
    }
    bool point = false;
    qsizetype mantissaDigits = 0;
    for (; i < n; ++i) {
        const QChar c = compact[i];
        if (c >= u'0' && c <= u'9') {
            out.digits.append(c);
            ++mantissaDigits;
            if (!point)
                ++out.pointAt;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            // A second point stops the scan too, and the end check then refuses text such as
            // "1,234.5".
            break;
        }
    }
    // "5." and ".5" pass, while a lone sign or point does not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < n && (compact[i] == u'e' || compact[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (compact[i] == u'+' || compact[i] == u'-')) {
            negativeExponent = compact[i] == u'-';
            ++i;
        }
        qsizetype exponentDigits = 0;
        qint64 exponent = 0;
        for (; i < n && compact[i] >= u'0' && compact[i] <= u'9'; ++i) {
            ++exponentDigits;
            // The value stops growing past a billion, but its digits are still consumed, so a very
            // long exponent does not fail the end check.
            if (exponent < 1'000'000'000)
                exponent = exponent * 10 + (compact[i].unicode() - u'0');
        }
        if (exponentDigits == 0)
            return std::nullopt;
        out.exponent = negativeExponent ? -exponent : exponent;
    }
    if (i != n)
        return std::nullopt;

    // Only ASCII is left once the grammar has accepted the text.
    QByteArray ascii = out.pointAt > 0 ? out.digits.left(out.pointAt).toLatin1() : QByteArrayLiteral("0");
    if (out.pointAt < out.digits.size())
        ascii += '.' + out.digits.mid(out.pointAt).toLatin1();
    ascii += 'e' + QByteArray::number(out.exponent);
    out.normalized = ascii.toStdString();
    return out;
}

} // namespace velk::core
