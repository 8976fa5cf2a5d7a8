/*
 * Blanks comments and literals in C++ text so that plain searches see code alone. One pass from
 * left to right jumps past each comment or literal as a whole, so a marker inside one does not
 * open another. Characters are replaced and never removed, which keeps offsets and line numbers
 * equal to the source's.
 */
#include "code_only.h"

namespace velktest {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

QString codeOnly(const QString &source)
{
    QString out = source;
    const qsizetype n = source.size();
    // The end may lie past the text, since an escape steps by two, so the bound is checked here.
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to && k < n; ++k) {
            if (out[k] != u'\n')
                out[k] = u' ';
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        if (source.mid(i, 2) == u"//") {
            qsizetype end = source.indexOf(u'\n', i);
            end = end < 0 ? n : end;
            blank(i, end);
            i = end;
        } else if (source.mid(i, 2) == u"/*") {
            qsizetype end = source.indexOf(u"*/", i + 2);
            end = end < 0 ? n : end + 2;
            blank(i, end);
            i = end;
        } else if (c == u'R' && i + 1 < n && source[i + 1] == u'"' &&
                   (i == 0 || !isWordChar(source[i - 1]) || QStringView(source).mid(0, i).endsWith(u"u8") ||
                    (i >= 1 && QStringLiteral("uUL").contains(source[i - 1]) &&
                     (i == 1 || !isWordChar(source[i - 2]))))) {
            const qsizetype open = source.indexOf(u'(', i + 2);
            if (open < 0) {
                ++i;
                continue;
            }
            // The delimiter belongs to the end: R"x(a)x" closes at )x" and not at the first
            // bracket.
            const QString closing = u')' + source.mid(i + 2, open - i - 2) + u'"';
            qsizetype end = source.indexOf(closing, open + 1);
            end = end < 0 ? n : end + closing.size();
            blank(i, end);
            i = end;
        } else if (c == u'"' || (c == u'\'' && (i == 0 || !isWordChar(source[i - 1])))) {
            qsizetype end = i + 1;
            // A line break ends the literal too, so an unclosed quote blanks no further than its
            // own line.
            while (end < n && source[end] != c && source[end] != u'\n')
                end += source[end] == u'\\' ? 2 : 1;
            blank(i + 1, end);
            i = end + 1;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace velktest
