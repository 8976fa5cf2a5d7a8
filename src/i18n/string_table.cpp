/*
 * Lists the interface languages, tells whether one runs right to left, wraps text in Unicode
 * direction marks, and fills named placeholders in table text. The two wrappers ask
 * currentLanguage() on each call, so a result belongs to the language set at that moment.
 */
#include "i18n/string_table.h"

#include "i18n/current_language.h"

namespace velk::i18n {

const QStringList &interfaceLanguages()
{
    static const QStringList codes = {
        QStringLiteral("ru"), QStringLiteral("uz"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("pt"), QStringLiteral("tr"), QStringLiteral("ar"), QStringLiteral("id"),
        QStringLiteral("vi"), QStringLiteral("fr"),
    };
    return codes;
}

bool isInterfaceLanguage(const QString &code)
{
    return interfaceLanguages().contains(code);
}

bool isRightToLeft(const QString &code)
{
    return code == u"ar";
}

QString figuresInSentence(const QString &figures)
{
    if (!isRightToLeft(currentLanguage()))
        return figures;
    // U+2066 opens a left-to-right isolate and U+2069 closes it, so the two must stay paired.
    return QChar(0x2066) + figures + QChar(0x2069);
}

QString sentenceInOwnDirection(const QString &sentence)
{
    if (!isRightToLeft(currentLanguage()) || sentence.isEmpty())
        return sentence;
    // U+2068 takes its direction from the first strong letter inside, where U+2066 would force
    // left to right.
    return QChar(0x2068) + sentence + QChar(0x2069);
}

QString fmt(const QString &text, const QList<QPair<QString, QString>> &values)
{
    if (values.isEmpty() || !text.contains(u'{'))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        out += QStringView(text).mid(i, open - i);
        const QStringView name = QStringView(text).mid(open + 1, close - open - 1);
        // Points into `values`, which outlives the loop; the first pair with a matching key wins.
        const QString *value = nullptr;
        for (const auto &[key, v] : values) {
            if (name == key) {
                value = &v;
                break;
            }
        }
        if (value) {
            out += *value;
            i = close + 1;
        } else {
            // Not ours: keep the brace and look again from the next character,
            // so "{{n}" still fills the inner placeholder.
            out += u'{';
            i = open + 1;
        }
    }
    // The tail after the last placeholder, or from an unclosed brace on, is copied as it stands.
    out += QStringView(text).mid(i);
    return out;
}

} // namespace velk::i18n
